// corvela-setup: installs Corvela from the folder this program is started from.
#include "core/install_folder.h"
#include "setup_wizard.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    corvela::setup::MessageBoxAsker asker;
    // The distribution folder is where this program lies, whatever the working directory.
    corvela::setup::SetupWizard wizard(
        QCoreApplication::applicationDirPath(),
        corvela::setup::installBases(QDir::homePath(), corvela::setup::mountedVolumes()), asker);
    if (const QScreen* screen = wizard.screen()) {
        wizard.move(screen->availableGeometry().center() - wizard.rect().center());
    }
    wizard.show();
    return QApplication::exec();
}
