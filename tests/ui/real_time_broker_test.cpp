#include "app/real_time_broker.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace corvela::testing {
namespace {

// A broker as rtkit answers on the system bus: its two limits as properties, and the call that
// makes a thread real-time, refused while `refusing`.
class FakeBroker : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority MEMBER maxPriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax MEMBER rtTimeMax)
public:
    struct Call {
        qulonglong process;
        qulonglong thread;
        uint priority;
        bool operator==(const Call&) const = default;
    };
    int maxPriority = 5;
    qlonglong rtTimeMax = 200000;
    bool refusing = false;
    std::vector<Call> calls;

public slots:
    void MakeThreadRealtimeWithPID(qulonglong process, qulonglong thread, uint priority, const QDBusMessage& message)
    {
        calls.push_back({process, thread, priority});
        if (refusing) {
            message.setDelayedReply(true);
            QDBusConnection::connectToBus(address, "broker").send(message.createErrorReply(QDBusError::AccessDenied, "no"));
        }
    }

public:
    QString address;
};

class RealTimeBrokerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A bus of the test's own; the desk's side and the broker each connect to it.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.waitForStarted(5000)) << "dbus-daemon (package dbus-daemon) is needed";
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        broker.address = address;
        auto serving = QDBusConnection::connectToBus(address, "broker");
        ASSERT_TRUE(serving.isConnected());
        desk = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "desk"));
        ASSERT_TRUE(desk->isConnected());
    }
    void TearDown() override
    {
        desk.reset();
        QDBusConnection::disconnectFromBus("desk");
        QDBusConnection::disconnectFromBus("broker");
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    void serveBroker()
    {
        auto serving = QDBusConnection::connectToBus(address, "broker");
        ASSERT_TRUE(serving.registerObject("/org/freedesktop/RealtimeKit1", &broker,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(serving.registerService("org.freedesktop.RealtimeKit1"));
    }
    // Asks and waits for the answer.
    std::optional<bool> ask(long thread, int priority)
    {
        std::optional<bool> granted;
        askRealTimeBroker(*desk, thread, priority, [&](bool answer) { granted = answer; });
        if (!QTest::qWaitFor([&] { return granted.has_value(); }, 5000))
            return std::nullopt;
        return granted;
    }

    QProcess daemon;
    QString address;
    FakeBroker broker;
    std::unique_ptr<QDBusConnection> desk;
};

TEST_F(RealTimeBrokerTest, TheThreadIsAskedForAtTheBrokersMostAfterTheCpuTimeLimit)
{
    serveBroker();
    EXPECT_EQ(ask(4242, 10), std::optional(true));
    EXPECT_EQ(broker.calls, (std::vector<FakeBroker::Call>{{static_cast<qulonglong>(getpid()), 4242, 5}}));
    // The broker refuses a process that may take unlimited real-time CPU time.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &limit), 0);
    EXPECT_NE(limit.rlim_max, RLIM_INFINITY);
    EXPECT_LE(limit.rlim_max, 200000u);
    EXPECT_LE(limit.rlim_cur, limit.rlim_max);

    // Below the broker's most, the priority asked for stands.
    broker.maxPriority = 20;
    EXPECT_EQ(ask(4243, 10), std::optional(true));
    EXPECT_EQ(broker.calls.back().priority, 10u);
}

TEST_F(RealTimeBrokerTest, ABusWithoutABrokerOrARefusalLeavesTheThreadQuietly)
{
    EXPECT_EQ(ask(4242, 10), std::optional(false));
    serveBroker();
    broker.refusing = true;
    EXPECT_EQ(ask(4242, 10), std::optional(false));
    EXPECT_EQ(broker.calls.size(), 1u);
    // A broker that allows no real-time priority at all is not asked.
    broker.refusing = false;
    broker.maxPriority = 0;
    EXPECT_EQ(ask(4242, 10), std::optional(false));
    EXPECT_EQ(broker.calls.size(), 1u);
    // Nor is anybody asked on a bus that is not there; the answer comes at once.
    std::optional<bool> granted;
    askRealTimeBroker(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none"), 1, 10,
        [&](bool answer) { granted = answer; });
    EXPECT_EQ(granted, std::optional(false));
    QDBusConnection::disconnectFromBus("none");
}

} // namespace
} // namespace corvela::testing

#include "real_time_broker_test.moc"
