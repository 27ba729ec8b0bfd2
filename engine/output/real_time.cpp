#include "output/real_time.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>

namespace corvela {

bool requestRealTimeScheduling(int priority)
{
    rlimit limit{};
    // A privileged process may go beyond its limit; an unprivileged one is held to it.
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur > 0)
        priority = std::min(priority, static_cast<int>(limit.rlim_cur));
    sched_param parameters{};
    parameters.sched_priority = std::clamp(priority, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    // On Linux, process id 0 is the calling thread.
    return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &parameters) == 0;
}

} // namespace corvela
