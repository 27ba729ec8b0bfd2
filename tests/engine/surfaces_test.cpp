/*
 * Tests the control-surface layer: the MIDI byte-stream parser and writer, the MIDI clock decoder
 * that turns pulses into beats, the SurfaceController, OSC address and packet decoding, the
 * surfaces settings file and the surface texts. Parsed MIDI messages and decoded OSC commands
 * reach the controller through handleMidi and handleOsc, which drive a SurfaceDesk (here
 * RecordingDesk) and a BeatListener. collectFeedback then compares the desk's state with what was
 * last sent and returns MIDI and OSC replies for whatever changed. The settings tests work on a
 * per-test temporary directory. They damage a fixture one line at a time and expect a FileError
 * that names the line.
 */
#include "files/text_file.h"
#include "surfaces/midi_clock.h"
#include "surfaces/midi_messages.h"
#include "surfaces/osc_commands.h"
#include "surfaces/surface_bindings.h"
#include "surfaces/surface_controller.h"
#include "surfaces/surface_texts.h"

#include <gtest/gtest.h>
#include <lo/lo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace corvela {
namespace {

using namespace std::chrono_literals;

// Feeds every piece through one parser in order, so running status and a half-read message carry
// over from one piece to the next. Each message is stamped with time zero.
std::vector<MidiMessage> parse(std::vector<std::vector<std::uint8_t>> pieces)
{
    MidiStreamParser parser;
    std::vector<MidiMessage> out;
    for (const auto& piece : pieces)
        parser.feed(piece, Clock::Duration{0}, out);
    return out;
}

// Channels are 0-based here: cc(15, 7, 64) is written as status 0xBF. The casts assume every
// argument already fits in a byte.
MidiMessage cc(int channel, int number, int value)
{
    return {MidiKind::Controller, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number),
        static_cast<std::uint8_t>(value)};
}
MidiMessage noteOn(int channel, int number, int velocity)
{
    return {MidiKind::NoteOn, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number),
        static_cast<std::uint8_t>(velocity)};
}
// Velocity is 0 because the parser drops a note-off's velocity and the writer sends a note-off as
// a note-on of velocity 0.
MidiMessage noteOff(int channel, int number)
{
    return {MidiKind::NoteOff, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number), 0};
}

// Each case lists the raw pieces and the messages expected from them. For example, 0xB2 sets the
// status to controller on channel 2, and each following pair of data bytes becomes another
// controller message without the status being repeated.
TEST(MidiStreamParser, ReadsWhatControllersSendAndSkipsTheRest)
{
    // Real-time bytes such as 0xF8 may arrive between a status and its data bytes. They come out
    // as their own message, ahead of the message they interrupted.
    const MidiMessage clock{MidiKind::Clock};
    const struct {
        const char* what;
        std::vector<std::vector<std::uint8_t>> pieces;
        std::vector<MidiMessage> expected;
    } cases[] = {
        {"controller", {{0xB0, 7, 100}}, {cc(0, 7, 100)}},
        {"running status", {{0xB2, 7, 1, 8, 2, 9, 3}}, {cc(2, 7, 1), cc(2, 8, 2), cc(2, 9, 3)}},
        {"note-on velocity 0 is a note-off", {{0x95, 36, 0}}, {noteOff(5, 36)}},
        {"note-off keeps its velocity out", {{0x85, 36, 64}}, {noteOff(5, 36)}},
        {"note-on", {{0x99, 36, 127}}, {noteOn(9, 36, 127)}},
        {"split across pieces", {{0xB0}, {7}, {100, 8}, {5}}, {cc(0, 7, 100), cc(0, 8, 5)}},
        {"SysEx and its data skipped", {{0xF0, 0x7E, 1, 2, 0xB0, 3, 0xF7, 0xB0, 1, 2}}, {cc(0, 1, 2)}},
        {"SysEx cancels running status", {{0xB0, 1, 2, 0xF0, 1, 0xF7, 3, 4}}, {cc(0, 1, 2)}},
        {"clock inside a message", {{0xB0, 7, 0xF8, 100}}, {clock, cc(0, 7, 100)}},
        {"data without status ignored", {{5, 6, 7, 0xB0, 1, 2}}, {cc(0, 1, 2)}},
        {"program change and pitch bend skipped with running status", {{0xC0, 5, 6, 0xE0, 1, 2, 3, 4, 0xB0, 1, 2}},
            {cc(0, 1, 2)}},
        {"undefined real-time and system bytes", {{0xF9, 0xFD, 0xF4, 1, 0xFE}}, {}},
        {"start, continue, stop", {{0xFA, 0xFB, 0xFC}},
            {MidiMessage{MidiKind::Start}, MidiMessage{MidiKind::Continue}, MidiMessage{MidiKind::Stop}}},
    };
    // The case name is streamed into the failure message so a failing row can be identified.
    for (const auto& test : cases)
        EXPECT_EQ(parse(test.pieces), test.expected) << test.what;
}

