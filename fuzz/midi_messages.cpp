// MIDI bytes from a controller: parsed whole and in two pieces (which must give the same
// messages), then handled by the control surfaces with a binding on every kind of control.

#include "surface_fuzz_support.h"
#include "surfaces/midi_messages.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // With no bytes, data[0] could not be read and the modulo below would divide by zero.
    if (size == 0)
        return 0;
    // The cut lies in 0..size-1. With data[0] = 200 and size 7 it is 4, so the second parser gets
    // bytes 0..3 first and 4..6 afterwards.
    const std::size_t split = data[0] % size;
    std::vector<MidiMessage> whole;
    std::vector<MidiMessage> pieces;
    MidiStreamParser one;
    one.feed({data, size}, Clock::Duration{0}, whole);
    MidiStreamParser two;
    two.feed({data, split}, Clock::Duration{0}, pieces);
    two.feed({data + split, size - split}, Clock::Duration{0}, pieces);
    require(whole == pieces, "the messages depend on how the bytes were cut");

    QuietDesk desk;
    NoBeats beats;
    SurfaceController controller(desk, beats);
    std::vector<SurfaceBinding> bindings;
    // Each target gets two bindings, both numbered by the target's index: a controller on channel
    // 0 aimed at the low ends of its range and a note on channel 9 aimed at the high ends.
    for (std::size_t target = 0; target < kSurfaceTargetCount; ++target) {
        const auto range = controlRange(static_cast<SurfaceTarget>(target));
        const auto number = static_cast<std::uint8_t>(target);
        bindings.push_back({{MidiSourceKind::Controller, 0, number}, {static_cast<SurfaceTarget>(target), range.indexMin, range.subMin}, false});
        bindings.push_back({{MidiSourceKind::Note, 9, number}, {static_cast<SurfaceTarget>(target), range.indexMax, range.subMax}, false});
    }
    controller.setBindings(bindings);
    Clock::Duration now{0};
    std::vector<MidiMessage> midi;
    std::vector<OscReply> osc;
    // Each message is a copy stamped with the running time, and its value in milliseconds is added
    // to that time before the next message.
    for (auto message : whole) {
        message.time = now;
        now += std::chrono::milliseconds(message.value);
        if (message.number == 127)
            controller.learn({SurfaceTarget::Master});
        // The lock follows each message: it is on for number 126 and off for any other number.
        controller.setLocked(message.number == 126);
        controller.handleMidi(message);
        controller.collectFeedback(now, midi, osc);
    }
    // The feedback gathered over all messages must fit MIDI's 7-bit numbers and values and its 16
    // channels.
    for (const auto& sent : midi)
        require(sent.number < 128 && sent.value < 128 && sent.channel < 16, "feedback outside MIDI's ranges");
    return 0;
}
