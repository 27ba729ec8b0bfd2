#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// Lets test failures show QString parameters as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace corvela::setup::testing {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

    void set(const char* name, const QString& value);
    void unset(const char* name);

private:
    void remember(const char* name);
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

QByteArray readAll(const QString& path);
bool writeFile(const QString& path, const QByteArray& content);

// Writes a shell script named corvela that stands in for the program: when started it writes
// its working directory and its own path, one per line, to $CORVELA_STUB_REPORT.
bool writeStubCorvela(const QString& path);

struct StubReport {
    QString workingDirectory;
    QString programPath;
};

// Starts a desktop entry the way a GLib desktop does (gio launch) and waits for the stub's report.
std::optional<StubReport> launchDesktopEntry(const QString& entryPath, const QString& reportPath,
                                             QString* failure);

// Runs desktop-file-validate; returns its complaints, empty when the entry is valid.
QString desktopFileComplaints(const QString& entryPath);

bool hasProgram(const QString& name);

// Key/value lines of a desktop entry's main group, values as written in the file.
QMap<QString, QString> desktopEntryFields(const QString& entryPath);

// Assembles a distribution folder with the build's assembly script and corvela-setup.
bool assembleDistribution(const QString& distFolder, const QString& mainProgram, QString* failure);

// Every file below folder, hidden ones included, as paths relative to it, sorted.
QStringList filesBelow(const QString& folder);

}  // namespace corvela::setup::testing
