#include "output/output_ticker.h"

#include "output/real_time.h"

#include <chrono>

namespace corvela {

OutputTicker::OutputTicker(OutputControl& output, AfterTick afterTick)
    : output_(output), afterTick_(std::move(afterTick)), thread_([this] { run(); })
{
}

OutputTicker::~OutputTicker()
{
    shutdown();
}

void OutputTicker::setActive(bool active)
{
    {
        std::lock_guard lock(mutex_);
        if (active_ == active)
            return;
        active_ = active;
        ++generation_;
    }
    wake_.notify_one();
}

bool OutputTicker::active() const
{
    std::lock_guard lock(mutex_);
    return active_;
}

void OutputTicker::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void OutputTicker::run()
{
    using TickClock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(kOutputTickMs);
    // A busy machine then delays a packet by microseconds, not by a time slice of another
    // program; refused (no RLIMIT_RTPRIO, no privilege), the tick runs as before.
    requestRealTimeScheduling(kOutputThreadPriority);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || active_; });
        if (ending_)
            return;
        // Deadlines on a fixed grid from the start: a late tick does not move the ones after it.
        const unsigned generation = generation_;
        auto deadline = TickClock::now() + period;
        while (!ending_ && active_ && generation_ == generation) {
            if (wake_.wait_until(lock, deadline, [&] { return ending_ || generation_ != generation; }))
                break;
            lock.unlock();
            const bool goesOn = output_.tickOnTime();
            if (afterTick_)
                afterTick_();
            lock.lock();
            if (!goesOn && generation_ == generation)
                active_ = false;
            deadline += period;
            // After a stall longer than a period the missed ticks are not made up in a burst.
            if (const auto now = TickClock::now(); deadline < now)
                deadline = now + period - (now - deadline) % period;
        }
    }
}

} // namespace corvela