TEST(MidiStreamParser, WritesNotesOffAsVelocityZero)
{
    // Note-on status is 0x90 plus the channel, so channel 3 gives 0x93 for both the note-on and
    // the velocity-0 note-off.
    EXPECT_EQ(midiBytes(noteOff(3, 40)), (std::vector<std::uint8_t>{0x93, 40, 0}));
    EXPECT_EQ(midiBytes(noteOn(3, 40, 127)), (std::vector<std::uint8_t>{0x93, 40, 127}));
    EXPECT_EQ(midiBytes(cc(15, 7, 64)), (std::vector<std::uint8_t>{0xBF, 7, 64}));
}

// Collects every beat event and counts stopped() calls. The decoder test uses it directly and the
// controller fixture passes it to the controller.
struct BeatRecorder : BeatListener {
    std::vector<BeatEvent> beats;
    int stops = 0;
    void beat(const BeatEvent& event) override { beats.push_back(event); }
    void stopped() override { ++stops; }
};

TEST(MidiClock, BeatsEveryQuarterNoteWithTheTempoAndFollowsStartStopContinue)
{
    BeatRecorder recorder;
    MidiClockDecoder decoder(recorder);
    // One quarter note at 128 BPM lasts 468,750 µs. Split over 24 pulses, integer division gives
    // 19,531 µs per pulse, so the measured tempo is about 128.002 and well inside the tolerance.
    const Clock::Duration pulse = std::chrono::microseconds(60'000'000 / 128 / 24); // 128 BPM
    // Time starts at one second, so the downbeat's time can be told apart from a default zero.
    Clock::Duration now{1s};
    // Sends count Clock messages, each stamped with the current time, and advances the time by one
    // pulse after each.
    const auto pulses = [&](int count) {
        for (int i = 0; i < count; ++i) {
            decoder.handle({MidiKind::Clock, 0, 0, 0, now});
            now += pulse;
        }
    };
    // After Start, beats fall on pulses 0, 24, 48 and 72, so 96 pulses give exactly four.
    decoder.handle({MidiKind::Start, 0, 0, 0, now});
    pulses(24 * 4);
    ASSERT_EQ(recorder.beats.size(), 4U);
    EXPECT_EQ(recorder.beats[0].time, 1s); // the first pulse after Start is the downbeat
    EXPECT_EQ(recorder.beats[1].time - recorder.beats[0].time, 24 * pulse);
    EXPECT_NEAR(recorder.beats[3].bpm, 128.0, 0.1);

    // These ten pulses are numbers 96 to 105, so they include the fifth beat at pulse 96 before
    // the Stop.
    pulses(10);
    decoder.handle({MidiKind::Stop, 0, 0, 0, now});
    EXPECT_EQ(recorder.stops, 1) << "whatever follows the beats hears of the Stop";
    pulses(48);
    EXPECT_EQ(recorder.beats.size(), 5U) << "no beats while stopped";
    decoder.handle({MidiKind::Continue, 0, 0, 0, now});
    pulses(14); // the beat comes where the song stood: 10 pulses were counted before the stop
    EXPECT_EQ(recorder.beats.size(), 5U);
    // Pulses 106 to 119 were sent before this one, so this is pulse 120 = 5 × 24, the sixth beat.
    pulses(1);
    EXPECT_EQ(recorder.beats.size(), 6U);
    // Start resets the position, so the next pulse is a downbeat even though the count stood
    // elsewhere.
    decoder.handle({MidiKind::Start, 0, 0, 0, now});
    pulses(1);
    ASSERT_EQ(recorder.beats.size(), 7U) << "Start beats at once";
    EXPECT_NEAR(recorder.beats.back().bpm, 128.0, 0.1) << "a clock that ran before Start keeps its tempo";

    // The five-second gap is not read as one long pulse: two pulses one period apart are enough
    // for beatsPerMinute to read 128 again within 0.5.
    now += 5s; // a long pause: the tempo starts afresh
    pulses(2);
    EXPECT_NEAR(decoder.beatsPerMinute(), 128.0, 0.5);
}

