/*
 * Drives NetworkOutputs with a ManualClock and a transport factory whose transports record, per
 * protocol, every frame and termination they are asked to send. Tests then compare that history as
 * a string of 'F' and 'T'. Each test applies settings and then advances output ticks with tick(),
 * which computes the desk levels, hands them to the outputs and waits until the senders are idle
 * before anything is checked. Send results can be scripted: the shared log hands each send the
 * next queued answer, and an empty answer means success. The NetworkSender tests use their own
 * transports to show how one sender reports problems and how it drops stale frames while the
 * network stalls.
 */
#include "output/network_outputs.h"
#include "output/recording_transport.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace corvela {
namespace {

using namespace std::chrono_literals;

// What one output's transport was asked to send, in order: 'F' a frame, 'T' a termination.
struct SentLog {
    // Guards every field below, because the sender threads and the test thread both touch them;
    // the test reads through of() or takes this lock itself.
    std::mutex mutex;
    std::map<NetworkProtocol, std::string> kinds;
    std::map<NetworkProtocol, std::vector<DmxFrame>> frames;
    // Counts factory calls per protocol, which shows whether apply built a fresh transport or kept
    // the old one.
    std::map<NetworkProtocol, int> transportsMade;
    std::vector<std::string> problems; // what the next sends answer, in turn; then success

    // Returns an empty string for a protocol that has sent nothing, since operator[] inserts an
    // empty entry.
    std::string of(NetworkProtocol protocol)
    {
        std::lock_guard lock(mutex);
        return kinds[protocol];
    }
};

// Each transport the factory makes is one of these, and all of them share one SentLog, so scripted
// answers are consumed across protocols in the order the sends happen.
class LoggingTransport : public NetworkTransport {
public:
    LoggingTransport(std::shared_ptr<SentLog> log, NetworkProtocol protocol) : log_(std::move(log)), protocol_(protocol) {}
    std::string sendFrame(const DmxFrame& frame) override
    {
        std::lock_guard lock(log_->mutex);
        log_->kinds[protocol_] += 'F';
        log_->frames[protocol_].push_back(frame);
        return nextAnswer();
    }
    // Because this returns true, every ended stream shows up as 'T' in the log.
    bool sendsTermination() const override { return true; }
    std::string sendTermination(const DmxFrame&) override
    {
        std::lock_guard lock(log_->mutex);
        log_->kinds[protocol_] += 'T';
        return nextAnswer();
    }

private:
    // Must be called with log_->mutex held, as both send methods do. Answers are taken first in,
    // first out, and once the queue is empty every send succeeds.
    std::string nextAnswer()
    {
        if (log_->problems.empty())
            return {};
        auto answer = log_->problems.front();
        log_->problems.erase(log_->problems.begin());
        return answer;
    }
    std::shared_ptr<SentLog> log_;
    NetworkProtocol protocol_;
};

// Switches all three protocols on; Art-Net also gets a loopback address.
NetworkSettings allOn()
{
    auto settings = defaultNetworkSettings();
    settings.sacn.enabled = true;
    settings.artNet.enabled = true;
    settings.artNet.address = Ipv4Address{127, 0, 0, 1};
    settings.ola.enabled = true;
    return settings;
}

class NetworkOutputsTest : public ::testing::Test {
protected:
    // Shared with every transport the factory makes, so the records outlive each transport and
    // stay readable after restarts.
    std::shared_ptr<SentLog> log = std::make_shared<SentLog>();
    ManualClock clock;
    std::mutex mutex;
    std::vector<std::string> reported; // "protocol: problem"; declared before the outputs that report
    // Declared after reported and mutex, so it is destroyed before them while its senders may
    // still report into them. The factory captures the shared log by value and counts the
    // transport under the log's lock before building it.
    NetworkOutputs network{clock, [log = log](NetworkProtocol protocol, const NetworkSettings&) {
                               {
                                   std::lock_guard lock(log->mutex);
                                   ++log->transportsMade[protocol];
                               }
                               return std::make_unique<LoggingTransport>(log, protocol);
                           }};
    Desk desk;

