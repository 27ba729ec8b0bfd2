#include "app/notices.h"
#include "app/program.h"
#include "output/libusb_transport.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char* argv[])
{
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