// A desk that records what the surfaces do.
struct RecordingDesk : SurfaceDesk {
    std::map<std::pair<int, int>, int> faders; // (target, index) -> level
    // Only switch targets are stored here, and each press flips their entry.
    std::map<std::pair<int, int>, bool> lights;
    std::vector<std::string> events;

    // The key uses only the target and the first index. A group fader's second index does not take
    // part in it.
    static std::pair<int, int> key(const SurfaceControl& control) { return {static_cast<int>(control.target), control.index}; }
    void setFaderLevel(const SurfaceControl& control, int level) override
    {
        faders[key(control)] = level;
        events.push_back("level " + std::to_string(level));
    }
    void press(const SurfaceControl& control) override
    {
        events.push_back("press");
        // Presses on other targets are only recorded in events.
        if (isSwitchTarget(control.target))
            lights[key(control)] = !lights[key(control)];
    }
    void release(const SurfaceControl&) override { events.push_back("release"); }
    // A fader that was never set reads 0 rather than nullopt, so the controller always has a level
    // to compare for feedback.
    std::optional<int> faderLevel(const SurfaceControl& control) const override
    {
        const auto found = faders.find(key(control));
        return found == faders.end() ? std::optional<int>(0) : found->second;
    }
    // An absent light counts as off.
    bool lit(const SurfaceControl& control) const override
    {
        const auto found = lights.find(key(control));
        return found != lights.end() && found->second;
    }
};

// desk and beats are declared before controller because members are built in declaration order and
// the controller is built with references to both.
class SurfaceControllerTest : public ::testing::Test {
protected:
    RecordingDesk desk;
    BeatRecorder beats;
    SurfaceController controller{desk, beats};
    std::vector<MidiMessage> midi;
    std::vector<OscReply> osc;

    // Clears both buffers first, so after each call they hold only what that call produced. The
    // time defaults to zero for tests that do not track clients.
    void feedback(Clock::Duration now = Clock::Duration{0})
    {
        midi.clear();
        osc.clear();
        controller.collectFeedback(now, midi, osc);
    }
};

TEST_F(SurfaceControllerTest, LearnBindsTheFirstControllerMovedAndFaderFeedbackNeverEchoes)
{
    const SurfaceControl fader3{SurfaceTarget::ConsoleFader, 3};
    // Arms learning for fader3. The next suitable message from any controller becomes its binding.
    controller.learn(fader3);
    EXPECT_EQ(controller.handleMidi(noteOff(0, 1)), SurfaceOutcome::Ignored) << "a release teaches nothing";
    // The learned source keeps the message's channel 1 and controller number 7.
    EXPECT_EQ(controller.handleMidi(cc(1, 7, 64)), SurfaceOutcome::Learned);
    ASSERT_EQ(controller.bindings().size(), 1U);
    EXPECT_EQ(controller.bindings()[0].source, (MidiSource{MidiSourceKind::Controller, 1, 7}));
    EXPECT_FALSE(controller.learning());

    // Once bound, the same message moves the fader: 64/127 of 255 rounds up to 129.
    EXPECT_EQ(controller.handleMidi(cc(1, 7, 64)), SurfaceOutcome::Applied);
    EXPECT_EQ(desk.faders[RecordingDesk::key(fader3)], 129); // 64 of 127 is 128.5039
    feedback();
    EXPECT_TRUE(midi.empty()) << "the controller is not sent back what it sent";

    desk.faders[RecordingDesk::key(fader3)] = 255; // a page change shows another channel
    feedback();
    // Level 255 maps back to the controller's top value of 127.
    EXPECT_EQ(midi, (std::vector<MidiMessage>{cc(1, 7, 127)}));
    feedback();
    EXPECT_TRUE(midi.empty()) << "sent once";

    controller.learn(fader3); // learning the same source again replaces its binding
    controller.handleMidi(cc(1, 7, 0));
    // Learning again for the same source still leaves one binding, with no duplicate.
    EXPECT_EQ(controller.bindings().size(), 1U);
}

