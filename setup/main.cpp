// corvela-setup: installs Corvela from the folder this program lies in, or from the data of the
// package it came with.
#include "core/install_folder.h"
#include "core/install_steps.h"
#include "setup_wizard.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    corvela::setup::MessageBoxAsker asker;
    // The source is found from where this program lies, whatever the working directory.
    const auto source = corvela::setup::installSource(QCoreApplication::applicationDirPath());
    corvela::setup::SetupWizard wizard(
        source.folder,
        corvela::setup::installBases(QDir::homePath(), corvela::setup::mountedVolumes()), asker,
        source.installedProgram);
    if (const QScreen* screen = wizard.screen()) {
        wizard.move(screen->availableGeometry().center() - wizard.rect().center());
    }
    wizard.show();
    return QApplication::exec();
}
