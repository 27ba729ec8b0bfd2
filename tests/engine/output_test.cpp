/*
 * Tests converter output. OutputControl turns the Desk's levels into packets on each tick and
 * hands them to a ConverterLink. Here the link writes through a RecordingTransport whose shared
 * Record keeps every written packet and lets the test stall the writer, detach the converter or
 * plug it in. Frames alternate between a lower and an upper half, marked by their first byte, and
 * start and reset commands travel in the same stream. While the writer is stalled, the link drops
 * older frames and merges commands. Further tests cover how the link looks for an absent converter
 * under a ManualClock, closing during a hanging write, and the Desk's master rule, global link,
 * blackouts and channel names.
 */
#include "output/output_control.h"
#include "output/recording_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace corvela {
namespace {

class OutputTest : public ::testing::Test {
protected:
    // The Record is shared, so the test can still read and steer it after the transport has moved
    // into the link.
    std::shared_ptr<RecordingTransport::Record> record = std::make_shared<RecordingTransport::Record>();
    Desk desk;
    ConverterLink link{std::make_unique<RecordingTransport>(record)};
    OutputControl output{desk, link};

    void tickAndWait()
    {
        // waitIdle after each tick means every frame is written before the next tick, so packets
        // come out in tick order.
        output.tick();
        link.waitIdle();
    }

    std::vector<Packet> sent()
    {
        // Waiting first makes sure that everything queued has been written before it is read.
        link.waitIdle();
        return record->packets();
    }
};

// Channels 1 to 255 go into the lower half, whose header is 0x7F, and channel n sits at index n.
// Channels 256 to 510 go into the upper half, whose header is 0xFF, at index n - 255, so channel
// 256 lands at 1 and channel 510 at 255.
TEST_F(OutputTest, FirstPacketIsTheLowerHalfThenTheHalvesAlternate)
{
    desk.level[1] = 11;
    desk.level[255] = 22;
    desk.level[256] = 33;
    desk.level[510] = 44;
    tickAndWait();
    tickAndWait();
    tickAndWait();
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0][0], 0x7F);
    EXPECT_EQ(packets[0][1], 11);
    EXPECT_EQ(packets[0][255], 22);
    EXPECT_EQ(packets[1][0], 0xFF);
    EXPECT_EQ(packets[1][1], 33);
    EXPECT_EQ(packets[1][255], 44);
    EXPECT_EQ(packets[2][0], 0x7F);
}

TEST_F(OutputTest, StartCommandKeepsTheBytesOfTheLastFrame)
{
    // A start before any frame is just 0xEE 0x02 over zeros; a start after a frame keeps that
    // frame's bytes from index 2 on, so channel 3's level 99 shows at index 3. The packets are
    // start, frame, start.
    output.start();
    desk.level[3] = 99;
    output.tick();
    output.start();
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 3u);
    Packet expectedFirst{};
    expectedFirst[0] = 0xEE;
    expectedFirst[1] = 0x02;
    EXPECT_EQ(packets[0], expectedFirst);
    EXPECT_EQ(packets[2][0], 0xEE);
    EXPECT_EQ(packets[2][1], 0x02);
    EXPECT_EQ(packets[2][3], 99); // bytes 2..255 are still the lower half's payload
}

TEST_F(OutputTest, FreezeAndRestartContinueTheAlternation)
{
    // freeze sets the stop flag. The next tick still sends the upper half and returns false, and
    // after start the alternation resumes with the lower half.
    tickAndWait(); // lower
    output.freeze();
    EXPECT_FALSE(output.tick()); // the tick that sees the stop flag still sends, then stops
    link.waitIdle();
    output.start();
    tickAndWait();
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0][0], 0x7F);
    EXPECT_EQ(packets[1][0], 0xFF);
    EXPECT_EQ(packets[2][0], 0xEE);
    EXPECT_EQ(packets[3][0], 0x7F);
    EXPECT_TRUE(output.running());
}

