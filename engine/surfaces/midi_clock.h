#pragma once
// MIDI clock in: 24 pulses a quarter note, Start, Stop and Continue, turned into beats with a
// tempo. Whatever steps the desk on a beat listens through BeatListener.

#include "app/clock.h"
#include "sound/beat_clock.h"
#include "surfaces/midi_messages.h"

#include <array>

namespace corvela {

class BeatListener {
public:
    virtual ~BeatListener() = default;
    // A beat of the clock (source Midi); its tempo is 0 while fewer than two pulses were timed.
    virtual void beat(const BeatEvent& event) = 0;
    // A Stop: no beats until a Start or Continue.
    virtual void stopped() {}
};

inline constexpr int kMidiClockPulsesPerBeat = 24;

class MidiClockDecoder {
public:
    explicit MidiClockDecoder(BeatListener& listener) : listener_(listener) {}

    // Takes clock, Start, Stop and Continue; ignores every other message.
    void handle(const MidiMessage& message);
    // Clock that comes without any Start (as some software sends it) beats too; after a Stop only
    // a Start or Continue brings the beats back. A clock that ran before Start keeps its tempo.
    bool running() const { return running_; }
    double beatsPerMinute() const;

private:
    BeatListener& listener_;
    bool running_ = true;
    int pulse_ = 0; // pulses since the last beat
    // The times of the latest pulses, a ring; `timed_` of them are valid.
    std::array<Clock::Duration, kMidiClockPulsesPerBeat + 1> times_{};
    int next_ = 0;
    int timed_ = 0;
};

} // namespace corvela
