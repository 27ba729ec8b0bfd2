#include "scenes/crossfade.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace corvela {

namespace {
constexpr int kMostSteps = std::numeric_limits<int>::max(); // also the longest interval
}

Crossfade::Crossfade(const SceneStore& store, Desk& desk, const Clock& clock, bool& manualStep)
    : store_(store), desk_(desk), clock_(clock), manualStep_(manualStep)
{
}

FadeTick Crossfade::start(int scene)
{
    const Scene& target = store_.scene(scene);
    const bool restart = ticks_ > 0;
    target_ = scene;
    largestChange_ = 0;
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        const bool member = target.isMember(channel);
        if (member) {
            startLevel_[channel] = static_cast<std::uint8_t>(desk_.positionForLevel(channel));
            // A channel new to a running fade starts where it is, not where this engine last left it.
            if (restart && !fading_[channel])
                current_[channel] = startLevel_[channel];
            const int change = target.value[channel] - startLevel_[channel];
            if (std::abs(change) > std::abs(largestChange_))
                largestChange_ = change;
        }
        fading_[channel] = member;
    }
    if (largestChange_ != 0) // in 64 bits, so that no fade time overflows
        interval_ = static_cast<int>(
            std::min<long long>(std::llabs(static_cast<long long>(target.fadeTime) / largestChange_), kMostSteps));
    if (interval_ == 0)
        interval_ = 1;
    remaining_ = std::chrono::milliseconds(target.fadeTime);
    running_ = true;
    if (sequenceRules_)
        return {};
    return tick();
}

FadeTick Crossfade::tick()
{
    if (!running_)
        return {};
    const Scene& target = store_.scene(target_);
    const Clock::Duration now = clock_.now();
    const Clock::Duration elapsed = now - previous_;
    previous_ = now;

    if (ticks_ == 0) {
        for (int channel = 1; channel <= kChannelCount; ++channel) {
            if (!sequenceRules_ || target.isMember(channel))
                current_[channel] = startLevel_[channel];
        }
    }
    ++ticks_;

    // On time the divisor stays at the largest change: that channel moves one level per tick.
    // Late ticks shrink it in proportion, so each step grows.
    const int largest = std::abs(largestChange_);
    int divisor = largest;
    const double elapsedMs = std::chrono::duration<double, std::milli>(elapsed).count();
    if (ticks_ > 1) {
        // Ticks far quicker than a long interval ask for more steps than an int holds; so many
        // steps move nothing visible either.
        if (elapsedMs > 0 && interval_ > 0) {
            const double steps = std::nearbyint(largest / (elapsedMs / interval_));
            divisor = steps < kMostSteps ? static_cast<int>(steps) : kMostSteps;
        }
        remaining_ -= elapsed < Clock::Duration::zero() ? -elapsed : elapsed;
    }
    if (divisor == 0)
        divisor = 1;

    const bool ending = remaining_ <= Clock::Duration::zero();
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (!target.isMember(channel) || (sequenceRules_ && desk_.sequencePermit[channel] != 1))
            continue;
        const int stored = target.value[channel];
        const int from = startLevel_[channel];
        double& position = current_[channel];
        position += static_cast<double>(stored - from) / divisor;
        if ((stored > from && position > stored) || (stored < from && position < stored) || ending)
            position = stored;
        desk_.level[channel] = static_cast<std::uint8_t>(desk_.levelForPosition(channel, static_cast<int>(position)));
    }

    FadeTick result;
    if (!manualStep_) {
        ++blinkCount_;
        result.blink = blinkCount_ == 1 ? AutoBlink::Green : AutoBlink::Red;
        if (blinkCount_ == 2)
            blinkCount_ = 0;
    }
    if (ending) {
        running_ = false;
        manualStep_ = false;
        ticks_ = 0;
        result.ended = true;
    }
    return result;
}

void Crossfade::shortenFor(int fadeTime)
{
    if (std::chrono::milliseconds(fadeTime) < remaining_)
        remaining_ = Clock::Duration::zero();
}

} // namespace corvela
