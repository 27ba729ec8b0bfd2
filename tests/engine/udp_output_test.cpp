// sACN and Art-Net as receivers on this machine see them: every header field and slot of the
// packets that arrive on 127.0.0.1.

#include "udp_receiver.h"

#include "output/network_outputs.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

using namespace std::chrono_literals;

std::uint16_t bigEndian16(const std::vector<std::uint8_t>& packet, std::size_t at)
{
    return static_cast<std::uint16_t>(packet[at] << 8 | packet[at + 1]);
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& packet, std::size_t at)
{
    return static_cast<std::uint32_t>(bigEndian16(packet, at)) << 16 | bigEndian16(packet, at + 2);
}

const Cid kCid{0x6b, 0x1f, 0x2c, 0x3d, 0x4e, 0x5f, 0x4a, 0x6b, 0x8c, 0x7d, 0x9e, 0x0f, 0x1a, 0x2b, 0x3c, 0x4d};

// Sends through the real transports of NetworkOutputs to receivers on this machine.
class UdpOutputTest : public ::testing::Test {
protected:
    UdpReceiver receiver;
    ManualClock clock;
    Desk desk;
    std::mutex mutex;
    std::vector<std::string> reported; // problems, "protocol: problem"
    std::unique_ptr<NetworkOutputs> network; // last: its threads end before what they report to

    void start(const NetworkSettings& settings, std::uint16_t port)
    {
        network = std::make_unique<NetworkOutputs>(clock, networkTransports({port, port, 1}));
        network->apply(settings);
    }

    static NetworkSettings sacnTo(Ipv4Address address)
    {
        NetworkSettings settings;
        settings.sacn.enabled = true;
        settings.sacn.multicast = false;
        settings.sacn.unicastAddress = address;
        settings.sacn.universe = 0x1234;
        settings.sacn.priority = 150;
        settings.sacn.sourceName = "Corvela test desk";
        settings.sacn.cid = kCid;
        return settings;
    }

    static NetworkSettings artNetTo(Ipv4Address address)
    {
        NetworkSettings settings;
        settings.artNet.enabled = true;
        settings.artNet.net = 0x45;
        settings.artNet.subNet = 0x6;
        settings.artNet.universe = 0x7;
        settings.artNet.address = address;
        return settings;
    }

    // Levels that differ from tick to tick, so every tick sends.
    void setLevels(int tick)
    {
        for (int channel = 1; channel <= kChannelCount; ++channel)
            desk.level[channel] = static_cast<std::uint8_t>(channel * 7 + tick);
        desk.computeOutputLevels();
    }

    std::vector<std::uint8_t> tickAndReceive(int tick)
    {
        setLevels(tick);
        clock.advance(30ms);
        network->levelsComputed(desk);
        network->waitIdle();
        auto packet = receiver.receive();
        if (!packet) {
            ADD_FAILURE() << "nothing arrived for tick " << tick;
            return {};
        }
        return *packet;
    }

    void expectSacnPacket(const std::vector<std::uint8_t>& packet, std::uint8_t sequence, std::uint8_t options, int tick)
    {
        ASSERT_EQ(packet.size(), 638u);
        // Root layer.
        EXPECT_EQ(bigEndian16(packet, 0), 0x0010);
        EXPECT_EQ(bigEndian16(packet, 2), 0x0000);
        EXPECT_EQ(std::string(packet.begin() + 4, packet.begin() + 16), std::string("ASC-E1.17\0\0\0", 12));
        EXPECT_EQ(bigEndian16(packet, 16), 0x7000 | 622);
        EXPECT_EQ(bigEndian32(packet, 18), 0x00000004u);
        EXPECT_TRUE(std::equal(kCid.begin(), kCid.end(), packet.begin() + 22));
        // Framing layer.
        EXPECT_EQ(bigEndian16(packet, 38), 0x7000 | 600);
        EXPECT_EQ(bigEndian32(packet, 40), 0x00000002u);
        EXPECT_EQ(std::string(packet.begin() + 44, packet.begin() + 108),
            "Corvela test desk" + std::string(64 - 17, '\0'));
        EXPECT_EQ(packet[108], 150);
        EXPECT_EQ(bigEndian16(packet, 109), 0);
        EXPECT_EQ(packet[111], sequence);
        EXPECT_EQ(packet[112], options);
        EXPECT_EQ(bigEndian16(packet, 113), 0x1234);
        // DMP layer.
        EXPECT_EQ(bigEndian16(packet, 115), 0x7000 | 523);
        EXPECT_EQ(packet[117], 0x02);
        EXPECT_EQ(packet[118], 0xA1);
        EXPECT_EQ(bigEndian16(packet, 119), 0x0000);
        EXPECT_EQ(bigEndian16(packet, 121), 0x0001);
        EXPECT_EQ(bigEndian16(packet, 123), 513);
        EXPECT_EQ(packet[125], 0x00);
        expectSlots(packet, 126, tick);
    }

    void expectSlots(const std::vector<std::uint8_t>& packet, std::size_t first, int tick)
    {
        for (int channel = 1; channel <= kChannelCount; ++channel) {
            if (packet[first + channel - 1] != static_cast<std::uint8_t>(channel * 7 + tick)) {
                ADD_FAILURE() << "slot " << channel << " of tick " << tick;
                return;
            }
        }
        EXPECT_EQ(packet[first + 510], 0);
        EXPECT_EQ(packet[first + 511], 0);
    }
};

