#include "app/tick_paced_timer.h"

#include "app/program.h"
#include "console/main_console.h"

#include <QTimer>

#include <algorithm>

namespace corvela {
namespace {

using std::chrono::milliseconds;

// A tick is shown a little after its packet left; a due time this close to the next tick
// shown still belongs to the packet after it.
constexpr Clock::Duration kTickShownLate = milliseconds(2);

int millisecondsUntil(Clock::Duration due, Clock::Duration now)
{
    const auto wait = std::chrono::ceil<milliseconds>(due - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 24LL * 3600 * 1000));
}

} // namespace

TickPacedTimer::TickPacedTimer(Program& program, QObject* owner, const char* name, Wake wake)
    : QObject(owner), program_(program), timer_(new QTimer(owner)), wake_(std::move(wake))
{
    timer_->setObjectName(name);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        ridesTick_ = false;
        wake_(Clock::Duration{0});
    });
    connect(program.mainConsole, &MainConsole::tickShown, this, &TickPacedTimer::tickShown);
}

void TickPacedTimer::startAt(Clock::Duration due)
{
    const Clock::Duration now = program_.clock.now();
    const Clock::Duration tick = milliseconds(kOutputTickMs);
    due_ = due;
    // Due before the next tick is shown, only a timer of its own reaches the next packet.
    ridesTick_ = program_.output.running() && lastTickShown_ && due >= *lastTickShown_ + tick - kTickShownLate;
    timer_->start(millisecondsUntil(ridesTick_ ? due + tick : due, now));
}

void TickPacedTimer::stop()
{
    ridesTick_ = false;
    timer_->stop();
}

void TickPacedTimer::tickShown()
{
    const Clock::Duration now = program_.clock.now();
    lastTickShown_ = now;
    if (!ridesTick_ || !timer_->isActive() || due_ >= now + milliseconds(kOutputTickMs) - kTickShownLate)
        return;
    stop();
    wake_(std::max(due_ - now, Clock::Duration{0}));
}

} // namespace corvela
