/*
 * Drives one single-shot precise timer from the beat clock: rearm sets it for the clock's next
 * beat or stops it when there is none, and each timeout takes every beat due by now, emits each
 * with its own time and rearms.
 */
#include "sound/beat_clock_timer.h"

#include <QTimer>

#include <algorithm>

namespace corvela {

BeatClockTimer::BeatClockTimer(BeatClock& clock, const Clock& time, QObject* parent)
    : QObject(parent), clock_(clock), time_(time)
{
    setObjectName("BeatClockTimer");
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { fire(); });
}

void BeatClockTimer::rearm()
{
    const auto next = clock_.nextBeat();
    if (!next) {
        timer_->stop();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - time_.now()).count();
    // Waits are clamped to 0–60 000 ms: an overdue beat fires at once, and one further than a
    // minute off wakes the timer after 60 s, when fire rearms for what is left.
    timer_->start(static_cast<int>(std::clamp<long long>(wait, 0, 60'000)));
}

void BeatClockTimer::fire()
{
    for (const Clock::Duration time : clock_.take(time_.now()))
        emit beat(time);
    rearm();
}

} // namespace corvela
