#pragma once
// rtkit, the desktop's broker of real-time scheduling: a program whose user has no RLIMIT_RTPRIO
// asks it over the system bus to run a thread first-in-first-out.

#include <QDBusConnection>

#include <functional>

namespace corvela {

// Asks the broker (org.freedesktop.RealtimeKit1 on `bus`) to run the thread of this process at
// the priority, lowered to the broker's most. The broker demands a limit on the real-time CPU time
// a thread may take without sleeping, so this process's RLIMIT_RTTIME is first lowered to the
// broker's most (the output's threads sleep at every tick). Asynchronous and quiet: without a
// broker on the bus, or refused, the thread keeps its scheduling. `answered` (may be empty) learns
// whether the broker granted it.
void askRealTimeBroker(const QDBusConnection& bus, long thread, int priority, std::function<void(bool)> answered = {});

} // namespace corvela