TEST_F(OutputTest, ResetWithoutConverterWritesNothingAndStaysFrozen)
{
    // Without a converter nothing is written, but the completion still runs once per packet, with
    // written false: once for the reset and once for the start.
    record->attached = false;
    std::vector<std::pair<PacketKind, bool>> handled;
    link.setCompletion([&](PacketKind kind, bool written) { handled.emplace_back(kind, written); });
    output.reset();
    output.start(); // no converter: the start command is not written either
    link.waitIdle();
    EXPECT_TRUE(record->packets().empty());
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0], std::make_pair(PacketKind::Reset, false));

    output.freeze();
    output.reset();
    link.waitIdle();
    // Feeding the unwritten reset back to the output keeps its stop flag set and the output not
    // running.
    for (const auto& [kind, written] : handled)
        output.packetHandled(kind, written);
    EXPECT_TRUE(output.stopFlag());
    EXPECT_FALSE(output.running());
}

TEST_F(OutputTest, ResetWithConverterSendsTheResetByteAndClearsTheStopFlag)
{
    bool written = false;
    link.setCompletion([&](PacketKind kind, bool ok) {
        if (kind == PacketKind::Reset)
            written = ok;
    });
    output.reset();
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][0], 0x58);
    EXPECT_TRUE(written);
    // A reset that was written clears the stop flag but does not start the output.
    output.packetHandled(PacketKind::Reset, written);
    EXPECT_FALSE(output.stopFlag());
    EXPECT_FALSE(output.running());
}

TEST_F(OutputTest, StalledConverterKeepsOnlyTheNewestFrameOfEachHalfAndTheCommand)
{
    // The first frame is held inside the stalled transport while the next 40 ticks queue up behind
    // it. Of the queued frames only the newest of each half survive, and the single start is kept,
    // so the count is bounded by the held frame, the start and kMaxWaitingFrames.
    record->setStalled(true);
    output.tick(); // taken by the writer, waits inside the transport
    for (int i = 0; i < 40; ++i) {
        desk.level[1] = static_cast<std::uint8_t>(i);
        output.tick();
        if (i == 20)
            output.start();
    }
    record->setStalled(false);
    const auto packets = sent();
    int starts = 0;
    for (const auto& packet : packets)
        starts += packet[0] == 0xEE;
    EXPECT_EQ(starts, 1);
    EXPECT_LE(packets.size(), 1u + 1u + ConverterLink::kMaxWaitingFrames);
    // The newest lower half carries the last level written.
    const auto lastLower = std::find_if(packets.rbegin(), packets.rend(), [](const Packet& p) { return p[0] == 0x7F; });
    ASSERT_NE(lastLower, packets.rend());
    // 39 is the last value of i, so the lower half that went out last is the newest one made.
    EXPECT_EQ((*lastLower)[1], 39);
}

TEST_F(OutputTest, CommandsQueuedBehindAStallMergeByKindAndKeepTheirOrder)
{
    // Run once with each round ending in a reset and once with each ending in a start.
    for (const PacketKind last : {PacketKind::Reset, PacketKind::Start}) {
        record->clear();
        record->setStalled(true);
        const int begun = record->writesBegun;
        output.tick();
        // Waiting until the frame is inside the transport makes sure it is not counted among the
        // waiting frames.
        ASSERT_TRUE(record->waitForWrites(begun + 1, std::chrono::seconds(10))); // waits inside the transport
        for (int i = 0; i < 20; ++i) {
            if (last == PacketKind::Reset) {
                output.start();
                output.tick();
                output.reset();
            } else {
                output.reset();
                output.tick();
                output.start();
            }
        }
        record->setStalled(false);
        const auto packets = sent();
        std::vector<std::uint8_t> commands;
        for (const auto& packet : packets) {
            if (packet[0] == kCommandStart || packet[0] == kCommandReset)
                commands.push_back(packet[0]);
        }
        // The newest two of each kind in the order they were made, the last one made last.
        const std::uint8_t s = kCommandStart;
        const std::uint8_t r = kCommandReset;
        // One frame held in the transport, kMaxWaitingFrames queued frames and kMaxWaitingCommands
        // commands of each of the two kinds make up the total.
        EXPECT_EQ(commands, (last == PacketKind::Reset ? std::vector{s, r, s, r} : std::vector{r, s, r, s}));
        EXPECT_EQ(packets.size(), 1u + ConverterLink::kMaxWaitingFrames + 2 * ConverterLink::kMaxWaitingCommands);
    }
}