    // One output tick's worth: levels computed, handed over, handled.
    void tick(Clock::Duration step = 30ms)
    {
        clock.advance(step);
        desk.computeOutputLevels();
        network.levelsComputed(desk);
        // Blocks until the senders have handled what this tick queued, so the log can be read
        // without racing them.
        network.waitIdle();
    }
};

TEST_F(NetworkOutputsTest, ChangesGoOutEveryTickThenThreeRepeatsThenOneKeepAliveASecond)
{
    auto settings = defaultNetworkSettings();
    settings.sacn.enabled = true;
    network.apply(settings);
    desk.level[1] = 10;
    // Levels change at 30 ms and 60 ms, and each change is sent on its own tick.
    tick();
    desk.level[1] = 20;
    tick();
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "FF");
    for (int i = 0; i < 10; ++i)
        tick(); // unchanged: repeats at 90, 120 and 150 ms, then quiet
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "FFFFF");
    // After the last repeat at 150 ms nothing goes out until 900 ms of quiet have passed, so these
    // ticks up to 1020 ms add nothing.
    for (int i = 0; i < 22; ++i)
        tick(); // up to 1020 ms
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "FFFFF");
    tick(); // 1050 ms: 900 ms after the last repeat
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "FFFFFF");
    // One 900 ms step after the keep-alive at 1050 ms brings the next one.
    tick(900ms);
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "FFFFFFF");
    // Art-Net was never enabled, so it has no transport and no record.
    EXPECT_EQ(log->of(NetworkProtocol::ArtNet), "");
}

TEST_F(NetworkOutputsTest, FramesCarryTheOutputLevelsWithSlots511And512Zero)
{
    network.apply(allOn());
    desk.level[1] = 1;
    desk.level[510] = 200;
    // Mastered makes channel 510 follow the master; 200 × 128 / 255 is about 100.4, and the frame
    // is expected to carry 100.
    desk.mode[510] = ChannelMode::Mastered;
    desk.masterPosition = 255 - 128; // master 128: 200 becomes 100
    tick();
    std::lock_guard lock(log->mutex);
    // Desk channels count from 1 and frame slots from 0, so level[1] lands in frame[0] and
    // level[510] in frame[509]; frame[510] and frame[511] are slots 511 and 512.
    for (const auto protocol : kNetworkProtocols) {
        ASSERT_EQ(log->frames[protocol].size(), 1u) << protocolName(protocol);
        const auto& frame = log->frames[protocol][0];
        EXPECT_EQ(frame[0], 1);
        EXPECT_EQ(frame[509], 100);
        EXPECT_EQ(frame[510], 0);
        EXPECT_EQ(frame[511], 0);
    }
}