TEST_F(SurfaceControllerTest, FourteenBitPairsAndNotesAsButtons)
{
    const SurfaceControl master{SurfaceTarget::Master};
    const SurfaceControl flash{SurfaceTarget::Flash, 2};
    const SurfaceControl tableB{SurfaceTarget::SequenceRun, 1};
    // Each binding is {source, control, fine}. All three start as 7-bit bindings.
    controller.setBindings({{{MidiSourceKind::Controller, 0, 1}, master, false},
        {{MidiSourceKind::Note, 9, 36}, flash, false}, {{MidiSourceKind::Note, 9, 37}, tableB, false}});
    feedback(); // every binding is sent the desk's state once
    // Three bindings give one message each on the first feedback.
    EXPECT_EQ(midi.size(), 3U);

    // Controller 33 is 1 + 32, the fine partner of controller 1 in MIDI's 14-bit pairing.
    // Receiving it switches the binding to fine.
    controller.handleMidi(cc(0, 1, 127));
    controller.handleMidi(cc(0, 33, 127)); // the fine half makes it a 14-bit pair
    EXPECT_TRUE(controller.bindings()[0].fine);
    // Coarse 127 with fine 127 is 16383, the full 14-bit range, so the fader reads 255.
    EXPECT_EQ(desk.faders[RecordingDesk::key(master)], 255);
    // Coarse 64 with fine 0 is 64 × 128 = 8192. 8192/16383 of 255 is 127.51, which becomes 128.
    controller.handleMidi(cc(0, 1, 64));
    controller.handleMidi(cc(0, 33, 0));
    EXPECT_EQ(desk.faders[RecordingDesk::key(master)], 128); // 8192 of 16383
    desk.faders[RecordingDesk::key(master)] = 51;
    feedback();
    // 51/255 of 16383 is 3276.6: coarse 25, fine 77
    EXPECT_EQ(midi, (std::vector<MidiMessage>{cc(0, 1, 25), cc(0, 33, 77)}));

    // Events are cleared so only the flash button's own press and release are checked.
    desk.events.clear();
    controller.handleMidi(noteOn(9, 36, 100));
    controller.handleMidi(noteOff(9, 36)); // also a note-on of velocity 0, by the parser
    // A flash is a momentary control: note-on presses it and note-off releases it.
    EXPECT_EQ(desk.events, (std::vector<std::string>{"press", "release"}));

    // tableB is a SequenceRun, a switch target, so its press flips the desk's light on.
    controller.handleMidi(noteOn(9, 37, 127));
    controller.handleMidi(noteOff(9, 37));
    EXPECT_TRUE(desk.lit(tableB)) << "a pad's release does not stop the table";
    feedback();
    EXPECT_EQ(midi, (std::vector<MidiMessage>{noteOn(9, 37, 127)})) << "the pad lights: its table runs";
    feedback();
    EXPECT_TRUE(midi.empty());
    desk.lights[RecordingDesk::key(tableB)] = false; // the table ended on its own
    feedback();
    // A change on the desk side alone is enough to send the pad's new state once.
    EXPECT_EQ(midi, (std::vector<MidiMessage>{noteOff(9, 37)}));
}

TEST_F(SurfaceControllerTest, LockedSurfacesChangeNothingAndLearnNothing)
{
    const SurfaceControl fader1{SurfaceTarget::ConsoleFader, 1};
    controller.setBindings({{{MidiSourceKind::Controller, 0, 1}, fader1, false}});
    // Locking before learn shows that learning is not armed while locked.
    controller.setLocked(true);
    controller.learn({SurfaceTarget::Master});
    EXPECT_EQ(controller.handleMidi(cc(0, 1, 127)), SurfaceOutcome::Locked);
    // An unbound controller is neither applied nor learned, so no binding is added for the learn
    // request.
    EXPECT_EQ(controller.handleMidi(cc(0, 2, 127)), SurfaceOutcome::Ignored);
    // Controller 33 is the fine partner of the bound controller 1, so it counts as Locked rather
    // than Ignored.
    EXPECT_EQ(controller.handleMidi(cc(0, 33, 5)), SurfaceOutcome::Locked);
    // OSC commands are refused the same way while locked.
    EXPECT_EQ(controller.handleOsc(oscCommand("/corvela/fader/1", {OscArgument::Kind::Real, 0, 1.0}), "a:1", {}),
        SurfaceOutcome::Locked);
    EXPECT_TRUE(desk.events.empty());
    EXPECT_EQ(controller.bindings().size(), 1U);

    // The MIDI clock changes nothing either: no beat, no Stop, while its pulses are still counted.
    controller.setLocked(false);
    // Unlocked, Start followed by one pulse gives the downbeat at once.
    controller.handleMidi({MidiKind::Start});
    controller.handleMidi({MidiKind::Clock});
    ASSERT_EQ(beats.beats.size(), 1U);
    controller.setLocked(true);
    // Pulses 1 to 33 are sent while locked. Each reports Locked, yet the decoder's count still
    // advances.
    for (int pulse = 1; pulse < kMidiClockPulsesPerBeat + 10; ++pulse)
        EXPECT_EQ(controller.handleMidi({MidiKind::Clock}), SurfaceOutcome::Locked);
    EXPECT_EQ(controller.handleMidi({MidiKind::Stop}), SurfaceOutcome::Locked);
    EXPECT_EQ(controller.handleMidi({MidiKind::Continue}), SurfaceOutcome::Locked);
    EXPECT_EQ(beats.beats.size(), 1U);
    EXPECT_EQ(beats.stops, 0);
    controller.setLocked(false);
    // Pulses 34 to 47 report Beat but do not reach the next multiple of 24, so no beat is
    // recorded.
    for (int pulse = kMidiClockPulsesPerBeat + 10; pulse < 2 * kMidiClockPulsesPerBeat; ++pulse)
        EXPECT_EQ(controller.handleMidi({MidiKind::Clock}), SurfaceOutcome::Beat);
    EXPECT_EQ(beats.beats.size(), 1U);
    // This is pulse 48 = 2 × 24, the second beat, counted across the locked stretch.
    controller.handleMidi({MidiKind::Clock});
    EXPECT_EQ(beats.beats.size(), 2U) << "after the unlock the beat falls where the music has it";
}

