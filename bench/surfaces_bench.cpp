// What one control-surface message costs the desk's thread: MIDI bytes parsed and queued as the
// input thread does it, taken, matched to their binding and applied to the console's fader
// (the console model's own fader change), with the feedback decided afterwards; the same for an
// OSC packet decoded by liblo. A batch of 1,000 messages shows the rate a busy controller costs.

#include "app/clock.h"
#include "console/console_model.h"
#include "surfaces/midi_ports.h"
#include "surfaces/osc_commands.h"
#include "surfaces/surface_controller.h"

#include <benchmark/benchmark.h>
#include <lo/lo.h>

#include <cstdlib>

namespace {

using namespace corvela;

// The desk's side as the program has it for the console: the fader position moved.
struct ConsoleDesk : SurfaceDesk {
    Desk desk;
    ConsoleModel console{desk};
    void setFaderLevel(const SurfaceControl& control, int level) override
    {
        if (control.target == SurfaceTarget::Master) {
            console.masterMoved(255 - level);
            return;
        }
        if (const int channel = console.channelOfFader(control.index))
            console.faderMoved(control.index, std::abs(desk.faderReference[channel] - level));
    }
    void press(const SurfaceControl&) override {}
    void release(const SurfaceControl&) override {}
    std::optional<int> faderLevel(const SurfaceControl& control) const override
    {
        if (control.target == SurfaceTarget::Master)
            return desk.master();
        if (const int channel = console.channelOfFader(control.index))
            return desk.level[channel];
        return std::nullopt;
    }
    bool lit(const SurfaceControl&) const override { return false; }
};

struct NoBeats : BeatListener {
    void beat(const BeatEvent&) override {}
};

// Twelve faders and the master on controllers 1-13, twenty pads on notes.
std::vector<SurfaceBinding> bindings()
{
    std::vector<SurfaceBinding> made;
    for (int fader = 1; fader <= 12; ++fader)
        made.push_back({{MidiSourceKind::Controller, 0, static_cast<std::uint8_t>(fader)}, {SurfaceTarget::ConsoleFader, fader}, false});
    made.push_back({{MidiSourceKind::Controller, 0, 13}, {SurfaceTarget::Master}, false});
    for (int pad = 0; pad < 20; ++pad)
        made.push_back({{MidiSourceKind::Note, 9, static_cast<std::uint8_t>(36 + pad)}, {SurfaceTarget::Blackout}, false});
    return made;
}

void MidiControllerMessage(benchmark::State& state)
{
    ConsoleDesk desk;
    desk.console.choosePage(1);
    NoBeats beats;
    SurfaceController controller(desk, beats);
    controller.setBindings(bindings());
    MidiPorts ports; // no port opened: only the queue is used
    const auto batch = static_cast<int>(state.range(0));
    std::vector<MidiMessage> taken;
    std::vector<MidiMessage> midi;
    std::vector<OscReply> osc;
    unsigned char value = 0;
    for (auto _ : state) {
        for (int message = 0; message < batch; ++message) {
            const unsigned char bytes[] = {0xB0, static_cast<unsigned char>(1 + message % 12), value};
            value = static_cast<unsigned char>((value + 1) & 0x7F);
            ports.receive(bytes, sizeof bytes);
        }
        taken.clear();
        ports.takeMessages(taken);
        for (const auto& message : taken)
            controller.handleMidi(message);
        midi.clear();
        controller.collectFeedback(Clock::Duration{0}, midi, osc);
        benchmark::DoNotOptimize(desk.desk.level);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(MidiControllerMessage)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

void OscFaderPacket(benchmark::State& state)
{
    ConsoleDesk desk;
    desk.console.choosePage(1);
    NoBeats beats;
    SurfaceController controller(desk, beats);
    lo_message message = lo_message_new();
    lo_message_add_float(message, 0.5F);
    std::size_t size = 0;
    void* bytes = lo_message_serialise(message, "/corvela/fader/3", nullptr, &size);
    lo_message_free(message);
    std::vector<MidiMessage> midi;
    std::vector<OscReply> osc;
    Clock::Duration now{0};
    for (auto _ : state) {
        const auto decoded = decodeOscPacket(bytes, size);
        controller.handleOsc(decoded, "127.0.0.1:9000", now);
        osc.clear();
        controller.collectFeedback(now, midi, osc);
        now += std::chrono::milliseconds(1);
        benchmark::DoNotOptimize(desk.desk.level);
    }
    std::free(bytes);
}
BENCHMARK(OscFaderPacket)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
