/*
 * Plans and performs the file copy of an install. installSource picks the folder the files come
 * from, installSteps turns that folder, its file list and the chosen language into an ordered list
 * of copy and make-folder steps, and runInstallStep carries out one step, returning a message on
 * failure. Steps hold only paths, so a caller can run them one at a time, report progress between
 * them and stop after any of them.
 */
#include "install_steps.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace corvela::setup {

namespace {

constexpr qint64 kCopyBlockSize = 64 * 1024;

QString joinPath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// Starts from owner read/write plus group and other read, which is mode 0644, and adds all three
// execute bits only when the source's owner may execute it. A 0700 source therefore yields 0755
// and a 0600 data file yields 0644.
QFileDevice::Permissions installedPermissions(const QString& source) {
    QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    if (QFileInfo(source).permission(QFileDevice::ExeOwner)) {
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    }
    return permissions;
}

}  // namespace

// A distribution folder is recognised by the English template lying beside the program. Otherwise
// ../share/corvela is tried, and it counts only if it holds that template and the program folder
// holds an executable corvela. With neither, the program folder is returned with no installed
// program.
InstallSource installSource(const QString& programFolder) {
    const QString englishTemplate = templateFileName(SetupLanguage::English);
    if (QFileInfo(joinPath(programFolder, englishTemplate)).isFile()) return {programFolder, {}};
    const QString packageData =
        QDir::cleanPath(joinPath(programFolder, QStringLiteral("../share/corvela")));
    const QString packagedProgram = joinPath(programFolder, QStringLiteral("corvela"));
    if (QFileInfo(joinPath(packageData, englishTemplate)).isFile()
        && QFileInfo(packagedProgram).isExecutable()) {
        return {packageData, packagedProgram};
    }
    return {programFolder, {}};
}

QStringList dataSubfolders() {
    return {QStringLiteral("Fixtures"), QStringLiteral("Images"), QStringLiteral("Stages")};
}

QStringList listSourceFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

std::optional<QString> copyInstallFile(const QString& source, const QString& destination) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) return input.errorString();
    QFile output(destination);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) return output.errorString();

    for (;;) {
        const QByteArray block = input.read(kCopyBlockSize);
        // read() gives an empty block both at end of file and on error, so the error is tested
        // before an empty block is taken as the end.
        if (input.error() != QFileDevice::NoError) return input.errorString();
        if (block.isEmpty()) break;
        if (output.write(block) != block.size()) return output.errorString();
    }
    // Flushing and closing are checked separately, since buffered data may only fail to reach the
    // disk here.
    if (!output.flush()) return output.errorString();
    output.close();
    if (output.error() != QFileDevice::NoError) return output.errorString();

    if (!output.setPermissions(installedPermissions(source))) return output.errorString();
    return std::nullopt;
}

// The template is copied after the top-level files, so corvela.ini replaces any listed file of
// that name. Each data subfolder is made before its files are copied. With two top-level files,
// English, and one file in Images only, the list is: two copies, corvela.uk to corvela.ini, three
// MakeFolder steps, one copy.
QList<InstallStep> installSteps(const QString& sourceFolder, const QStringList& sourceFiles,
                                const QString& installFolder, SetupLanguage language) {
    QList<InstallStep> steps;
    for (const QString& file : sourceFiles) {
        steps.append({InstallStep::Kind::CopyFile, joinPath(sourceFolder, file),
                      joinPath(installFolder, file)});
    }
    steps.append({InstallStep::Kind::CopyFile, joinPath(sourceFolder, templateFileName(language)),
                  joinPath(installFolder, QStringLiteral("corvela.ini"))});
    for (const QString& subfolder : dataSubfolders()) {
        steps.append({InstallStep::Kind::MakeFolder, {}, joinPath(installFolder, subfolder)});
    }
    for (const QString& subfolder : dataSubfolders()) {
        const QString sourceSubfolder = joinPath(sourceFolder, subfolder);
        const QString installSubfolder = joinPath(installFolder, subfolder);
        for (const QString& file : listSourceFiles(sourceSubfolder)) {
            steps.append({InstallStep::Kind::CopyFile, joinPath(sourceSubfolder, file),
                          joinPath(installSubfolder, file)});
        }
    }
    return steps;
}

std::optional<QString> runInstallStep(const InstallStep& step) {
    switch (step.kind) {
    // An existing folder counts as done. create_directory makes only the last level and may report
    // no error when a file already holds the name, hence the second isDir test.
    case InstallStep::Kind::MakeFolder: {
        if (QFileInfo(step.destination).isDir()) return std::nullopt;
        std::error_code error;
        std::filesystem::create_directory(
            std::filesystem::path(QFile::encodeName(step.destination).toStdString()), error);
        if (!error && QFileInfo(step.destination).isDir()) return std::nullopt;
        const QString reason = error ? QString::fromLocal8Bit(error.message().c_str())
                                     : QStringLiteral("a file of that name is in the way");
        return kCannotCreatePrefix.toString() + step.destination + QStringLiteral(":\n") + reason;
    }
    case InstallStep::Kind::CopyFile:
        if (const auto reason = copyInstallFile(step.source, step.destination)) {
            return QStringLiteral("Cannot copy %1\nto %2:\n%3")
                .arg(step.source, step.destination, *reason);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace corvela::setup