TEST_F(NetworkOutputsTest, FreezeAndResetHoldTheLastFrameOnTheNetworkAndOnlyClosingEndsTheStreams)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    ConverterLink link(std::make_unique<RecordingTransport>(record));
    OutputControl output(desk, link);
    // The network is driven through the output's listener here instead of tick(), so freeze, reset
    // and close reach it from OutputControl. The 20 ms hold interval lets the frozen frame repeat
    // often within a short sleep.
    output.setListener(&network);
    network.setHoldInterval(20ms);
    network.apply(allOn());

    desk.level[1] = 77;
    output.tick();
    network.waitIdle();
    // The last frame each protocol sent before the freeze; every later frame must equal it.
    std::map<NetworkProtocol, DmxFrame> frozenFrame;
    {
        std::lock_guard lock(log->mutex);
        for (const auto protocol : kNetworkProtocols)
            frozenFrame[protocol] = log->frames[protocol].back();
    }
    output.freeze();
    EXPECT_TRUE(network.frozen());
    std::this_thread::sleep_for(150ms); // several hold intervals, with no output tick at all
    network.waitIdle();
    for (const auto protocol : kNetworkProtocols) {
        const std::string kinds = log->of(protocol);
        // 150 ms at a 20 ms hold leaves room for about seven sends, so three proves the hold
        // repeats without any tick.
        EXPECT_GE(kinds.size(), 3u) << protocolName(protocol) << ": the frozen frame was not kept alive";
        EXPECT_EQ(kinds.find('T'), std::string::npos) << protocolName(protocol) << ": the freeze ended the stream";
        std::lock_guard lock(log->mutex);
        for (const auto& frame : log->frames[protocol])
            EXPECT_EQ(frame, frozenFrame[protocol]) << protocolName(protocol) << ": another frame than the frozen one";
    }

    // Switched on while frozen: the output starts with the frozen frame and holds it too.
    auto settings = network.settings();
    settings.artNet.universe = 9;
    // Changing the Art-Net universe restarts only that output while frozen. Its log must show the
    // old stream's 'T', then the frozen frame at least twice within 60 ms. Since the next check
    // rules out a second 'T', comparing the all-'F' tail with "FF" is a length check.
    network.apply(settings);
    std::this_thread::sleep_for(60ms);
    network.waitIdle();
    const std::string artNet = log->of(NetworkProtocol::ArtNet);
    ASSERT_NE(artNet.find('T'), std::string::npos); // the old stream ended
    EXPECT_GE(artNet.substr(artNet.find('T') + 1), "FF") << artNet;
    EXPECT_EQ(artNet.substr(artNet.find('T') + 1).find('T'), std::string::npos) << artNet;

    // Starting again and then resetting must still not end any stream.
    output.start();
    output.reset(); // a reset freezes too: still no end
    network.waitIdle();
    EXPECT_EQ(log->of(NetworkProtocol::Sacn).find('T'), std::string::npos);

    // Only close ends the streams, so afterwards each protocol's last record is a termination and
    // nothing follows.
    output.close();
    network.waitIdle();
    for (const auto protocol : kNetworkProtocols)
        EXPECT_EQ(log->of(protocol).back(), 'T') << protocolName(protocol);
    const auto ended = log->of(NetworkProtocol::Ola).size();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(log->of(NetworkProtocol::Ola).size(), ended) << "a closed stream went on";
    link.shutdown();
}

TEST_F(NetworkOutputsTest, ApplyRestartsOnlyTheOutputsWhoseSettingsChanged)
{
    auto settings = allOn();
    network.apply(settings);
    tick();
    // Two changes: Art-Net's universe, which ends the stream and builds a new transport, and OLA
    // switched off, which only ends its stream.
    settings.artNet.universe = 5;
    settings.ola.enabled = false;
    network.apply(settings);
    network.waitIdle();
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "F");  // untouched
    EXPECT_EQ(log->of(NetworkProtocol::ArtNet), "FT"); // ended, then made anew
    EXPECT_EQ(log->of(NetworkProtocol::Ola), "FT");
    EXPECT_FALSE(network.running(NetworkProtocol::Ola));
    tick();
    EXPECT_EQ(log->of(NetworkProtocol::ArtNet), "FTF"); // the new stream starts with a frame at once
    EXPECT_EQ(log->of(NetworkProtocol::Ola), "FT");
    std::lock_guard lock(log->mutex);
    // sACN kept its first transport, while Art-Net got a second one from the factory.
    EXPECT_EQ(log->transportsMade[NetworkProtocol::Sacn], 1);
    EXPECT_EQ(log->transportsMade[NetworkProtocol::ArtNet], 2);
}

TEST_F(NetworkOutputsTest, ShutdownEndsRunningStreamsOnly)
{
    auto settings = allOn();
    network.apply(settings);
    tick();
    network.outputStopped(); // held, not ended
    network.waitIdle();
    // Only sACN is checked: its held stream is ended once, here, so a stop followed by shutdown
    // gives a single 'T'.
    network.shutdown();
    EXPECT_EQ(log->of(NetworkProtocol::Sacn), "FT"); // ended once, by the shutdown
    EXPECT_FALSE(network.running(NetworkProtocol::Sacn));
}

