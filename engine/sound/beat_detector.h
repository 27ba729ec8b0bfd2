#pragma once
// Beats of the recorded sound: a block whose level (its largest sample - 127) reaches the
// threshold is a beat, unless it follows the last beat taken closer than the minimum beat
// interval. The automatic threshold is the mean level of ten blocks plus 5.

#include "app/clock.h"

#include <optional>

namespace corvela {

inline constexpr int kSampleLevelOffset = 127;
inline constexpr int kLowestThreshold = -130;
inline constexpr int kHighestThreshold = 10;
inline constexpr int kAutoThresholdBlocks = 10;

struct BeatVerdict {
    bool reachedThreshold = false;
    bool taken = false;                // reached, and far enough from the last beat taken
    std::optional<int> newThreshold;   // the automatic threshold moved
};

class BeatDetector {
public:
    // threshold: the slider position -130..10; the level must reach its absolute value.
    BeatVerdict judge(int level, Clock::Duration now, int& threshold, bool automatic, int minimumIntervalMs);
    // A new capture starts counting afresh.
    void reset();

private:
    int levelSum_ = 0;
    int levelCount_ = 0;
    std::optional<Clock::Duration> lastBeat_;
    std::optional<Clock::Duration> reference_;
    bool ignoring_ = false;
};

} // namespace corvela
