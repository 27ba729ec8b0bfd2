// Received sACN and Art-Net packets decoded by Wireshark's own dissectors (tshark): a second
// opinion on the packet layout that does not come from our reading of the standards.

#include "udp_receiver.h"

#include "output/network_outputs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace corvela {
namespace {

using namespace std::chrono_literals;

// Runs tshark on a capture file; its standard output, or nothing when it could not run.
std::optional<std::string> tshark(const std::vector<std::string>& arguments)
{
    // Each argument is wrapped in single quotes so that spaces and shell characters in paths and
    // filter options reach tshark as one word; error output is discarded so only decoded fields
    // are read.
    std::string command = "tshark";
    for (const auto& argument : arguments)
        command += " '" + argument + "'"; // the arguments are the test's own, without quotes
    command += " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    // fread returns zero at the end of the pipe, which ends the loop; partial reads are appended
    // as they come.
    while (const auto size = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, size);
    const int status = ::pclose(pipe);
    // A run that did not exit normally or exited with a non-zero status counts as not run, so a
    // missing tshark or an unreadable capture gives nullopt rather than partial text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// Splits tshark's "-T fields" output into one row per packet and one field per tab. A row whose
// last field is empty yields one field fewer, because getline stops at the end of the line without
// producing an empty last piece.
std::vector<std::vector<std::string>> rows(const std::string& output)
{
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        result.push_back(fields);
    }
    return result;
}

// The slot values of the ACN dissector's decimal rows ("001-020: 001 002 ... | ..., 020-040: ...").
std::vector<int> acnSlots(const std::string& rowsText)
{
    std::vector<int> slots;
    std::istringstream rowTexts(rowsText);
    // Rows are comma-separated; the part before each colon is the slot range and is dropped, and a
    // part without a colon is the header.
    for (std::string row; std::getline(rowTexts, row, ',');) {
        const auto colon = row.find(':');
        if (colon == std::string::npos)
            continue; // the column header row
        std::istringstream values(row.substr(colon + 1));
        // Values are read word by word; the "|" separators between groups of slots are skipped,
        // and stoi turns the zero-padded decimals such as "001" into 1.
        for (std::string value; values >> value;) {
            if (value != "|")
                slots.push_back(std::stoi(value));
        }
    }
    return slots;
}

// The slot values of the DMX channel dissector's hidden filter field, two hex digits a slot.
std::vector<int> dmxChannelSlots(const std::string& text)
{
    std::vector<int> slots;
    // Reads two characters at a time, so "0a1f" gives 10 and 31; a single trailing character is
    // ignored.
    for (std::size_t at = 0; at + 1 < text.size(); at += 2)
        slots.push_back(std::stoi(text.substr(at, 2), nullptr, 16));
    return slots;
}

// The slots capture() sets for a tick: channel 1 at tick 2 is 1 + 80 = 81. Masking with 0xFF
// matches the uint8_t cast in capture(), and slots past kChannelCount stay zero up to kDmxSlots.
std::vector<int> expectedSlots(int tick)
{
    std::vector<int> slots(kDmxSlots, 0);
    for (int channel = 1; channel <= kChannelCount; ++channel)
        slots[static_cast<std::size_t>(channel - 1)] = (channel + tick * 40) & 0xFF;
    return slots;
}

class WiresharkDecodeTest : public ::testing::Test {
protected:
    // One folder per test, named after the test, so captures of different tests never share a
    // path.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-tshark-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    UdpReceiver receiver;
    ManualClock clock;
    Desk desk;
    // Filled by capture() with the universe discovery packets it set aside, so the data assertions
    // see only data and termination packets.
    std::vector<std::vector<std::uint8_t>> discoveries;

