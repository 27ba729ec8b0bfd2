/*
 * Turns incoming MIDI and decoded OSC into SurfaceDesk calls and gathers the messages that bring
 * surfaces back in line with the desk. handleMidi finds bindings through bySource_, an index from
 * MIDI source to binding positions that is rebuilt whenever the bindings change. shown_ runs
 * parallel to bindings_ and holds the value each controller is taken to show; collectFeedback
 * compares it with the desk and sends only changes. OSC clients are remembered by "host:port" from
 * their last message and get feedback for a fixed set of controls until kOscClientLifetime passes
 * without hearing from them. Locking stops desk changes but not feedback.
 */
#include "surfaces/surface_controller.h"

#include <cmath>

namespace corvela {

namespace {

// Computes value*to/from rounded to nearest: 64 of 127 on the 255 scale is 128.504, so 129.
int scaled(int value, int from, int to)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(value) * to / from));
}

constexpr int kSevenBit = 127;
// Highest value of a 14-bit controller pair, coarse*128 + fine.
constexpr int kFourteenBit = 16383;
// Desk levels run 0..255, as SurfaceDesk::setFaderLevel takes them.
constexpr int kDeskLevel = 255;

} // namespace

// lockedBeats_ keeps a reference to locked_, and clock_ is built from lockedBeats_; the member
// order in the class makes each exist before the next uses it. The OSC feedback set is 12 console
// faders, five single controls, 4 sequence tables and 8 macros, 29 controls in all.
SurfaceController::SurfaceController(SurfaceDesk& desk, BeatListener& beats)
    : desk_(desk), lockedBeats_(beats, locked_), clock_(lockedBeats_)
{
    for (int fader = 1; fader <= 12; ++fader)
        oscFeedbackControls_.push_back({SurfaceTarget::ConsoleFader, fader});
    for (const auto target : {SurfaceTarget::Master, SurfaceTarget::Blackout, SurfaceTarget::MenuBlackout,
             SurfaceTarget::StartFreeze, SurfaceTarget::AutomaticMode})
        oscFeedbackControls_.push_back({target});
    for (int table = 0; table < 4; ++table)
        oscFeedbackControls_.push_back({SurfaceTarget::SequenceRun, table});
    for (int macro = 1; macro <= 8; ++macro)
        oscFeedbackControls_.push_back({SurfaceTarget::Macro, macro});
}

void SurfaceController::setBindings(std::vector<SurfaceBinding> bindings)
{
    bindings_ = std::move(bindings);
    // Clearing shown_ makes every binding go out on the next collectFeedback.
    shown_.assign(bindings_.size(), std::nullopt);
    rebuildIndex();
}

void SurfaceController::removeBinding(std::size_t index)
{
    if (index >= bindings_.size())
        return;
    bindings_.erase(bindings_.begin() + static_cast<std::ptrdiff_t>(index));
    // Erased at the same position so shown_ stays parallel to bindings_.
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(index));
    rebuildIndex();
}

void SurfaceController::rebuildIndex()
{
    for (auto& slot : bySource_)
        slot.clear();
    // Positions are stored as uint16_t, and the masks keep channel and number inside the slot's
    // ranges.
    for (std::size_t index = 0; index < bindings_.size(); ++index) {
        const auto& source = bindings_[index].source;
        bySource_[sourceSlot(source.kind, source.channel & 0x0F, source.number & 0x7F)].push_back(
            static_cast<std::uint16_t>(index));
    }
}

void SurfaceController::resendMidi()
{
    shown_.assign(bindings_.size(), std::nullopt);
}

void SurfaceController::report(SurfaceProblem problem, const std::string& detail)
{
    // One bit per problem kind. reported_ is never cleared here, so each kind is told once for as
    // long as this controller lives.
    const std::uint32_t bit = 1U << static_cast<unsigned>(problem);
    if (reported_ & bit)
        return;
    reported_ |= bit;
    if (problemListener)
        problemListener(problem, detail);
}

std::optional<int> SurfaceController::deskValue(const SurfaceControl& control) const
{
    // A missing fader gives nothing, so no feedback goes out for it; a button always gives 0 or 1.
    if (isFaderTarget(control.target))
        return desk_.faderLevel(control);
    return desk_.lit(control) ? 1 : 0;
}

void SurfaceController::switchTo(const SurfaceControl& control, bool on)
{
    // press changes a switch over, so it is called only when the light differs from what is
    // wanted; a second SwitchOn therefore does nothing.
    if (desk_.lit(control) != on)
        desk_.press(control);
}

