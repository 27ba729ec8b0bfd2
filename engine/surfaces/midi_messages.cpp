/*
 * Turns a MIDI byte stream into MidiMessage values, and turns messages back into bytes.
 * MidiStreamParser::feed keeps a running status and up to two data bytes across calls, so a
 * message split over several pieces comes out whole once its last data byte arrives. Real-time
 * bytes are taken out wherever they stand. midiBytes goes the other way for the kinds a surface
 * sends.
 */
#include "surfaces/midi_messages.h"

namespace corvela {

namespace {

// Data bytes a channel message of this status takes; 0 for those a surface does not use.
int dataLength(std::uint8_t status)
{
    // Only the high nibble matters here; the low one is the channel. Every status the parser keeps
    // (0x80 to 0xEF) falls into one of these cases, so data_ never takes a third byte.
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
        return 2;
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 0;
    }
}

} // namespace

void MidiStreamParser::reset()
{
    status_ = 0;
    have_ = 0;
    inSysEx_ = false;
}

void MidiStreamParser::feed(std::span<const std::uint8_t> bytes, Clock::Duration time, std::vector<MidiMessage>& out)
{
    for (const std::uint8_t byte : bytes) {
        if (byte >= 0xF8) { // real-time: may stand between the bytes of any message
            MidiMessage message{.time = time};
            switch (byte) {
            case 0xF8: message.kind = MidiKind::Clock; break;
            case 0xFA: message.kind = MidiKind::Start; break;
            case 0xFB: message.kind = MidiKind::Continue; break;
            case 0xFC: message.kind = MidiKind::Stop; break;
            default: continue;
            }
            out.push_back(message);
            continue;
        }
        // A status byte ends any message in progress. 0xF0 opens SysEx, whose data bytes are
        // dropped until the next status byte, such as its closing 0xF7.
        if (byte & 0x80) {
            inSysEx_ = byte == 0xF0;
            have_ = 0;
            // System common messages cancel the running status.
            status_ = byte < 0xF0 ? byte : 0;
            continue;
        }
        if (inSysEx_ || status_ == 0)
            continue;
        data_[have_++] = byte;
        if (have_ < dataLength(status_))
            continue;
        // Running status: status_ stays, so 90 3C 64 3E 64 gives two NoteOns, the second without a
        // status byte of its own.
        have_ = 0;
        const std::uint8_t kind = status_ & 0xF0;
        MidiMessage message{.channel = static_cast<std::uint8_t>(status_ & 0x0F), .number = data_[0], .value = data_[1], .time = time};
        // Program change, pressure and pitch bend are read so that their data bytes are used up,
        // but they produce no message.
        if (kind == 0x90)
            message.kind = data_[1] == 0 ? MidiKind::NoteOff : MidiKind::NoteOn;
        else if (kind == 0x80)
            message.kind = MidiKind::NoteOff;
        else if (kind == 0xB0)
            message.kind = MidiKind::Controller;
        else
            continue;
        if (message.kind == MidiKind::NoteOff)
            message.value = 0; // a release velocity means nothing here
        out.push_back(message);
    }
}

std::vector<std::uint8_t> midiBytes(const MidiMessage& message)
{
    const auto channel = static_cast<std::uint8_t>(message.channel & 0x0F);
    const auto number = static_cast<std::uint8_t>(message.number & 0x7F);
    const auto value = static_cast<std::uint8_t>(message.value & 0x7F);
    switch (message.kind) {
    case MidiKind::NoteOn: return {static_cast<std::uint8_t>(0x90 | channel), number, value};
    case MidiKind::NoteOff: return {static_cast<std::uint8_t>(0x90 | channel), number, 0};
    case MidiKind::Controller: return {static_cast<std::uint8_t>(0xB0 | channel), number, value};
    case MidiKind::Clock: return {0xF8};
    case MidiKind::Start: return {0xFA};
    case MidiKind::Continue: return {0xFB};
    case MidiKind::Stop: return {0xFC};
    }
    return {};
}

} // namespace corvela