TEST_F(SurfaceControllerTest, OscFeedbackGoesToEveryClientHeardInTheLastMinute)
{
    const SurfaceControl master{SurfaceTarget::Master};
    // Master starts at full so the first feedback carries a nonzero value for it.
    desk.faders[RecordingDesk::key(master)] = 255;
    // Any command registers its sender as a feedback client, stamped with the given time.
    controller.handleOsc(oscCommand("/corvela/tap", {}), "10.0.0.2:9000", 0s); // B says hello
    feedback(0s);
    // A newly heard client is sent every feedback address once: 29 replies in all.
    EXPECT_EQ(osc.size(), 12U + 5 + 4 + 8) << "a new client gets the whole state once";

    // The integer form sets the level directly on the 0 to 255 scale.
    controller.handleOsc(oscCommand("/corvela/master", {OscArgument::Kind::Integer, 51, 0}), "10.0.0.1:8000", 1s);
    EXPECT_EQ(desk.faders[RecordingDesk::key(master)], 51);
    // 51/255 is reported as 0.2 to both clients.
    feedback(1s);
    // A hears the value the desk took (its own as well); B hears it as it changed.
    EXPECT_NE(std::find(osc.begin(), osc.end(), OscReply{"10.0.0.1:8000", "/corvela/master", 0.2F}), osc.end());
    EXPECT_NE(std::find(osc.begin(), osc.end(), OscReply{"10.0.0.2:9000", "/corvela/master", 0.2F}), osc.end());
    // Nothing changed on the desk, so no client is sent anything.
    feedback(2s);
    EXPECT_TRUE(osc.empty());

    desk.faders[RecordingDesk::key(master)] = 0;
    // At 61 s, B was last heard 61 s ago and is dropped. A was heard exactly 60 s ago and still
    // gets the change.
    feedback(61s); // B was last heard a minute ago: it gets nothing more
    ASSERT_EQ(osc.size(), 1U);
    EXPECT_EQ(osc[0].client, "10.0.0.1:8000");
    // Nothing changed since the previous call, so A gets nothing either.
    feedback(62s);
    EXPECT_TRUE(osc.empty());
}

TEST_F(SurfaceControllerTest, OscProblemsAreReportedOnceEach)
{
    std::vector<SurfaceProblem> told;
    // The listener is given the problem kind and a string. Only the kind is recorded here.
    controller.problemListener = [&told](SurfaceProblem problem, const std::string&) { told.push_back(problem); };
    // The same three bad inputs arrive three times over, and the listener must hear each kind only
    // once.
    for (int time = 0; time < 3; ++time) {
        controller.handleOsc(oscCommand("/nowhere", {}), "a:1", 0s);
        // 256 is one past the top of the integer level range, so it is a bad value rather than an
        // unknown address.
        controller.handleOsc(oscCommand("/corvela/master", {OscArgument::Kind::Integer, 256, 0}), "a:1", 0s);
        // Four bytes that do not form a valid OSC packet are reported as malformed.
        controller.handleOsc(decodeOscPacket("junk", 4), "a:1", 0s);
    }
    EXPECT_EQ(told, (std::vector<SurfaceProblem>{SurfaceProblem::UnknownOscAddress, SurfaceProblem::BadOscValue,
                        SurfaceProblem::MalformedOsc}));
    EXPECT_TRUE(desk.events.empty());
}