SurfaceOutcome SurfaceController::handleMidi(const MidiMessage& message)
{
    switch (message.kind) {
    case MidiKind::Clock:
    case MidiKind::Start:
    case MidiKind::Continue:
    case MidiKind::Stop:
        // Clock messages reach the decoder even while locked, so its pulse count stays right;
        // LockedBeats keeps the beats from going out.
        clock_.handle(message);
        return locked_ ? SurfaceOutcome::Locked : SurfaceOutcome::Beat;
    default:
        break;
    }
    // Masking keeps the values within the table sizes below, whatever the message carries.
    const int channel = message.channel & 0x0F;
    const int number = message.number & 0x7F;
    const int value = message.value & 0x7F;
    const bool controller = message.kind == MidiKind::Controller;
    const auto kind = controller ? MidiSourceKind::Controller : MidiSourceKind::Note;

    // The fine half of a 14-bit pair: controller 32-63 beside a bound one of 0-31.
    if (controller && number >= 32 && number < 64) {
        // Looks up the coarse partner: controller 39 finds the bindings of controller 7 on the
        // same channel.
        const auto& pairs = bySource_[sourceSlot(kind, channel, number - 32)];
        if (!pairs.empty()) {
            if (locked_)
                return SurfaceOutcome::Locked;
            // Example: coarse 64 and fine 0 give 8192, and 8192*255/16383 = 127.5, which rounds to
            // 128.
            const int coarse = coarse_[static_cast<std::size_t>(channel * 32 + number - 32)];
            for (const auto index : pairs) {
                auto& binding = bindings_[index];
                if (!isFaderTarget(binding.control.target))
                    continue;
                // A fine half arriving marks the binding fine, so later coarse-only messages and
                // feedback use the 14-bit scale. Buttons bound to the coarse controller ignore the
                // fine half.
                binding.fine = true;
                desk_.setFaderLevel(binding.control, scaled(coarse * 128 + value, kFourteenBit, kDeskLevel));
                // shown_ takes the desk's own value so the feedback pass does not echo the move
                // back.
                shown_[index] = deskValue(binding.control);
            }
            return SurfaceOutcome::Applied;
        }
    }
    // Stored before learning and lookup so a later fine half can combine with it.
    if (controller && number < 32)
        coarse_[static_cast<std::size_t>(channel * 32 + number)] = static_cast<std::uint8_t>(value);

    // A note off does not learn. A fine half whose coarse controller is already bound was consumed
    // above and is never learned.
    if (learning_ && !locked_ && (message.kind == MidiKind::NoteOn || controller)) {
        const MidiSource source{kind, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number)};
        std::vector<SurfaceBinding> kept;
        for (const auto& binding : bindings_)
            if (binding.source != source)
                kept.push_back(binding);
        // Any binding of the same source is replaced, and the new one starts coarse-only.
        kept.push_back({source, *learning_, false});
        learning_.reset();
        // setBindings clears shown_, so every binding is sent again after a learn.
        setBindings(std::move(kept));
        return SurfaceOutcome::Learned;
    }
    const auto& found = bySource_[sourceSlot(kind, channel, number)];
    if (found.empty())
        return SurfaceOutcome::Ignored;
    // An unbound message while locked is still Ignored, not Locked.
    if (locked_)
        return SurfaceOutcome::Locked;
    // A binding's action may change the bindings (never today), so the indexes are copied.
    const std::vector<std::uint16_t> indexes(found.begin(), found.end());
    for (const auto index : indexes) {
        const auto& binding = bindings_[index];
        const auto& control = binding.control;
        if (isFaderTarget(control.target)) {
            const int raw = message.kind == MidiKind::NoteOff ? 0 : value;
            // A coarse-only message on a fine binding uses the 14-bit scale with a zero fine part:
            // 127 gives 16256*255/16383, about 253.
            const int level = binding.fine ? scaled(raw * 128, kFourteenBit, kDeskLevel) : scaled(raw, kSevenBit, kDeskLevel);
            desk_.setFaderLevel(control, level);
        } else {
            // Controller values 64..127 press. Below 64, only a flash button is released; other
            // buttons get no release.
            const bool pressed = message.kind == MidiKind::NoteOn || (controller && value >= 64);
            if (pressed)
                desk_.press(control);
            else if (control.target == SurfaceTarget::Flash)
                desk_.release(control);
        }
        // A fader shows what it sent; a pad's light shows what its press switched, so it is sent.
        if (isFaderTarget(control.target))
            shown_[index] = deskValue(control);
    }
    return SurfaceOutcome::Applied;
}

