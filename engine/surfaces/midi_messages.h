#pragma once
// MIDI bytes as a controller sends them, turned into the few kinds of message a control surface
// uses. Running status, SysEx and real-time bytes between data bytes are understood; anything
// else is skipped, never trusted.

#include "app/clock.h"

#include <cstdint>
#include <span>
#include <vector>

namespace corvela {

enum class MidiKind : std::uint8_t {
    NoteOn,  // velocity 1..127
    NoteOff, // also note-on with velocity 0
    Controller,
    Clock,
    Start,
    Continue,
    Stop,
};

struct MidiMessage {
    MidiKind kind = MidiKind::Controller;
    std::uint8_t channel = 0; // 0..15
    std::uint8_t number = 0;  // note or controller number
    std::uint8_t value = 0;   // velocity or controller value
    Clock::Duration time{0};  // when it arrived
    bool operator==(const MidiMessage&) const = default;
};

// Reads a byte stream in any pieces; keeps the running status across pieces.
class MidiStreamParser {
public:
    // Appends the complete messages of these bytes to `out`.
    void feed(std::span<const std::uint8_t> bytes, Clock::Duration time, std::vector<MidiMessage>& out);
    void reset();

private:
    std::uint8_t status_ = 0; // running status; 0: none
    std::uint8_t data_[2]{};
    int have_ = 0;
    bool inSysEx_ = false;
};

// The bytes of one outgoing message (notes, controllers); velocity 0 note-on for a note switched off.
std::vector<std::uint8_t> midiBytes(const MidiMessage& message);

} // namespace corvela
