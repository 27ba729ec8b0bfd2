#include "app/notices.h"
#include "app/operator_folder.h"
#include "app/program.h"
#include "app/real_time_broker.h"
#include "output/real_time.h"
#include "output/libusb_transport.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Where the shipped data may be: beside an installed program (<prefix>/share/corvela), then the
// checkout this program was built from.
std::vector<std::filesystem::path> shippedDataCandidates()
{
    std::vector<std::filesystem::path> candidates{
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / CORVELA_INSTALLED_DATA};
#ifdef CORVELA_CHECKOUT_DATA
    candidates.emplace_back(CORVELA_CHECKOUT_DATA);
#endif
    return candidates;
}

// The locale of messages as POSIX ranks the variables.
std::string messageLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    // The desk repaints a few pixels at every output tick (the Send lamp, a fader). On X11 Qt
    // hands each repaint over in shared memory and waits for the X server's answer before the
    // next paint of the same place: a round trip every 30 ms. Plain requests need no answer.
    // An operator's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt's own event loop instead of GLib's: a tick shown costs one wake-up and a few calls to
    // the kernel, not a GLib main-context round with extra wake-ups. Nothing here needs GLib's loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    // The program folder is the folder it was started in when that holds start settings, else
    // the operator's own folder, prepared here on the first start.
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    const std::string locale = messageLocale();
    const auto start = corvela::chooseStartFolder({.current = error ? std::filesystem::path() : current,
        .xdgDataHome = std::getenv("XDG_DATA_HOME"),
        .home = std::getenv("HOME"),
        .locale = locale,
        .shippedCandidates = shippedDataCandidates()});
    if (start.prepared)
        std::cout << "Prepared the data folder " << start.folder->string() << '\n' << std::flush;
    if (!start.notice.empty()) {
        std::cerr << start.notice << '\n';
        corvela::showNotice(nullptr, "Corvela", QString::fromStdString(start.notice));
    }
    if (!start.folder)
        return 1;
    // An ordinary desktop user may not run the output's threads first-in-first-out; rtkit may.
    // The threads are refused as they start, so the listener is in place before them.
    corvela::setRealTimeRefusalListener([](const corvela::RefusedRealTimeThread& refused) {
        QMetaObject::invokeMethod(qApp, [refused] {
            corvela::askRealTimeBroker(QDBusConnection::systemBus(), refused.thread, refused.priority);
        }, Qt::QueuedConnection);
    });
    auto program = corvela::createProgram(*start.folder, std::make_unique<corvela::LibusbTransport>());
    if (!program)
        return 1;
    return QApplication::exec();
}
