#pragma once
// A single-shot timer for what the output shows: fade ticks and sequence steps. While the
// output runs, a wake-up due before the next output tick is shown on the desk is run by the
// tick shown before it: the levels it sets go out in the same packet as from a timer of its
// own, and a running fade wakes the desk once per output tick instead of twice. The timer is
// then armed one tick after the due time, in case no tick comes; stopping it stops both.

#include "app/clock.h"

#include <QObject>

#include <functional>
#include <optional>

class QTimer;

namespace corvela {

struct Program;

class TickPacedTimer : public QObject {
    Q_OBJECT
public:
    // wake gets how long before its due time it runs (zero from the timer itself).
    using Wake = std::function<void(Clock::Duration early)>;
    // The timer carries the owner's objectName and is its child, so it is found by name.
    TickPacedTimer(Program& program, QObject* owner, const char* name, Wake wake);

    void startAt(Clock::Duration due);
    void stop();
    QTimer* timer() const { return timer_; }

private:
    void tickShown();

    Program& program_;
    QTimer* timer_;
    Wake wake_;
    Clock::Duration due_{0};
    bool ridesTick_ = false;
    std::optional<Clock::Duration> lastTickShown_;
};

} // namespace corvela
