#pragma once
// Real-time scheduling for the output tick's thread, where the system grants it.

namespace corvela {

// The priority asked for the threads that carry the output's packets (the tick, the converter's
// writer, the network senders): low, below audio servers.
inline constexpr int kOutputThreadPriority = 10;

// Asks the kernel to run the calling thread first-in-first-out at the given priority, lowered to
// what RLIMIT_RTPRIO allows; child processes start with ordinary scheduling again. False, with
// nothing changed, when the system refuses: the thread then keeps its ordinary scheduling.
bool requestRealTimeScheduling(int priority);

} // namespace corvela