TEST(ConverterLinkClosing, AHangingWriteDoesNotHoldUpClosingAndWhatIsQueuedIsDropped)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    auto link = std::make_unique<ConverterLink>(std::make_unique<RecordingTransport>(record));
    std::atomic<bool> closed{false};
    std::atomic<int> completionsAfterClosing{0};
    // closed turns true only after shutdown has returned, so any completion counted here came
    // after closing.
    link->setCompletion([&](PacketKind, bool) {
        if (closed)
            ++completionsAfterClosing;
    });
    record->setStalled(true);
    Packet packet{};
    packet[0] = kHeaderLowerHalf;
    link->send(PacketKind::Frame, packet);
    ASSERT_TRUE(record->waitForWrites(1, std::chrono::seconds(10))); // hangs inside the transport
    for (int i = 0; i < 20; ++i) {
        packet[0] = kCommandStart;
        link->send(PacketKind::Start, packet);
        packet[0] = kCommandReset;
        link->send(PacketKind::Reset, packet);
    }
    // Closing runs on another thread, so a shutdown that waited for the hanging write would show
    // up as a timeout instead of blocking the test.
    auto closing = std::async(std::launch::async, [&] {
        link->shutdown();
        closed = true;
    });
    EXPECT_EQ(closing.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "closing waited for the hanging write";
    record->setStalled(false);
    closing.wait();
    EXPECT_TRUE(record->waitForRelease(std::chrono::seconds(10))) << "the device is let go once the write returns";
    // The 40 queued commands were dropped; only the frame that was already in the transport went
    // out.
    EXPECT_EQ(record->packets().size(), 1u) << "only the write in progress went out";
    EXPECT_EQ(completionsAfterClosing, 0);
}

// Without a converter the link tries a frame at most once per look interval, and a converter
// plugged in is used from the first frame after the next look, or at once when the transport
// reports its arrival.
class ConverterLooks : public ::testing::TestWithParam<bool> {
protected:
    std::shared_ptr<RecordingTransport::Record> record = std::make_shared<RecordingTransport::Record>();
    ManualClock clock;
    std::unique_ptr<ConverterLink> link;

    void SetUp() override
    {
        // true means the transport reports converter arrivals itself; false means the link has to
        // look on its own.
        record->reportsArrivals = GetParam();
        record->attached = false;
        // The link gets the manual clock, so the test sets the pace of the look interval.
        link = std::make_unique<ConverterLink>(std::make_unique<RecordingTransport>(record), clock);
    }
    // One output tick's frame; returns the writes the transport has seen since the start.
    int tick()
    {
        // Each tick is 30 ms of clock time, so 33 ticks span 0.99 s.
        clock.advance(std::chrono::milliseconds(30));
        Packet packet{};
        packet[0] = kHeaderLowerHalf;
        link->send(PacketKind::Frame, packet);
        link->waitIdle();
        return record->writesBegun;
    }
};

TEST_P(ConverterLooks, NoConverterCostsAtMostOneTryPerIntervalAndOnePluggedInIsUsedInTime)
{
    const bool watched = GetParam();
    const int firstTry = tick();
    // A transport that reports arrivals has already said no converter is there, so no write is
    // tried; otherwise the first frame costs one try.
    EXPECT_EQ(firstTry, watched ? 0 : 1); // a watching transport said none is there
    for (int i = 0; i < 33; ++i) // up to 0.99 s after it
        EXPECT_EQ(tick(), firstTry);
    if (!watched) {
        // This tick comes 1.02 s after the first try, past the one-second interval, so it makes
        // exactly one more try.
        EXPECT_EQ(tick(), 2) << "the next look, one interval after the first";
        EXPECT_EQ(tick(), 2);
    }

    record->plug(true);
    int ticks = 1;
    // At most 34 ticks, about 1 s, for the plugged converter to receive a packet.
    while (record->packets().empty() && ticks <= 34) {
        tick();
        ++ticks;
    }
    EXPECT_FALSE(record->packets().empty()) << "a converter plugged in is used within a second";
    if (watched) {
        // ticks starts at 1 and counts each tick, so a value of 2 means the very first tick after
        // plugging wrote the frame.
        EXPECT_EQ(ticks, 2) << "reported arrivals are used at the next frame";
    }
    // In use, every frame goes out.
    record->clear();
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(record->packets().size(), 5u);

    // Pulled out: again one try at most per interval.
    record->plug(false);
    // After the converter is pulled out, the next 10 ticks (0.3 s) must try nothing more.
    const int pulled = tick();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tick(), pulled);
}

