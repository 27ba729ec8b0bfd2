#include "app/notices.h"
#include "app/program.h"
#include "output/libusb_transport.h"

#include <QApplication>

#include <filesystem>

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
    // The program's own folder is the folder it was started in.
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    if (error) { // no language is known yet: German, as the other start-up box
        corvela::showNotice(nullptr, "Corvela",
            QString::fromStdString("Das Startverzeichnis ist nicht lesbar (" + error.message() + ")."));
        return 1;
    }
    auto program = corvela::createProgram(folder, std::make_unique<corvela::LibusbTransport>());
    if (!program)
        return 1;
    return QApplication::exec();
}
