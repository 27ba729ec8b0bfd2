/*
 * Asks the kernel for first-in-first-out scheduling of the calling thread and hands each refusal
 * to one process-wide listener, or keeps it until a listener is set. Both functions share the
 * Refusals record under its mutex, so a refusal and a change of listener never interleave.
 */
#include "output/real_time.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace corvela {
namespace {

struct Refusals {
    std::mutex mutex;
    RealTimeRefusalListener listener;
    std::vector<RefusedRealTimeThread> unheard;
};

Refusals& refusals()
{
    static Refusals shared;
    return shared;
}

void reportRefusal(const RefusedRealTimeThread& refused)
{
    Refusals& all = refusals();
    const std::lock_guard lock(all.mutex);
    // The listener runs with the mutex held, so it must not itself call
    // setRealTimeRefusalListener.
    if (all.listener)
        all.listener(refused);
    else
        all.unheard.push_back(refused);
}

} // namespace

bool requestRealTimeScheduling(int priority)
{
    // With RLIMIT_RTPRIO at 5 and 10 asked, 5 is requested; a limit of 0 or infinity leaves 10,
    // which is then clamped to the SCHED_FIFO range.
    int allowed = priority;
    rlimit limit{};
    // A privileged process may go beyond its limit; an unprivileged one is held to it.
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur > 0)
        allowed = std::min(allowed, static_cast<int>(limit.rlim_cur));
    sched_param parameters{};
    parameters.sched_priority = std::clamp(allowed, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    // On Linux, process id 0 is the calling thread.
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &parameters) == 0)
        return true;
    // The refusal carries the priority asked for, not the lowered one.
    reportRefusal({static_cast<long>(gettid()), priority});
    return false;
}

void setRealTimeRefusalListener(RealTimeRefusalListener listener)
{
    Refusals& all = refusals();
    const std::lock_guard lock(all.mutex);
    all.listener = std::move(listener);
    if (!all.listener)
        return;
    // Queued refusals are replayed in the order they happened, then dropped so that no later
    // listener hears them twice.
    for (const RefusedRealTimeThread& refused : all.unheard)
        all.listener(refused);
    all.unheard.clear();
}

} // namespace corvela
