#pragma once
// Wakes the desk at each beat of the program's beat clock (engine/sound/beat_clock.h) and tells
// whatever the beat drives: the sound control in beat tracking and the manual beat's run.

#include "sound/beat_clock.h"

#include <QObject>

class QTimer;

namespace corvela {

class BeatClockTimer : public QObject {
    Q_OBJECT
public:
    BeatClockTimer(BeatClock& clock, const Clock& time, QObject* parent);
    // After a source moved the clock: the timer waits for its next beat.
    void rearm();

signals:
    void beat(Clock::Duration time);

private:
    void fire();

    BeatClock& clock_;
    const Clock& time_;
    QTimer* timer_ = nullptr;
};

} // namespace corvela