INSTANTIATE_TEST_SUITE_P(Transports, ConverterLooks, ::testing::Bool(),
    [](const auto& test) { return test.param ? "HotPlugCallback" : "LookingItself"; });

struct MasterCase {
    int level;
    char flag;
    int master;
    int expected;
};

std::string masterCaseName(const MasterCase& c)
{
    // For example, {200, 'r', 128} is named "Level200_Flag_r_Master128".
    const std::string flag = c.flag == ' ' ? "Plain" : std::string("Flag_") + c.flag;
    return "Level" + std::to_string(c.level) + "_" + flag + "_Master" + std::to_string(c.master);
}

// gtest prints a case through this function, so failures show the same name as the test.
void PrintTo(const MasterCase& c, std::ostream* out) { *out << masterCaseName(c); }

class MasterRule : public ::testing::TestWithParam<MasterCase> {};

TEST_P(MasterRule, MasteredChannelsFollowTheMaster)
{
    const auto& c = GetParam();
    Desk desk;
    desk.level[7] = static_cast<std::uint8_t>(c.level);
    desk.flag[7] = c.flag;
    desk.mode[7] = ChannelMode::Mastered;
    // The master is the inverse of the position: a master of 255 is position 0. Plain channels
    // scale their level by master/255: 200 * 128 / 255 gives 100. Channels flagged 'r' scale the
    // distance from full: 255 - (255 - 200) * 128 / 255 gives 227, and a master of 0 gives 255.
    // The 's' case behaves like a plain channel.
    desk.masterPosition = 255 - c.master;
    EXPECT_EQ(desk.outputLevel(7), c.expected);
    desk.mode[7] = ChannelMode::Plain;
    // In Plain mode the master is ignored.
    EXPECT_EQ(desk.outputLevel(7), c.level);
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterRule,
    ::testing::Values(MasterCase{200, ' ', 255, 200}, MasterCase{200, 'r', 255, 200}, MasterCase{200, ' ', 0, 0},
        MasterCase{200, 'r', 0, 255}, MasterCase{200, ' ', 128, 100}, MasterCase{200, 'r', 128, 227},
        MasterCase{200, 's', 128, 100}),
    [](const auto& testInfo) { return masterCaseName(testInfo.param); });

TEST(GlobalLink, LinkedChannelsCopyTheGlobalChannelOrKeepTheLastLevel)
{
    Desk desk;
    // With globalChannel 4, both linked channels take level[5]'s 140.
    desk.mode[3] = desk.mode[9] = ChannelMode::GlobalLinked;
    desk.level[5] = 140;
    desk.globalChannel = 4;
    desk.applyGlobalLink();
    EXPECT_EQ(desk.level[3], 140);
    EXPECT_EQ(desk.level[9], 140);
    // With no global channel (-1), a linked channel gets back the last level copied, 140, even
    // after being set to 0.
    desk.globalChannel = -1;
    desk.level[5] = 10;
    desk.level[3] = 0;
    desk.applyGlobalLink();
    EXPECT_EQ(desk.level[3], 140);
}

