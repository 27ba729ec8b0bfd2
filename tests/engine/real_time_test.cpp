#include "output/real_time.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

namespace corvela {
namespace {

// The calling thread's capabilities (they are a thread's own), or nothing.
bool readCapabilities(__user_cap_header_struct& header, __user_cap_data_struct (&capabilities)[_LINUX_CAPABILITY_U32S_3])
{
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, capabilities) == 0;
}

// Runs `work` on a thread of its own that the kernel treats as an ordinary user's: without
// CAP_SYS_NICE (capabilities are a thread's own) and with RLIMIT_RTPRIO at 0. Returns its id.
long onOrdinaryUsersThread(const std::function<void()>& work)
{
    rlimit before{};
    getrlimit(RLIMIT_RTPRIO, &before);
    rlimit none = before;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_RTPRIO, &none);
    long id = 0;
    std::thread thread([&] {
        id = static_cast<long>(gettid());
        __user_cap_header_struct header{};
        __user_cap_data_struct capabilities[_LINUX_CAPABILITY_U32S_3]{};
        if (readCapabilities(header, capabilities)) {
            capabilities[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
            syscall(SYS_capset, &header, capabilities);
        }
        work();
    });
    thread.join();
    setrlimit(RLIMIT_RTPRIO, &before);
    return id;
}

// Whether this process's threads may ask for first-in-first-out scheduling (a container's root
// often may not).
bool mayRunFirstInFirstOut()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 1))
        return true;
    __user_cap_header_struct header{};
    __user_cap_data_struct capabilities[_LINUX_CAPABILITY_U32S_3]{};
    return readCapabilities(header, capabilities) &&
        (capabilities[CAP_TO_INDEX(CAP_SYS_NICE)].effective & CAP_TO_MASK(CAP_SYS_NICE)) != 0;
}

TEST(RealTimeScheduling, ARefusedThreadKeepsItsSchedulingAndReachesTheListenerSetBeforeOrAfter)
{
    setRealTimeRefusalListener([](const RefusedRealTimeThread&) {}); // earlier refusals of this process
    setRealTimeRefusalListener({});

    const long first = onOrdinaryUsersThread([] {
        EXPECT_FALSE(requestRealTimeScheduling(10));
        EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    });
    std::vector<RefusedRealTimeThread> heard;
    setRealTimeRefusalListener([&](const RefusedRealTimeThread& refused) { heard.push_back(refused); });
    EXPECT_EQ(heard, (std::vector<RefusedRealTimeThread>{{first, 10}}));

    // Heard at once, on the refused thread.
    long heardOn = 0;
    setRealTimeRefusalListener([&](const RefusedRealTimeThread& refused) {
        heard.push_back(refused);
        heardOn = static_cast<long>(gettid());
    });
    const long second = onOrdinaryUsersThread([] { EXPECT_FALSE(requestRealTimeScheduling(7)); });
    EXPECT_EQ(heard, (std::vector<RefusedRealTimeThread>{{first, 10}, {second, 7}}));
    EXPECT_EQ(heardOn, second);

    // A thread the kernel lets run first-in-first-out is nobody's business.
    if (mayRunFirstInFirstOut()) {
        std::thread granted([] {
            EXPECT_TRUE(requestRealTimeScheduling(kOutputThreadPriority));
            EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_FIFO);
        });
        granted.join();
        EXPECT_EQ(heard.size(), 2u);
    }
    setRealTimeRefusalListener({});
}

} // namespace
} // namespace corvela
