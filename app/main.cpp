#include "app/program.h"
#include "output/libusb_transport.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program's own folder is the folder it was started in.
    auto program = corvela::createProgram(std::filesystem::current_path(), std::make_unique<corvela::LibusbTransport>());
    if (!program)
        return 1;
    return QApplication::exec();
}
