#pragma once

#include "setup_texts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvela::setup {

// Where the tool installs from. A distribution folder (the folder of corvela-setup holding the
// language templates) carries its own corvela, copied with the files. A package keeps the data in
// <prefix>/share/corvela beside <prefix>/bin: the data are copied, and the menu entry starts the
// packaged program, which stays where the package put it.
struct InstallSource {
    QString folder;            // the files to copy
    QString installedProgram;  // the program the menu entry starts; empty: the copied corvela
};
InstallSource installSource(const QString& programFolder);

// The subfolders copied along with the files of the source folder, in copy order.
QStringList dataSubfolders();

// The plain files of a folder (no folders, hidden or system files), sorted by name.
// A missing folder lists nothing.
QStringList listSourceFiles(const QString& folder);

// Copies one file byte for byte, overwriting the destination. The copy is readable by all and
// writable by its owner; it is executable when the source is executable by its owner.
// Returns "why" when it fails.
std::optional<QString> copyInstallFile(const QString& source, const QString& destination);

struct InstallStep {
    enum class Kind { CopyFile, MakeFolder };
    Kind kind = Kind::CopyFile;
    QString source;       // empty for MakeFolder
    QString destination;
};

// Everything the copy does, in order: the listed files of the source folder, the language
// template as corvela.ini, the data subfolders, then the files of each data subfolder.
QList<InstallStep> installSteps(const QString& sourceFolder, const QStringList& sourceFiles,
                                const QString& installFolder, SetupLanguage language);

// Runs one step; on failure returns a message that names the file and the reason.
std::optional<QString> runInstallStep(const InstallStep& step);

}  // namespace corvela::setup