TEST_F(UdpOutputTest, SacnPacketsCarryEveryFieldAndCountTheirSequenceRoundTheByte)
{
    start(sacnTo({127, 0, 0, 1}), receiver.port());
    for (int tick = 0; tick < 260; ++tick) {
        const auto packet = tickAndReceive(tick);
        expectSacnPacket(packet, static_cast<std::uint8_t>(tick), 0, tick);
        if (HasFailure())
            return;
    }
}

TEST_F(UdpOutputTest, SacnFreezeSendsThreeTerminatedPacketsOfTheLastFrame)
{
    start(sacnTo({127, 0, 0, 1}), receiver.port());
    tickAndReceive(5);
    network->outputStopped();
    network->waitIdle();
    for (std::uint8_t sequence = 1; sequence <= 3; ++sequence) {
        const auto packet = receiver.receive();
        ASSERT_TRUE(packet) << "termination packet " << int(sequence);
        expectSacnPacket(*packet, sequence, kSacnOptionStreamTerminated, 5);
    }
    EXPECT_FALSE(receiver.receive(200)) << "more than three termination packets";
    // Switching the output off ends a restarted stream the same way.
    tickAndReceive(6);
    network->apply(NetworkSettings{});
    for (int packet = 0; packet < 3; ++packet) {
        const auto terminated = receiver.receive();
        ASSERT_TRUE(terminated);
        EXPECT_EQ((*terminated)[112], kSacnOptionStreamTerminated);
    }
}

TEST_F(UdpOutputTest, SacnMulticastGoesToTheUniverseGroupOnTheChosenInterface)
{
    std::unique_ptr<UdpReceiver> group;
    try {
        group = std::make_unique<UdpReceiver>("239.255.18.52", receiver.port());
    } catch (const std::exception& error) {
        GTEST_SKIP() << "this machine cannot join a multicast group on the loopback interface: " << error.what();
    }
    auto settings = sacnTo({127, 0, 0, 1});
    settings.sacn.multicast = true;
    settings.sacn.multicastInterface = Ipv4Address{127, 0, 0, 1}; // the test's traffic stays on this machine
    start(settings, receiver.port());
    setLevels(9);
    network->levelsComputed(desk);
    network->waitIdle();
    const auto packet = group->receive();
    ASSERT_TRUE(packet) << "nothing arrived at 239.255.18.52 (universe 0x1234)";
    expectSacnPacket(*packet, 0, 0, 9);
}

TEST_F(UdpOutputTest, ArtDmxPacketsCarryEveryFieldAndSkipSequenceZero)
{
    start(artNetTo({127, 0, 0, 1}), receiver.port());
    for (int tick = 0; tick < 258; ++tick) {
        const auto packet = tickAndReceive(tick);
        ASSERT_EQ(packet.size(), 530u);
        EXPECT_EQ(std::string(packet.begin(), packet.begin() + 8), std::string("Art-Net\0", 8));
        EXPECT_EQ(packet[8], 0x00); // OpDmx 0x5000, low byte first
        EXPECT_EQ(packet[9], 0x50);
        EXPECT_EQ(bigEndian16(packet, 10), 14);
        EXPECT_EQ(packet[12], tick % 255 + 1);
        EXPECT_EQ(packet[13], 0);
        EXPECT_EQ(packet[14], 0x67); // sub-net 6, universe 7
        EXPECT_EQ(packet[15], 0x45);
        EXPECT_EQ(bigEndian16(packet, 16), 512);
        expectSlots(packet, 18, tick);
        if (HasFailure())
            return;
    }
    // Art-Net has no termination: freezing just stops the packets.
    network->outputStopped();
    network->waitIdle();
    EXPECT_FALSE(receiver.receive(200));
}

TEST_F(UdpOutputTest, ARefusedUnicastIsReportedOnceAndItsEndOnce)
{
    std::uint16_t closedPort = 0;
    {
        UdpReceiver gone;
        closedPort = gone.port();
    }
    network = std::make_unique<NetworkOutputs>(clock, networkTransports({closedPort, closedPort, 1}));
    network->setProblemListener([&](NetworkProtocol protocol, const std::string& problem) {
        std::lock_guard lock(mutex);
        reported.push_back(std::string(protocolName(protocol)) + ": " + problem);
    });
    network->apply(sacnTo({127, 0, 0, 1}));
    for (int tick = 0; tick < 20; ++tick) {
        setLevels(tick);
        network->levelsComputed(desk);
        network->waitIdle();
        std::this_thread::sleep_for(1ms); // the refusal comes back between packets
    }
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], "sACN: 127.0.0.1: Connection refused");
    }
    UdpReceiver listening(std::nullopt, closedPort);
    for (int tick = 20; tick < 40; ++tick) {
        setLevels(tick);
        network->levelsComputed(desk);
        network->waitIdle();
    }
    EXPECT_TRUE(listening.receive());
    std::lock_guard lock(mutex);
    EXPECT_EQ(reported, (std::vector<std::string>{"sACN: 127.0.0.1: Connection refused", "sACN: "}));
}

} // namespace
} // namespace corvela
