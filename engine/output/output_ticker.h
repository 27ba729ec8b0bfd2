#pragma once
// The output tick on a thread of its own, every kOutputTickMs on the steady clock, so that no
// window, however long it draws, delays a packet. It sleeps while the output is frozen.

#include "output/output_control.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace corvela {

class OutputTicker {
public:
    // Runs on the ticker's thread after each tick; it only hands the news to the desk's thread,
    // which asks the output what happened (OutputControl::takeSent, running).
    using AfterTick = std::function<void()>;

    OutputTicker(OutputControl& output, AfterTick afterTick);
    ~OutputTicker();
    OutputTicker(const OutputTicker&) = delete;
    OutputTicker& operator=(const OutputTicker&) = delete;

    // Ticks from now on, the first one period from now; or stops ticking. Either is kept until
    // the other is asked for.
    void setActive(bool active);
    bool active() const;
    // Ends the thread; no tick runs after it returns.
    void shutdown();

private:
    void run();

    OutputControl& output_;
    AfterTick afterTick_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool active_ = false;
    bool ending_ = false;
    unsigned generation_ = 0; // each start begins a new count of deadlines
    std::thread thread_;
};

} // namespace corvela