TEST_F(NetworkOutputsTest, ProblemsAreReportedOnceAndTheirEndOnce)
{
    // The listener is called from sender threads, hence the fixture's mutex around reported.
    network.setProblemListener([&](NetworkProtocol protocol, const std::string& problem) {
        std::lock_guard lock(mutex);
        reported.push_back(std::string(protocolName(protocol)) + ": " + problem);
    });
    {
        std::lock_guard lock(log->mutex);
        // Each tick changes level 1, so each sends one frame and uses one answer. Tick 1 succeeds.
        // Ticks 2 to 4 are refused but reported once. Tick 5's success reports the end as an empty
        // problem, tick 6 reports nothing, and tick 7 reports gone.
        log->problems = {"", "refused", "refused", "refused", "", "", "gone"};
    }
    auto settings = defaultNetworkSettings();
    settings.ola.enabled = true;
    network.apply(settings);
    for (int level = 1; level <= 7; ++level) {
        desk.level[1] = static_cast<std::uint8_t>(level);
        tick();
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(reported, (std::vector<std::string>{"OLA: refused", "OLA: ", "OLA: gone"}));
}

TEST(NetworkSenderTest, AnEndWithNothingToSendNeverReportsSendingAgain)
{
    // Art-Net has no termination message: a network that refuses its frames stays a problem.
    struct Unreachable : NetworkTransport {
        std::string sendFrame(const DmxFrame&) override { return "Network is unreachable"; }
    };
    std::mutex mutex;
    std::vector<std::string> reports;
    NetworkSender sender(std::make_unique<Unreachable>(), [&](const std::string& problem) {
        std::lock_guard lock(mutex);
        reports.push_back(problem);
    });
    // The one frame fails. Unreachable overrides only sendFrame, and the terminate that follows
    // must not add a second report, such as an empty one marking recovery.
    sender.send(DmxFrame{});
    sender.terminate();
    sender.waitIdle();
    std::lock_guard lock(mutex);
    EXPECT_EQ(reports, std::vector<std::string>{"Network is unreachable"});
}

TEST(NetworkSenderTest, AStalledTransportMakesTheNewestFrameWaitAndTheTerminationFollow)
{
    struct GatedTransport : NetworkTransport {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool entered = false;
        std::vector<int> firstSlots;
        std::string sendFrame(const DmxFrame& frame) override
        {
            std::unique_lock lock(mutex);
            entered = true;
            opened.notify_all();
            // Holds every frame send until the test sets open; entered tells the test that the
            // first frame has reached the transport.
            opened.wait(lock, [this] { return open; });
            firstSlots.push_back(frame[0]);
            return {};
        }
        bool sendsTermination() const override { return true; }
        std::string sendTermination(const DmxFrame& lastFrame) override
        {
            std::lock_guard lock(mutex);
            // A negated first slot marks a termination in the same list and shows which frame it
            // closed.
            firstSlots.push_back(-lastFrame[0]);
            return {};
        }
    };
    auto owned = std::make_unique<GatedTransport>();
    auto* transport = owned.get();
    // No problem listener is given.
    NetworkSender sender(std::move(owned), nullptr);
    DmxFrame frame{};
    frame[0] = 1;
    sender.send(frame);
    {
        std::unique_lock lock(transport->mutex);
        transport->opened.wait(lock, [&] { return transport->entered; }); // frame 1 is stuck in the network
    }
    // While frame 1 is stuck, sends 2 to 50 each replace the one waiting frame, so of these only
    // 50 reaches the transport.
    for (std::uint8_t level = 2; level <= 50; ++level) {
        frame[0] = level;
        sender.send(frame); // never blocks; only the newest waits
    }
    // The termination waits behind frame 50 and carries it as the last frame; frame 60 then starts
    // a new stream.
    sender.terminate();
    frame[0] = 60;
    sender.send(frame); // after the termination: a new stream
    {
        std::lock_guard lock(transport->mutex);
        transport->open = true;
    }
    transport->opened.notify_all();
    sender.waitIdle();
    EXPECT_EQ(transport->firstSlots, (std::vector<int>{1, 50, -50, 60}));
}

} // namespace
} // namespace corvela