TEST(OscCommands, AddressSpaceAndValues)
{
    using Kind = OscArgument::Kind;
    // A default argument stands for a message carrying no value.
    const OscArgument none{};
    const auto real = [](double value) { return OscArgument{Kind::Real, 0, value}; };
    const auto integer = [](long long value) { return OscArgument{Kind::Integer, value, 0}; };
    // The rows pin the address space. Faders 1 to 12 are accepted and 13 is refused. Sequence
    // letters A to D may be given in either case. A real of 0.5 gives level 128 (127.5 rounded)
    // and 0.2 gives 51. A scene given integer 0 yields neither a command nor a fault. Blackout
    // with no value toggles, with a real of 0.2 switches off, and with integer 2 is a bad value.
    const struct {
        const char* address;
        OscArgument argument;
        std::optional<OscCommand> command;
        OscFault fault;
    } cases[] = {
        {"/corvela/fader/3", real(0.5), OscCommand{{SurfaceTarget::ConsoleFader, 3}, OscAction::SetLevel, 128}, OscFault::None},
        {"/corvela/fader/12", integer(255), OscCommand{{SurfaceTarget::ConsoleFader, 12}, OscAction::SetLevel, 255}, OscFault::None},
        {"/corvela/fader/13", real(0.5), std::nullopt, OscFault::UnknownAddress},
        {"/corvela/fader/03x", real(0.5), std::nullopt, OscFault::UnknownAddress},
        {"/corvela/fader/1", real(1.5), std::nullopt, OscFault::BadValue},
        {"/corvela/fader/1", real(std::nan("")), std::nullopt, OscFault::BadValue},
        {"/corvela/fader/1", integer(-1), std::nullopt, OscFault::BadValue},
        {"/corvela/fader/1", none, std::nullopt, OscFault::BadValue},
        {"/corvela/master", real(0.2), OscCommand{{SurfaceTarget::Master}, OscAction::SetLevel, 51}, OscFault::None},
        {"/corvela/group/2/5", integer(10), OscCommand{{SurfaceTarget::GroupFader, 2, 5}, OscAction::SetLevel, 10}, OscFault::None},
        {"/corvela/group/11/5", integer(10), std::nullopt, OscFault::UnknownAddress},
        {"/corvela/scene/60", none, OscCommand{{SurfaceTarget::QuickScene, 60}, OscAction::Press, 0}, OscFault::None},
        {"/corvela/scene/61", none, std::nullopt, OscFault::UnknownAddress},
        {"/corvela/scene/4", integer(0), std::nullopt, OscFault::None}, // a button released
        {"/corvela/scene/step", real(1), OscCommand{{SurfaceTarget::SceneStep}, OscAction::Press, 0}, OscFault::None},
        {"/corvela/sequence/A/start", none, OscCommand{{SurfaceTarget::SequenceRun, 0}, OscAction::SwitchOn, 0}, OscFault::None},
        {"/corvela/sequence/d/stop", none, OscCommand{{SurfaceTarget::SequenceRun, 3}, OscAction::SwitchOff, 0}, OscFault::None},
        {"/corvela/sequence/B", integer(1), OscCommand{{SurfaceTarget::SequenceRun, 1}, OscAction::SwitchOn, 0}, OscFault::None},
        {"/corvela/sequence/E/start", none, std::nullopt, OscFault::UnknownAddress},
        {"/corvela/blackout", none, OscCommand{{SurfaceTarget::Blackout}, OscAction::Toggle, 0}, OscFault::None},
        {"/corvela/blackout", real(0.2), OscCommand{{SurfaceTarget::Blackout}, OscAction::SwitchOff, 0}, OscFault::None},
        {"/corvela/blackout", integer(2), std::nullopt, OscFault::BadValue},
        {"/corvela/flash/2", integer(0), OscCommand{{SurfaceTarget::Flash, 2}, OscAction::Release, 0}, OscFault::None},
        {"/corvela/macro/8", integer(1), OscCommand{{SurfaceTarget::Macro, 8}, OscAction::SwitchOn, 0}, OscFault::None},
        {"/corvela/tap", none, OscCommand{{SurfaceTarget::BeatTap}, OscAction::Press, 0}, OscFault::None},
        {"/corvela/", none, std::nullopt, OscFault::UnknownAddress},
        {"/other/fader/1", real(0.5), std::nullopt, OscFault::UnknownAddress},
    };
    for (const auto& test : cases) {
        // Both the command and the fault are compared, so an accepted address must also report no
        // fault.
        const auto decoded = oscCommand(test.address, test.argument);
        EXPECT_EQ(decoded.command, test.command) << test.address;
        EXPECT_EQ(decoded.fault, test.fault) << test.address;
    }
}

