/*
 * Decodes MIDI real-time messages into beats. Start, Continue and Stop set the running state. Each
 * Clock pulse has its time stored in a ring buffer, from which the tempo is averaged. While
 * running, every kMidiClockPulsesPerBeat-th pulse is passed to the listener as a beat; the first
 * pulse after Start is one of them.
 */
#include "surfaces/midi_clock.h"

namespace corvela {

namespace {
// A pause this long between pulses means the clock stopped: its tempo starts afresh.
constexpr Clock::Duration kLongestPulseGap = std::chrono::seconds(1);
} // namespace

double MidiClockDecoder::beatsPerMinute() const
{
    // At least two pulse times are needed to measure a span.
    if (timed_ < 2)
        return 0;
    const int size = static_cast<int>(times_.size());
    const auto newest = times_[static_cast<std::size_t>((next_ + size - 1) % size)];
    // The oldest timed pulse lies timed_ − 1 slots behind the newest in the ring.
    const auto oldest = times_[static_cast<std::size_t>((next_ + size - timed_) % size)];
    const double microseconds = static_cast<double>((newest - oldest).count());
    if (microseconds <= 0)
        return 0;
    // There are timed_ − 1 intervals between the timed pulses: 11 pulses over 0.25 s are 10
    // intervals, or 2400 pulses per minute, before dividing by pulses per beat.
    const double pulsesPerMinute = (timed_ - 1) * 60e6 / microseconds;
    return pulsesPerMinute / kMidiClockPulsesPerBeat;
}

void MidiClockDecoder::handle(const MidiMessage& message)
{
    switch (message.kind) {
    case MidiKind::Start:
        running_ = true;
        pulse_ = 0; // the first pulse after Start is the downbeat
        return;
    // Continue keeps the pulse count, so beats stay in phase with where the clock stopped.
    case MidiKind::Continue:
        running_ = true;
        return;
    case MidiKind::Stop:
        running_ = false;
        listener_.stopped();
        return;
    case MidiKind::Clock:
        break;
    default:
        return;
    }
    const int size = static_cast<int>(times_.size());
    if (timed_ > 0) {
        const auto previous = times_[static_cast<std::size_t>((next_ + size - 1) % size)];
        // A gap over a second, or a time running backwards, restarts the timing, so an old tempo
        // does not blend with the new one.
        if (message.time - previous > kLongestPulseGap || message.time < previous)
            timed_ = 0;
    }
    times_[static_cast<std::size_t>(next_)] = message.time;
    next_ = (next_ + 1) % size;
    if (timed_ < size)
        ++timed_;
    // Pulses are timed even while stopped, so the tempo is already known when Start arrives.
    if (!running_)
        return;
    const bool onBeat = pulse_ == 0;
    pulse_ = (pulse_ + 1) % kMidiClockPulsesPerBeat;
    if (onBeat)
        listener_.beat({message.time, beatsPerMinute(), BeatSource::Midi});
}

} // namespace corvela