    void SetUp() override
    {
        // A test that cannot run tshark is skipped rather than failed; GTEST_SKIP in SetUp keeps
        // the test body from running.
        if (!tshark({"--version"}))
            GTEST_SKIP() << "tshark is not installed (scripts/install-deps installs it from Debian's tshark package)";
        std::filesystem::create_directories(dir);
    }
    // remove_all also copes with a folder that was never created because SetUp skipped.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Three ticks with different levels, then a freeze; every packet that arrived.
    std::vector<std::vector<std::uint8_t>> capture(const NetworkSettings& settings)
    {
        // Both transports point at the receiver's port, so every packet sent, sACN or Art-Net,
        // arrives at this one socket.
        NetworkOutputs network(clock, networkTransports({receiver.port(), receiver.port(), 1, 0}));
        network.apply(settings);
        // Each tick uses different levels and advances the clock by 30 ms before handing the desk
        // over, so each tick produces its own frame.
        for (int tick = 0; tick < 3; ++tick) {
            for (int channel = 1; channel <= kChannelCount; ++channel)
                desk.level[channel] = static_cast<std::uint8_t>(channel + tick * 40);
            desk.computeOutputLevels();
            clock.advance(30ms);
            network.levelsComputed(desk);
            network.waitIdle(); // a frame still waiting would be replaced by the next one
        }
        // Closing the output is the freeze: for sACN it sends the termination packets, and
        // waitIdle lets them leave before draining.
        network.outputClosed();
        network.waitIdle();
        std::vector<std::vector<std::uint8_t>> packets;
        // Draining stops at the first receive that returns nothing, so the packets come back in
        // arrival order.
        while (auto packet = receiver.receive(200)) {
            // E1.31 universe discovery (root vector 8) goes beside the data; it is kept apart.
            const bool discovery = packet->size() > 21 && (*packet)[4] == 'A' && (*packet)[21] == 0x08;
            (discovery ? discoveries : packets).push_back(*packet);
        }
        return packets;
    }
};

TEST_F(WiresharkDecodeTest, SacnPacketsDecodeToTheirUniverseSequenceAndSlots)
{
    NetworkSettings settings;
    settings.sacn.enabled = true;
    settings.sacn.multicast = false;
    settings.sacn.unicastAddress = Ipv4Address{127, 0, 0, 1};
    settings.sacn.universe = 4711;
    settings.sacn.priority = 77;
    settings.sacn.sourceName = "Corvela decode";
    // The CID is parsed from text and expected back as the same text in tshark's output, so its
    // byte order is checked both ways.
    settings.sacn.cid = *parseCid("6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    const auto packets = capture(settings);
    // Packets are numbered 0 to 5 in arrival order; each row is compared with its packet's
    // position.
    ASSERT_EQ(packets.size(), 6u); // three frames, three terminations
    const auto file = dir / "sacn.pcap";
    writeCapture(file, kSacnPort, packets);
    // The ACN dissector finds E1.31 only with its heuristic on and decodes slots only when asked.
    const auto output = tshark({"-r", file.string(), "-o", "acn.dmx_enable:TRUE", "-o", "acn.dmx_display_view:Decimal",
        "-o", "acn.dmx_display_zeros:TRUE", "-o", "acn.dmx_display_leading_zeros:TRUE", "--enable-heuristic", "acn",
        "-T", "fields", "-e", "acn.dmx.universe", "-e", "acn.dmx.seq_number", "-e", "acn.dmx.priority", "-e",
        "acn.dmx.source_name", "-e", "acn.cid", "-e", "acn.dmx.option_s", "-e", "acn.dmx.count", "-e",
        "acn.dmx.start_code2", "-e", "acn.dmx.data"});
    ASSERT_TRUE(output) << "tshark could not read " << file;
    const auto decoded = rows(*output);
    ASSERT_EQ(decoded.size(), packets.size()) << *output;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const auto& row = decoded[i];
        ASSERT_EQ(row.size(), 9u) << *output;
        EXPECT_EQ(row[0], "4711");
        // The sequence number counts up by one for every packet, terminations included, starting
        // at zero.
        EXPECT_EQ(row[1], std::to_string(i));
        EXPECT_EQ(row[2], "77");
        EXPECT_EQ(row[3], "Corvela decode");
        EXPECT_EQ(row[4], "6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
        EXPECT_EQ(row[5], i < 3 ? "0" : "1") << "stream terminated flag of packet " << i;
        // 513 is the start code plus 512 slots; the start code itself is expected to be zero.
        EXPECT_EQ(row[6], "513");
        EXPECT_EQ(row[7], "0");
        // The termination packets repeat the levels of the last tick, tick 2.
        EXPECT_EQ(acnSlots(row[8]), expectedSlots(i < 3 ? static_cast<int>(i) : 2)) << "slots of packet " << i;
    }
}

TEST_F(WiresharkDecodeTest, ArtDmxPacketsDecodeToTheirPortAddressSequenceAndSlots)
{
    NetworkSettings settings;
    settings.artNet.enabled = true;
    settings.artNet.net = 3;
    settings.artNet.subNet = 2;
    settings.artNet.universe = 9;
    settings.artNet.address = Ipv4Address{127, 0, 0, 1};
    const auto packets = capture(settings);
    // Only the three frames: the test expects no Art-Net packet from closing the output.
    ASSERT_EQ(packets.size(), 3u);
    const auto file = dir / "artnet.pcap";
    writeCapture(file, kArtNetPort, packets);
    const auto output = tshark({"-r", file.string(), "-T", "fields", "-e", "artnet.header.opcode", "-e",
        "artnet.header.protver", "-e", "artnet.output.sequence", "-e", "artnet.output.universe", "-e",
        "artnet.output.length", "-e", "dmx_chan.data_filter"});
    ASSERT_TRUE(output) << "tshark could not read " << file;
    const auto decoded = rows(*output);
    ASSERT_EQ(decoded.size(), packets.size()) << *output;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const auto& row = decoded[i];
        ASSERT_EQ(row.size(), 6u) << *output;
        EXPECT_EQ(row[0], "0x5000");
        EXPECT_EQ(row[1], "14");
        // The expected sequence starts at 1, not 0, and rises with each packet.
        EXPECT_EQ(row[2], std::to_string(i + 1));
        // The 15-bit port address packs net, sub-net and universe: 3 << 8 | 2 << 4 | 9 = 768 + 32
        // + 9 = 809.
        EXPECT_EQ(row[3], std::to_string((3 << 8) | (2 << 4) | 9));
        EXPECT_EQ(row[4], "512");
        EXPECT_EQ(dmxChannelSlots(row[5]), expectedSlots(static_cast<int>(i))) << "slots of packet " << i;
    }
}

TEST_F(WiresharkDecodeTest, ArtPollReplyDecodesToTheDesksAddressPortAndStyle)
{
    // The reply is built directly rather than sent, then written as a one-packet capture.
    const auto reply = buildArtPollReply(Ipv4Address{127, 0, 0, 1}, (3 << 8) | (2 << 4) | 9);
    const auto file = dir / "pollreply.pcap";
    // The reply is copied into a byte vector because writeCapture takes a list of vectors.
    writeCapture(file, kArtNetPort, {std::vector<std::uint8_t>(reply.begin(), reply.end())});
    const auto output = tshark({"-r", file.string(), "-T", "fields", "-e", "artnet.header.opcode", "-e",
        "artnet.poll_reply.ip_address", "-e", "artnet.poll_reply.port_nr", "-e", "artnet.poll_reply.netswitch", "-e",
        "artnet.poll_reply.subswitch", "-e", "artnet.poll_reply.short_name", "-e", "artnet.poll_reply.num_ports", "-e",
        "artnet.poll_reply.swin_1_universe", "-e", "artnet.poll_reply.style", "-e", "artnet.poll_reply.bind_ip_address"});
    ASSERT_TRUE(output) << "tshark could not read " << file;
    const auto decoded = rows(*output);
    ASSERT_EQ(decoded.size(), 1u) << *output;
    const auto& row = decoded[0];
    ASSERT_EQ(row.size(), 10u) << *output;
    EXPECT_EQ(row[0], "0x2100");
    EXPECT_EQ(row[1], "127.0.0.1");
    EXPECT_EQ(row[2], "6454");
    // The net and sub-net switches are decoded separately as hex bytes, while the input universe
    // field carries the whole port address, 809.
    EXPECT_EQ(row[3], "0x03");
    EXPECT_EQ(row[4], "0x02");
    EXPECT_EQ(row[5], "Corvela");
    EXPECT_EQ(row[6], "1");
    EXPECT_EQ(row[7], std::to_string((3 << 8) | (2 << 4) | 9));
    EXPECT_EQ(row[8], "0x01");
    EXPECT_EQ(row[9], "127.0.0.1");
}

} // namespace
} // namespace corvela