TEST(Blackout, MenuBlackoutMastersEveryChannelAndRestoresTheModes)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    Desk desk;
    ConverterLink link{std::make_unique<RecordingTransport>(record)};
    OutputControl output{desk, link};
    desk.mode[2] = ChannelMode::GlobalLinked;
    desk.masterPosition = 30;
    // Menu blackout returns 255 as the new master position and masters every channel, linked ones
    // included.
    EXPECT_EQ(output.toggleMenuBlackout(), 255);
    EXPECT_EQ(desk.mode[1], ChannelMode::Mastered);
    EXPECT_EQ(desk.mode[2], ChannelMode::Mastered);
    desk.masterPosition = 255;
    // The second toggle returns the saved position 30 and restores each channel's mode.
    desk.masterPosition = output.toggleMenuBlackout();
    EXPECT_EQ(desk.masterPosition, 30);
    EXPECT_EQ(desk.mode[1], ChannelMode::Plain);
    EXPECT_EQ(desk.mode[2], ChannelMode::GlobalLinked);

}

TEST(Blackout, MenuAndConsoleBlackoutSwitchIndependently)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    Desk desk;
    ConverterLink link{std::make_unique<RecordingTransport>(record)};
    OutputControl output{desk, link};
    desk.mode[4] = ChannelMode::GlobalLinked;
    desk.masterPosition = 30;
    const auto modesBefore = desk.mode;

    // Menu on, console on and off: the menu blackout stays on with every channel mastered.
    desk.masterPosition = output.toggleMenuBlackout();
    desk.masterPosition = output.toggleConsoleBlackout();
    desk.masterPosition = output.toggleConsoleBlackout();
    EXPECT_TRUE(output.menuBlackout());
    EXPECT_EQ(desk.masterPosition, 255);
    EXPECT_EQ(desk.mode[4], ChannelMode::Mastered);
    desk.masterPosition = output.toggleMenuBlackout();
    EXPECT_EQ(desk.mode, modesBefore);
    EXPECT_EQ(desk.masterPosition, 30);

    // Console on, menu on and off: the modes come back as they were, the console keeps it dark.
    desk.masterPosition = output.toggleConsoleBlackout();
    desk.masterPosition = output.toggleMenuBlackout();
    desk.masterPosition = output.toggleMenuBlackout();
    EXPECT_FALSE(output.menuBlackout());
    EXPECT_EQ(desk.mode, modesBefore);
    EXPECT_TRUE(desk.blackout);
    EXPECT_EQ(desk.masterPosition, 255);
    desk.masterPosition = output.toggleConsoleBlackout();
    EXPECT_EQ(desk.masterPosition, 30);
}

} // namespace
} // namespace corvela

namespace corvela {
namespace {

TEST(ChannelNames, ListenersHearEachChangeOnceAndCopiesCarryNoListeners)
{
    Desk desk;
    std::vector<int> heard;
    // listen returns an id, and forget later uses it to remove the listener.
    const int listener = desk.functionName.listen([&heard](int channel) { heard.push_back(channel); });
    desk.functionName.set(7, "Pan");
    desk.functionName.set(7, "Pan"); // the same name: nothing to tell
    desk.fillBlankName(9);
    EXPECT_EQ(heard, (std::vector<int>{7, 9}));
    // fillBlankName gives a blank channel the name "Fader" followed by its number; faderHint for
    // channel 0 is "No Function".
    EXPECT_EQ(desk.functionName[9], "Fader9");
    EXPECT_EQ(desk.faderHint(7), "Pan");
    EXPECT_EQ(desk.faderHint(0), "No Function");

    // A whole set of names at once is one notice for all channels; an unchanged set none.
    PerChannel<std::string> names = {};
    names[1] = "Dimmer";
    names[7] = "Pan";
    names[9] = "Fader9";
    heard.clear();
    // Assigning a whole set gives one notice for channel 0; assigning the same set again gives
    // none.
    desk.functionName.assign(names);
    desk.functionName.assign(names);
    EXPECT_EQ(heard, (std::vector<int>{0}));
    EXPECT_EQ(desk.functionName[1], "Dimmer");

    // A copy (the output's snapshot, a scene's content) tells nobody; a listener gone hears nothing.
    Desk copy = desk;
    copy.functionName.set(1, "Red");
    desk.functionName.forget(listener);
    desk.functionName.set(1, "Blue");
    EXPECT_EQ(heard, (std::vector<int>{0}));
    EXPECT_EQ(copy.functionName[1], "Red");
}

} // namespace
} // namespace corvela