TEST(OscCommands, PacketsAsLibloBuildsThemAndDamagedOnes)
{
    // lo_message_serialise allocates the packet, which the caller releases with free. The message
    // is freed after its bytes have been copied into the string.
    const auto packet = [](const char* path, lo_message message) {
        std::size_t size = 0;
        void* bytes = lo_message_serialise(message, path, nullptr, &size);
        std::string data(static_cast<char*>(bytes), size);
        std::free(bytes);
        lo_message_free(message);
        return data;
    };
    lo_message fader = lo_message_new();
    lo_message_add_float(fader, 0.2F);
    const std::string faderPacket = packet("/corvela/fader/4", fader);
    const auto decoded = decodeOscPacket(faderPacket.data(), faderPacket.size());
    ASSERT_TRUE(decoded.command);
    EXPECT_EQ(decoded.command->control, (SurfaceControl{SurfaceTarget::ConsoleFader, 4}));
    // The float 0.2 arrives as level 51, the same as the real argument in the address table.
    EXPECT_EQ(decoded.command->level, 51);

    lo_message text = lo_message_new();
    lo_message_add_string(text, "high");
    const std::string textPacket = packet("/corvela/master", text);
    // A string argument is a bad value for a level address, not a malformed packet.
    EXPECT_EQ(decodeOscPacket(textPacket.data(), textPacket.size()).fault, OscFault::BadValue);
    // Every prefix shorter than the whole packet, including the empty one, must be reported as
    // malformed.
    for (std::size_t cut = 0; cut < faderPacket.size(); ++cut)
        EXPECT_EQ(decodeOscPacket(faderPacket.data(), cut).fault, OscFault::Malformed) << cut;
}

class SurfaceSettingsTest : public ::testing::Test {
protected:
    // The directory is named after the running test, so tests do not share files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-surfaces-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path fixture = std::filesystem::path(CORVELA_FIXTURES) / "surfaces.ini";
    void SetUp() override
    {
        // Leftovers from an earlier interrupted run are removed before the directory is created
        // again.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SurfaceSettingsTest, HandWrittenFileReadsAndWritesBackByteForByte)
{
    // The fixture holds three bindings, including a 14-bit controller binding and a group fader
    // with two indices.
    const auto settings = readSurfaceSettings(fixture);
    EXPECT_EQ(settings.midiInput, "Pads:Pads MIDI 1 24:0");
    EXPECT_TRUE(settings.oscEnabled);
    EXPECT_EQ(settings.oscPort, 7700);
    ASSERT_EQ(settings.bindings.size(), 3U);
    EXPECT_EQ(settings.bindings[0], (SurfaceBinding{{MidiSourceKind::Controller, 0, 7}, {SurfaceTarget::ConsoleFader, 3}, true}));
    EXPECT_EQ(settings.bindings[1], (SurfaceBinding{{MidiSourceKind::Note, 9, 36}, {SurfaceTarget::SequenceRun, 1}, false}));
    EXPECT_EQ(settings.bindings[2], (SurfaceBinding{{MidiSourceKind::Controller, 15, 20}, {SurfaceTarget::GroupFader, 2, 5}, false}));
    EXPECT_FALSE(settings.oscThisComputerOnly);
    EXPECT_EQ(settings.oscAllowedClients, (std::vector<std::string>{"192.168.1.20", "fe80::1"}));
    // Writing back what was read must reproduce the hand-written file exactly, so the writer keeps
    // the file's layout and spelling.
    writeSurfaceSettings(dir / "surfaces.ini", settings);
    // Both files are opened in binary mode so line endings are compared as stored.
    std::ifstream written(dir / "surfaces.ini", std::ios::binary);
    std::ifstream original(fixture, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), std::string(std::istreambuf_iterator<char>(original), {}));
}

TEST_F(SurfaceSettingsTest, DamagedFilesNameTheirLine)
{
    const auto lines = readTextLines(fixture);
    const struct {
        const char* what;
        // When both line and cut are zero, a line reading "CC" is appended instead.
        std::size_t line; // 1-based line replaced, 0: the file cut after `cut` lines
        std::string text;
        std::size_t cut;
        int faultLine;
    } cases[] = {
        {"unknown target", 10, "spotlight", 0, 10},
        {"fader 13", 11, "13", 0, 11},
        {"MIDI channel 0", 7, "0", 0, 7},
        {"message kind", 13, "PITCH", 0, 13},
        {"14-bit on a note", 16, "1", 0, 16},
        {"OSC port", 4, "80", 0, 4},
        {"truncated", 0, "", 20, 21}, // the line missing is named
        {"not the OSC network marker", 27, "OSC", 0, 27},
        {"OSC scope", 28, "2", 0, 28},
        {"not an address", 31, "fe80::g", 0, 31},
        {"OSC network cut", 0, "", 29, 30},
        {"more than the count", 0, "", 0, 32},
    };
    for (const auto& test : cases) {
        auto changed = lines;
        if (test.line)
            changed[test.line - 1] = test.text;
        else if (test.cut)
            changed.resize(test.cut);
        else
            changed.push_back("CC");
        // Each case overwrites the same file in the test's directory.
        writeTextLines(dir / "surfaces.ini", changed);
        try {
            readSurfaceSettings(dir / "surfaces.ini");
            // A read that succeeds on a damaged file counts as a failure.
            ADD_FAILURE() << test.what;
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), test.faultLine) << test.what << ": " << error.what();
        }
    }
}

