#pragma once
// Real-time scheduling for the output tick's thread, where the system grants it.

#include <functional>

namespace corvela {

// The priority asked for the threads that carry the output's packets (the tick, the converter's
// writer, the network senders): low, below audio servers.
inline constexpr int kOutputThreadPriority = 10;

// Asks the kernel to run the calling thread first-in-first-out at the given priority, lowered to
// what RLIMIT_RTPRIO allows; child processes start with ordinary scheduling again. False, with
// nothing changed, when the system refuses: the thread then keeps its ordinary scheduling, and
// the refusal listener learns of it.
bool requestRealTimeScheduling(int priority);

// A thread the kernel refused, for a broker that may still grant it (rtkit on a desktop, where an
// ordinary user has no RLIMIT_RTPRIO).
struct RefusedRealTimeThread {
    long thread = 0; // the kernel's thread id
    int priority = 0; // as asked for
    bool operator==(const RefusedRealTimeThread&) const = default;
};
using RealTimeRefusalListener = std::function<void(const RefusedRealTimeThread&)>;

// Hands the listener every refusal so far, then each new one on the refused thread. Without a
// listener the refusals are kept for the next one.
void setRealTimeRefusalListener(RealTimeRefusalListener listener);

} // namespace corvela
