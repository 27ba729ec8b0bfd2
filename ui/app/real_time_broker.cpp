/*
 * Asks the desktop's real-time broker over D-Bus, in a chain of three asynchronous calls, to make
 * a thread of this process real-time. askRealTimeBroker first reads RTTimeUSecMax and lowers this
 * process's RLIMIT_RTTIME to it. It then reads MaxRealtimePriority, and only after both succeed
 * calls MakeThreadRealtimeWithPID with the priority clamped to that range. A failure at any step
 * ends the chain by telling the caller false. The shared `tell` carries the caller's one callback
 * through the nested lambdas.
 */
#include "app/real_time_broker.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace corvela {
namespace {

const QString kService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kPath = QStringLiteral("/org/freedesktop/RealtimeKit1");

// Calls the method and hands its reply to `then`, on the thread that asked.
void callThen(const QDBusConnection& bus, const QDBusMessage& call, std::function<void(const QDBusMessage&)> then)
{
    // The watcher has no parent, so the deleteLater in its finished handler is what frees it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [watcher, then = std::move(then)] {
            // deleteLater only queues the deletion, so the reply is still readable on the next
            // line.
            watcher->deleteLater();
            then(watcher->reply());
        });
}

void getProperty(const QDBusConnection& bus, const QString& name, std::function<void(const QDBusMessage&)> then)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // Properties.Get takes the interface name and then the property name; here the broker's
    // interface name equals its service name.
    call << kService << name;
    callThen(bus, call, std::move(then));
}

// The property's number, or nothing for an error.
std::optional<qlonglong> numberOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    // Get wraps the value in a variant; a value that is not a number fails toLongLong and gives
    // nothing.
    const qlonglong number = reply.arguments().constFirst().value<QDBusVariant>().variant().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

bool limitRealTimeCpuTime(qlonglong most)
{
    rlimit limit{};
    // A zero or negative most cannot serve as a limit, so the request stops here.
    if (most <= 0 || getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    const auto allowed = static_cast<rlim_t>(most);
    // A hard limit already at or below the broker's most meets its demand and is kept; e.g. a hard
    // limit of 100000 µs against a most of 200000 stays 100000.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= allowed)
        return true;
    limit.rlim_max = allowed;
    // The soft limit may not exceed the new hard one: unlimited becomes the most, and a finite one
    // is kept unless larger; e.g. soft 500000 with most 200000 gives 200000.
    limit.rlim_cur = limit.rlim_cur == RLIM_INFINITY ? allowed : std::min(limit.rlim_cur, allowed);
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

} // namespace

void askRealTimeBroker(const QDBusConnection& bus, long thread, int priority, std::function<void(bool)> answered)
{
    // Shared so that both nested lambdas, copied into their watchers, call the same callback; an
    // empty `answered` is replaced by one that does nothing, so every (*tell) call is valid.
    auto tell = std::make_shared<std::function<void(bool)>>(
        answered ? std::move(answered) : std::function<void(bool)>([](bool) {}));
    if (!bus.isConnected()) {
        (*tell)(false);
        return;
    }
    getProperty(bus, QStringLiteral("RTTimeUSecMax"), [bus, thread, priority, tell](const QDBusMessage& answer) {
        const auto most = numberOf(answer);
        if (!most || !limitRealTimeCpuTime(*most)) {
            (*tell)(false);
            return;
        }
        getProperty(bus, QStringLiteral("MaxRealtimePriority"), [bus, thread, priority, tell](const QDBusMessage& priorityAnswer) {
            const auto highest = numberOf(priorityAnswer);
            if (!highest || *highest < 1) {
                (*tell)(false);
                return;
            }
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService,
                QStringLiteral("MakeThreadRealtimeWithPID"));
            // e.g. priority 99 with a broker most of 20 asks for 20, and priority 0 asks for 1.
            call << static_cast<qulonglong>(getpid()) << static_cast<qulonglong>(thread)
                 << static_cast<uint>(std::clamp<qlonglong>(priority, 1, *highest));
            // Only a normal reply counts as granted; an error reply means refused.
            callThen(bus, call, [tell](const QDBusMessage& granted) { (*tell)(granted.type() == QDBusMessage::ReplyMessage); });
        });
    });
}

} // namespace corvela
