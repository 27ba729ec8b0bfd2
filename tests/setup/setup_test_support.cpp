/*
 * Helpers for the setup tests that run outside programs and handle files. They cover an
 * environment guard that restores variables in its destructor, file read and write helpers, a
 * shell stub that reports where it was started, and wrappers for gio, desktop-file-validate and
 * the CMake assembly script. Each process wrapper merges stdout with stderr, waits with a fixed
 * timeout and turns a failed run into text for the test's message. launchDesktopEntry depends on
 * the stub: it polls for the report file that the stub writes.
 */
#include "setup_test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace corvela::setup::testing {

ScopedEnvironment::~ScopedEnvironment() {
    // Restores in reverse order of recording, so a variable set twice ends at its first saved
    // value. For example, setting HOME to a and then b restores a first and the original last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            qputenv(it->first.constData(), *it->second);
        } else {
            qunsetenv(it->first.constData());
        }
    }
}

void ScopedEnvironment::remember(const char* name) {
    std::optional<QByteArray> old;
    // An unset variable is saved as nullopt, so the destructor unsets it instead of setting it to
    // an empty value.
    if (qEnvironmentVariableIsSet(name)) old = qgetenv(name);
    saved_.emplace_back(QByteArray(name), std::move(old));
}

void ScopedEnvironment::set(const char* name, const QString& value) {
    remember(name);
    qputenv(name, QFile::encodeName(value));
}

void ScopedEnvironment::unset(const char* name) {
    remember(name);
    qunsetenv(name);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A short write counts as failure. Truncate drops any longer old content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

bool writeStubCorvela(const QString& path) {
    // pwd -P prints the directory with symlinks resolved. $0 is the path sh was given. Writing to
    // .part and then renaming means the report appears either whole or not at all.
    const QByteArray script =
        "#!/bin/sh\n"
        "{ pwd -P; printf '%s\\n' \"$0\"; } > \"$CORVELA_STUB_REPORT.part\" &&\n"
        "  mv \"$CORVELA_STUB_REPORT.part\" \"$CORVELA_STUB_REPORT\"\n";
    return writeFile(path, script)
        && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                           | QFileDevice::ExeOther);
}

std::optional<StubReport> launchDesktopEntry(const QString& entryPath, const QString& reportPath,
                                             QString* failure) {
    QProcess gio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVELA_STUB_REPORT"), reportPath);
    gio.setProcessEnvironment(environment);
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entryPath});
    // failure must point to a QString. It is written only when nullopt is returned.
    if (!gio.waitForFinished(10000) || gio.exitCode() != 0) {
        *failure = QStringLiteral("gio launch failed: ") + QString::fromLocal8Bit(gio.readAll());
        return std::nullopt;
    }
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(reportPath) && !deadline.hasExpired()) QThread::msleep(20);
    const QStringList lines =
        QString::fromLocal8Bit(readAll(reportPath)).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() != 2) {
        *failure = QStringLiteral("the started program reported nothing");
        return std::nullopt;
    }
    return StubReport{lines.at(0), lines.at(1)};
}

QString desktopFileComplaints(const QString& entryPath) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {entryPath});
    if (!validator.waitForFinished(10000)) return QStringLiteral("desktop-file-validate hung");
    const QString output = QString::fromLocal8Bit(validator.readAll()).trimmed();
    // A non-zero exit is always a complaint, and the text is "failed" when the tool printed
    // nothing.
    if (validator.exitCode() != 0) return output.isEmpty() ? QStringLiteral("failed") : output;
    // Hints are advice; errors and warnings are not.
    QStringList complaints;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.contains(QStringLiteral("error:")) || line.contains(QStringLiteral("warning:"))) {
            complaints.append(line);
        }
    }
    return complaints.join(u'\n');
}

bool hasProgram(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

QMap<QString, QString> desktopEntryFields(const QString& entryPath) {
    QMap<QString, QString> fields;
    const QStringList lines = QString::fromUtf8(readAll(entryPath)).split(u'\n');
    bool inMainGroup = false;
    for (const QString& line : lines) {
        // Any later group header ends the main group, so keys of other groups are ignored.
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // This skips lines without '=' and lines that start with it. Keys and values are not
        // trimmed, and a repeated key keeps its last value.
        if (!inMainGroup || equals <= 0) continue;
        fields.insert(line.left(equals), line.mid(equals + 1));
    }
    return fields;
}

bool assembleDistribution(const QString& distFolder, const QString& mainProgram,
                          QString* failure) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(CORVELA_CMAKE_COMMAND),
                {QStringLiteral("-DSOURCE_DIR=" CORVELA_SOURCE_DIR),
                 QStringLiteral("-DDIST_DIR=") + distFolder,
                 QStringLiteral("-DSETUP_PROGRAM=" CORVELA_SETUP_PROGRAM),
                 QStringLiteral("-DMAIN_PROGRAM=") + mainProgram,
                 QStringLiteral("-P"), QStringLiteral(CORVELA_ASSEMBLE_DIST)});
    // A crash counts as failure, and the merged output becomes the failure text.
    if (!cmake.waitForFinished(60000) || cmake.exitStatus() != QProcess::NormalExit
        || cmake.exitCode() != 0) {
        *failure = QString::fromLocal8Bit(cmake.readAll());
        return false;
    }
    return true;
}

QStringList filesBelow(const QString& folder) {
    QStringList files;
    // Hidden is needed for dot files to be listed. Directories themselves are never returned.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) files.append(base.relativeFilePath(it.next()));
    files.sort();
    return files;
}

}  // namespace corvela::setup::testing
