/*
 * Decides block by block whether the level makes a beat. Between calls it keeps the running sum
 * for the automatic threshold and the times that beats are measured from.
 */
#include "sound/beat_detector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvela {

BeatVerdict BeatDetector::judge(int level, Clock::Duration now, int& threshold, bool automatic, int minimumIntervalMs)
{
    BeatVerdict verdict;
    if (automatic) {
        levelSum_ += level + 5;
        if (++levelCount_ == kAutoThresholdBlocks) {
            // Example: ten levels averaging 40 add up to 450 with the +5 each, for a mean of 45.
            // The slider goes to -45, and from then on a level of 45 is needed.
            const int mean = static_cast<int>(std::nearbyint(levelSum_ / static_cast<double>(kAutoThresholdBlocks)));
            threshold = std::clamp(-mean, kLowestThreshold, kHighestThreshold);
            verdict.newThreshold = threshold;
            levelSum_ = 0;
            levelCount_ = 0;
        }
    }
    if (level < std::abs(threshold))
        return verdict;
    verdict.reachedThreshold = true;
    // Beats that come too soon are measured from the last beat taken, not from each other.
    if (!ignoring_)
        reference_ = lastBeat_;
    // With a 300 ms minimum, a beat is taken at 0 and blocks reaching the threshold at 100 and 250
    // are ignored. A block at 350 is then taken, measured from 0. A first beat, or one at or
    // before its reference, is always taken.
    lastBeat_ = now;
    if (reference_) {
        const auto since = now - *reference_;
        if (since > Clock::Duration::zero() && since < std::chrono::milliseconds(minimumIntervalMs)) {
            ignoring_ = true;
            return verdict;
        }
    }
    ignoring_ = false;
    verdict.taken = true;
    return verdict;
}

void BeatDetector::reset()
{
    levelSum_ = 0;
    levelCount_ = 0;
    lastBeat_.reset();
    reference_.reset();
    ignoring_ = false;
}

} // namespace corvela
