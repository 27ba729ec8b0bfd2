#pragma once
// The crossfade engine: moves every member channel of a target scene from its present level to
// the scene's stored level within the scene's fade time. Its step is sized so that the channel
// with the largest change moves one level per timer interval; when ticks arrive late the steps
// grow, and the fade ends once the measured time has used up the fade time, with a final jump
// to the stored values. The console owns one engine; each sequence table will own its own.

#include "app/clock.h"
#include "output/desk.h"
#include "scenes/scene_store.h"

#include <algorithm>

namespace corvela {

enum class AutoBlink { None, Green, Red };

struct FadeTick {
    bool ended = false;
    AutoBlink blink = AutoBlink::None; // the "Auto" indicator, while no manual step is set
};

class Crossfade {
public:
    // manualStep is shared by every engine: set by the operator's calls, cleared when any fade ends.
    Crossfade(const SceneStore& store, Desk& desk, const Clock& clock, bool& manualStep);

    // Starts the fade to scene 1..3001 and runs its first tick at once. A start while a fade runs
    // takes the new scene; its channels that were fading go on from where they are, the others
    // from their present level.
    FadeTick start(int scene);
    // One step, run by the fade timer.
    FadeTick tick();
    // An immediate recall of a scene whose fade time is below the time left: the running fade
    // jumps to its own target at its next tick.
    void shortenFor(int fadeTime);
    // A sequence table's engine: the start runs no tick (the table's fade timer brings the
    // first), and only channels whose sequence permit is 1 move.
    void useSequenceRules() { sequenceRules_ = true; }

    bool running() const { return running_; }
    int interval() const { return interval_; } // ms, the step the fade's maths is sized for
    // ms, for the timer: never quicker than the output tick, as no packet would show the steps
    // in between; the steps grow to match, as for late ticks.
    int timerInterval() const { return std::max(interval_, kOutputTickMs); }
    int targetScene() const { return target_; }
    Clock::Duration remaining() const { return remaining_; }
    double currentPosition(int channel) const { return current_[channel]; }

private:
    const SceneStore& store_;
    Desk& desk_;
    const Clock& clock_;
    bool& manualStep_;

    int target_ = 0;
    PerChannel<std::uint8_t> startLevel_{}; // fader positions when the fade started
    PerChannel<double> current_{};          // running fractional fader positions
    PerChannel<bool> fading_{};             // members of the running fade
    int largestChange_ = 0;
    Clock::Duration remaining_{0};
    Clock::Duration previous_{0};
    int interval_ = 0;
    int ticks_ = 0; // since the fade started; 0 while none runs
    int blinkCount_ = 0;
    bool running_ = false;
    bool sequenceRules_ = false;
};

} // namespace corvela
