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
        network = std::make_unique<NetworkOutputs>(clock, networkTransports({port, port, 1, 0}));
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

    // E1.31 universe discovery (root vector 8) comes beside the data every ten seconds.
    static bool isSacnDiscovery(const std::vector<std::uint8_t>& packet)
    {
        return packet.size() >= 22 && packet[4] == 'A' && bigEndian32(packet, 18) == 0x00000008u;
    }

    // The next packet that is not a universe discovery (those are kept in `discoveries`).
    std::optional<std::vector<std::uint8_t>> receiveData(int timeoutMs = 2000)
    {
        for (;;) {
            auto packet = receiver.receive(timeoutMs);
            if (!packet || !isSacnDiscovery(*packet))
                return packet;
            discoveries.push_back(*packet);
        }
    }
    std::vector<std::vector<std::uint8_t>> discoveries;

    std::vector<std::uint8_t> tickAndReceive(int tick)
    {
        setLevels(tick);
        clock.advance(30ms);
        network->levelsComputed(desk);
        network->waitIdle();
        auto packet = receiveData();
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

TEST_F(UdpOutputTest, SacnFreezeHoldsTheLastFrameAndClosingSendsThreeTerminatedPackets)
{
    start(sacnTo({127, 0, 0, 1}), receiver.port());
    network->setHoldInterval(40ms);
    tickAndReceive(5);
    // Frozen: the receivers keep getting the frozen frame, a stream that goes on.
    network->outputStopped();
    for (std::uint8_t sequence = 1; sequence <= 3; ++sequence) {
        const auto packet = receiveData();
        ASSERT_TRUE(packet) << "kept-alive frame " << int(sequence);
        expectSacnPacket(*packet, sequence, 0, 5);
    }
    // Closing ends the stream with three terminated packets of that frame.
    network->outputClosed();
    network->waitIdle();
    std::vector<std::vector<std::uint8_t>> ends;
    while (auto packet = receiveData(200)) {
        if ((*packet)[112] == kSacnOptionStreamTerminated)
            ends.push_back(*packet);
        else
            EXPECT_TRUE(ends.empty()) << "a frame after the termination";
    }
    ASSERT_EQ(ends.size(), 3u);
    for (const auto& packet : ends)
        expectSlots(packet, 126, 5);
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
    // Frozen, Art-Net keeps sending the last frame at the keep-alive rate; closed, it stops.
    network->setHoldInterval(40ms);
    network->outputStopped();
    for (int repeat = 0; repeat < 2; ++repeat) {
        const auto packet = receiver.receive();
        ASSERT_TRUE(packet) << "kept-alive frame " << repeat;
        expectSlots(*packet, 18, 257);
    }
    network->outputClosed();
    network->waitIdle();
    while (receiver.receive(100)) {
    } // a repeat already on its way
    EXPECT_FALSE(receiver.receive(200));
}

TEST_F(UdpOutputTest, SacnAnnouncesItsUniverseWithDiscoveryEveryTenSeconds)
{
    start(sacnTo({127, 0, 0, 1}), receiver.port());
    for (int tick = 0; tick < 5; ++tick)
        tickAndReceive(tick);
    // One discovery with the first frame; the next is due ten seconds later.
    ASSERT_EQ(discoveries.size(), 1u);
    const auto& packet = discoveries.front();
    ASSERT_EQ(packet.size(), 122u);
    EXPECT_EQ(bigEndian16(packet, 0), 0x0010);
    EXPECT_EQ(std::string(packet.begin() + 4, packet.begin() + 16), std::string("ASC-E1.17\0\0\0", 12));
    EXPECT_EQ(bigEndian16(packet, 16), 0x7000 | 106);
    EXPECT_TRUE(std::equal(kCid.begin(), kCid.end(), packet.begin() + 22));
    EXPECT_EQ(bigEndian16(packet, 38), 0x7000 | 84);
    EXPECT_EQ(bigEndian32(packet, 40), 0x00000002u); // universe discovery
    EXPECT_EQ(std::string(packet.begin() + 44, packet.begin() + 61), "Corvela test desk");
    EXPECT_EQ(bigEndian32(packet, 108), 0u); // reserved
    EXPECT_EQ(bigEndian16(packet, 112), 0x7000 | 10);
    EXPECT_EQ(bigEndian32(packet, 114), 0x00000001u); // universe list
    EXPECT_EQ(packet[118], 0); // page 0 of 0
    EXPECT_EQ(packet[119], 0);
    EXPECT_EQ(bigEndian16(packet, 120), 0x1234);
}

TEST_F(UdpOutputTest, ArtPollIsAnsweredWithAnArtPollReplyToThePoller)
{
    std::uint16_t pollPort = 0; // a free port for the desk to listen on
    {
        UdpReceiver probe;
        pollPort = probe.port();
    }
    network = std::make_unique<NetworkOutputs>(clock, networkTransports({receiver.port(), receiver.port(), 1, pollPort}));
    network->apply(artNetTo({127, 0, 0, 1}));
    tickAndReceive(1);

    // A node tool polls from a socket of its own and listens there for the reply.
    UdpReceiver tool;
    std::array<std::uint8_t, 14> poll{'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x20, 0, 14, 0x02, 0};
    std::optional<std::vector<std::uint8_t>> reply;
    for (int attempt = 0; attempt < 20 && !reply; ++attempt) { // the desk's socket may still be opening
        tool.sendTo(poll, pollPort);
        reply = tool.receive(100);
    }
    ASSERT_TRUE(reply) << "no ArtPollReply";
    const auto& packet = *reply;
    ASSERT_EQ(packet.size(), 239u);
    EXPECT_EQ(std::string(packet.begin(), packet.begin() + 8), std::string("Art-Net\0", 8));
    EXPECT_EQ(packet[8], 0x00); // OpPollReply 0x2100, low byte first
    EXPECT_EQ(packet[9], 0x21);
    EXPECT_EQ(std::vector<std::uint8_t>(packet.begin() + 10, packet.begin() + 14), (std::vector<std::uint8_t>{127, 0, 0, 1}));
    EXPECT_EQ(packet[14], 0x36); // port 6454, low byte first
    EXPECT_EQ(packet[15], 0x19);
    EXPECT_EQ(packet[18], 0x45); // net
    EXPECT_EQ(packet[19], 0x6);  // sub-net
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[26])), "Corvela");
    EXPECT_EQ(packet[173], 1);    // one port
    EXPECT_EQ(packet[174], 0x40); // that puts DMX onto the network
    EXPECT_EQ(packet[186], 0x7);  // on universe 7
    EXPECT_EQ(packet[200], 0x01); // a controller
    // Anything else on the port is no poll and gets no answer.
    tool.sendTo(std::array<std::uint8_t, 4>{1, 2, 3, 4}, pollPort);
    EXPECT_FALSE(tool.receive(200));
}

TEST_F(UdpOutputTest, ARefusedUnicastIsReportedOnceAndItsEndOnce)
{
    std::uint16_t closedPort = 0;
    {
        UdpReceiver gone;
        closedPort = gone.port();
    }
    network = std::make_unique<NetworkOutputs>(clock, networkTransports({closedPort, closedPort, 1, 0}));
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