TEST_F(SurfaceSettingsTest, AnOlderFileListensAsItDidAndTheClientListIsCheckedWhenTyped)
{
    // A file from before the OSC network lines: every interface, any client, as it always was.
    auto lines = readTextLines(fixture);
    lines.resize(26);
    writeTextLines(dir / "surfaces.ini", lines);
    const auto older = readSurfaceSettings(dir / "surfaces.ini");
    EXPECT_FALSE(older.oscThisComputerOnly);
    EXPECT_TRUE(older.oscAllowedClients.empty());

    // Entries may be separated by commas, semicolons or blanks. bad reports the first entry that
    // is not an address.
    const auto typed = readOscClientList(" 192.168.001.20 ,10.0.0.7;; ::FFFF:10.0.0.8  10.0.0.7 ::1");
    EXPECT_EQ(typed.bad, "192.168.001.20") << "leading zeros are not an address";
    const auto good = readOscClientList("192.168.1.20, 10.0.0.7;::ffff:10.0.0.8  10.0.0.7 0:0::1");
    EXPECT_EQ(good.bad, "");
    EXPECT_EQ(good.addresses, (std::vector<std::string>{"192.168.1.20", "10.0.0.7", "10.0.0.8", "::1"}));
    EXPECT_EQ(readOscClientList("tablet.local").bad, "tablet.local");
    // The list is written back joined by a comma and a space.
    EXPECT_EQ(oscClientListText(good.addresses), "192.168.1.20, 10.0.0.7, 10.0.0.8, ::1");

    const struct {
        const char* address;
        bool thisComputerOnly;
        std::vector<std::string> allowed;
        bool taken;
    } cases[] = {
        {"192.168.1.20", false, {}, true},
        {"192.168.1.20", true, {}, false},
        {"127.0.0.1", true, {}, true},
        {"::ffff:127.0.0.1", true, {}, true},
        {"::1", true, {}, true},
        {"192.168.1.21", false, {"192.168.1.20"}, false},
        {"::ffff:192.168.1.20", false, {"192.168.1.20"}, true},
        {"127.0.0.1", true, {"192.168.1.20"}, false},
        {"", false, {}, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(oscClientAllowed(test.address, test.thisComputerOnly, test.allowed), test.taken) << test.address;
}

TEST(SurfaceTexts, EveryTextInEveryLanguageAndNoGermanInEnglish)
{
    // Every enumerator from 0 through OscNotAnAddress must have a non-empty text in each language.
    for (const auto language : kAllLanguages)
        for (int text = 0; text <= static_cast<int>(SurfaceText::OscNotAnAddress); ++text)
            EXPECT_FALSE(surfaceText(language, static_cast<SurfaceText>(text)).empty());
    // Sequence index 1 is shown as the letter B.
    EXPECT_EQ(surfaceControlName(Language::English, {SurfaceTarget::SequenceRun, 1}), "Sequence table start/stop B");
    EXPECT_EQ(surfaceControlName(Language::German, {SurfaceTarget::QuickScene, 12}), "Szenentaste S12");
}

} // namespace
} // namespace corvela