SurfaceOutcome SurfaceController::handleOsc(const OscDecoded& decoded, const std::string& client, Clock::Duration now)
{
    // The client is registered, or its time refreshed, before any check, so even a faulty message
    // keeps it receiving feedback.
    auto& known = oscClients_[client];
    known.lastHeard = now;
    switch (decoded.fault) {
    case OscFault::None: break;
    case OscFault::Malformed: report(SurfaceProblem::MalformedOsc, client); return SurfaceOutcome::Ignored;
    case OscFault::UnknownAddress: report(SurfaceProblem::UnknownOscAddress, decoded.address); return SurfaceOutcome::Ignored;
    case OscFault::BadValue: report(SurfaceProblem::BadOscValue, decoded.address); return SurfaceOutcome::Ignored;
    }
    if (!decoded.command)
        return SurfaceOutcome::Ignored; // a button released: nothing to do
    if (locked_)
        return SurfaceOutcome::Locked;
    const auto& command = *decoded.command;
    const auto& control = command.control;
    switch (command.action) {
    case OscAction::SetLevel:
        if (!isFaderTarget(control.target))
            return SurfaceOutcome::Ignored;
        desk_.setFaderLevel(control, command.level);
        break;
    case OscAction::Press: desk_.press(control); break;
    case OscAction::Release: desk_.release(control); break;
    case OscAction::SwitchOn: switchTo(control, true); break;
    case OscAction::SwitchOff: switchTo(control, false); break;
    case OscAction::Toggle: desk_.press(control); break;
    }
    // The sender hears back the value the desk took, as every other client does: OSC clients
    // show what they receive and send nothing back, so no loop can start.
    return SurfaceOutcome::Applied;
}

void SurfaceController::collectFeedback(Clock::Duration now, std::vector<MidiMessage>& midi, std::vector<OscReply>& osc)
{
    // A binding whose desk value equals shown_ is skipped. A missing control is skipped too and
    // keeps its last shown value.
    for (std::size_t index = 0; index < bindings_.size(); ++index) {
        const auto& binding = bindings_[index];
        const auto value = deskValue(binding.control);
        if (!value || shown_[index] == value)
            continue;
        shown_[index] = value;
        const auto channel = binding.source.channel;
        const auto number = binding.source.number;
        if (binding.source.kind == MidiSourceKind::Controller) {
            if (!isFaderTarget(binding.control.target)) {
                // A button's light goes out as controller value 127 or 0.
                midi.push_back({MidiKind::Controller, channel, number, static_cast<std::uint8_t>(*value ? 127 : 0)});
            } else if (binding.fine) {
                // Example: level 128 gives 8224, sent as coarse 64 and then fine 32 on controller
                // number + 32.
                const int fine = scaled(*value, kDeskLevel, kFourteenBit);
                midi.push_back({MidiKind::Controller, channel, number, static_cast<std::uint8_t>(fine >> 7)});
                midi.push_back({MidiKind::Controller, channel, static_cast<std::uint8_t>(number + 32),
                    static_cast<std::uint8_t>(fine & 0x7F)});
            } else {
                midi.push_back({MidiKind::Controller, channel, number,
                    static_cast<std::uint8_t>(scaled(*value, kDeskLevel, kSevenBit))});
            }
        } else {
            // Notes carry the value as velocity, and velocity 0 goes out as a note off.
            const int velocity = isFaderTarget(binding.control.target) ? scaled(*value, kDeskLevel, kSevenBit)
                                                                       : (*value ? 127 : 0);
            midi.push_back({velocity ? MidiKind::NoteOn : MidiKind::NoteOff, channel, number,
                static_cast<std::uint8_t>(velocity)});
        }
    }

    // Clients not heard from for more than 60 seconds are dropped; with none left, the OSC pass is
    // skipped.
    std::erase_if(oscClients_, [now](const auto& entry) { return now - entry.second.lastHeard > kOscClientLifetime; });
    if (oscClients_.empty())
        return;
    for (const auto& control : oscFeedbackControls_) {
        const auto value = deskValue(control);
        if (!value)
            continue;
        const std::string address = oscFeedbackAddress(control);
        for (auto& [client, state] : oscClients_) {
            // Each client has its own shown map, so a new client, whose map is empty, is sent
            // every control once.
            const auto shown = state.shown.find(address);
            if (shown != state.shown.end() && shown->second == *value)
                continue;
            state.shown[address] = *value;
            // Faders go out as 0..1, so level 128 is about 0.502; buttons go out as 0 or 1.
            const float sent = isFaderTarget(control.target) ? static_cast<float>(*value) / kDeskLevel
                                                             : static_cast<float>(*value);
            osc.push_back({client, address, sent});
        }
    }
}

} // namespace corvela
