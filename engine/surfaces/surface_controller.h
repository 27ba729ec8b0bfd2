#pragma once
// The control surfaces' logic: MIDI and OSC messages to desk actions through the bindings,
// MIDI learn, the MIDI clock, and the feedback that keeps motor faders, pad lights and OSC
// clients true without sending a controller back what it just sent.

#include "app/clock.h"
#include "surfaces/midi_clock.h"
#include "surfaces/midi_messages.h"
#include "surfaces/osc_commands.h"
#include "surfaces/surface_bindings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

// What the desk offers a surface; the program implements it over its windows.
class SurfaceDesk {
public:
    virtual ~SurfaceDesk() = default;
    virtual void setFaderLevel(const SurfaceControl& control, int level) = 0; // 0..255
    virtual void press(const SurfaceControl& control) = 0;
    virtual void release(const SurfaceControl& control) = 0;
    // A fader's level, nothing when the control does not exist now (no such device, ...).
    virtual std::optional<int> faderLevel(const SurfaceControl& control) const = 0;
    // Whether a button's light is on.
    virtual bool lit(const SurfaceControl& control) const = 0;
};

// Buttons that switch something on and off (a press changes over).
constexpr bool isSwitchTarget(SurfaceTarget target)
{
    return target == SurfaceTarget::Blackout || target == SurfaceTarget::MenuBlackout ||
        target == SurfaceTarget::StartFreeze || target == SurfaceTarget::SequenceRun ||
        target == SurfaceTarget::AutomaticMode || target == SurfaceTarget::Macro;
}

enum class SurfaceOutcome : std::uint8_t { Ignored, Applied, Learned, Locked, Beat };

enum class SurfaceProblem : std::uint8_t { MalformedOsc, UnknownOscAddress, BadOscValue };

struct OscReply {
    std::string client; // "host:port"
    std::string address;
    float value = 0; // faders 0..1, switches 0 or 1
    bool operator==(const OscReply&) const = default;
};

inline constexpr Clock::Duration kOscClientLifetime = std::chrono::seconds(60);

class SurfaceController {
public:
    SurfaceController(SurfaceDesk& desk, BeatListener& beats);

    const std::vector<SurfaceBinding>& bindings() const { return bindings_; }
    void setBindings(std::vector<SurfaceBinding> bindings);
    void removeBinding(std::size_t index);

    // While locked, neither MIDI nor OSC changes anything, the MIDI clock included: it keeps
    // counting its pulses, so its beats fall right again after the unlock, but tells no one.
    void setLocked(bool locked) { locked_ = locked; }
    bool locked() const { return locked_; }

    // The next controller moved or pad pressed is bound to this control.
    void learn(const SurfaceControl& control) { learning_ = control; }
    void cancelLearn() { learning_.reset(); }
    std::optional<SurfaceControl> learning() const { return learning_; }

    SurfaceOutcome handleMidi(const MidiMessage& message);
    // A command from an OSC client ("host:port"), received at `now`.
    SurfaceOutcome handleOsc(const OscDecoded& decoded, const std::string& client, Clock::Duration now);

    // What to send so every bound controller and OSC client shows the desk as it is now.
    void collectFeedback(Clock::Duration now, std::vector<MidiMessage>& midi, std::vector<OscReply>& osc);
    // A new MIDI output: every bound control is sent once more.
    void resendMidi();

    // Problems are told once each, when they first occur.
    std::function<void(SurfaceProblem, const std::string& detail)> problemListener;

    const MidiClockDecoder& midiClock() const { return clock_; }

private:
    // The desk value a binding's control shows: a level 0..255, or 0/1 for a button.
    std::optional<int> deskValue(const SurfaceControl& control) const;
    void apply(const SurfaceControl& control, bool pressed, std::optional<int> level);
    void switchTo(const SurfaceControl& control, bool on);
    void report(SurfaceProblem problem, const std::string& detail);
    void rebuildIndex();
    static std::size_t sourceSlot(MidiSourceKind kind, int channel, int number)
    {
        return (static_cast<std::size_t>(kind) * 16 + static_cast<std::size_t>(channel)) * 128 +
            static_cast<std::size_t>(number);
    }

    // Passes the clock's beats on unless the surfaces are locked.
    class LockedBeats final : public BeatListener {
    public:
        LockedBeats(BeatListener& beats, const bool& locked) : beats_(beats), locked_(locked) {}
        void beat(const BeatEvent& event) override
        {
            if (!locked_)
                beats_.beat(event);
        }
        void stopped() override
        {
            if (!locked_)
                beats_.stopped();
        }

    private:
        BeatListener& beats_;
        const bool& locked_;
    };

    SurfaceDesk& desk_;
    bool locked_ = false;
    LockedBeats lockedBeats_;
    MidiClockDecoder clock_;
    std::vector<SurfaceBinding> bindings_;
    std::vector<std::optional<int>> shown_; // per binding: the desk value the controller shows
    // Bindings by source, so a message finds its bindings at once.
    std::array<std::vector<std::uint16_t>, 2 * 16 * 128> bySource_;
    std::array<std::uint8_t, 16 * 32> coarse_{}; // latest coarse value of controllers 0..31
    std::optional<SurfaceControl> learning_;
    std::uint32_t reported_ = 0;

    struct OscClient {
        Clock::Duration lastHeard{0};
        std::map<std::string, int> shown; // address -> desk value it shows
    };
    std::map<std::string, OscClient> oscClients_;
    std::vector<SurfaceControl> oscFeedbackControls_;
};

} // namespace corvela
