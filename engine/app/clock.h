#pragma once
// Where engine state machines take the time from: a monotonic clock in the program, a clock
// that tests move by hand.

#include <chrono>

namespace corvela {

class Clock {
public:
    using Duration = std::chrono::microseconds;
    virtual ~Clock() = default;
    // Time since an arbitrary start; never goes backwards.
    virtual Duration now() const = 0;
};

class SteadyClock final : public Clock {
public:
    Duration now() const override
    {
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }
};

// The program's clock, for parts that are given none.
inline const Clock& steadyClock()
{
    static const SteadyClock clock;
    return clock;
}

class ManualClock final : public Clock {
public:
    Duration now() const override { return now_; }
    void advance(Duration step) { now_ += step; }

private:
    Duration now_{0};
};

} // namespace corvela
