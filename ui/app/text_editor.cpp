#include "app/text_editor.h"

#include "app/launch_command.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace corvela {

namespace {

constexpr int kQueryTimeout = 5000; // ms

ProgramStarter& currentStarter()
{
    static ProgramStarter starter;
    return starter;
}

// The desktop entry the desktop names for a type ("org.gnome.TextEditor.desktop" for text/plain),
// as the desktop's own xdg-mime reports it; empty when none is set or the query fails.
QString defaultApplication(const QString& type)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(kQueryTimeout)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The file of a desktop entry id; "vendor-app.desktop" may also lie at "vendor/app.desktop".
QString desktopEntryFile(const QString& id)
{
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return {};
    QString relative = id;
    for (;;) {
        const QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, relative);
        if (!found.isEmpty())
            return found;
        const auto dash = relative.indexOf(QLatin1Char('-'));
        if (dash < 0)
            return {};
        relative[dash] = QLatin1Char('/');
    }
}

} // namespace

bool openInTextEditor(const QString& file)
{
    const QString entryPath = desktopEntryFile(defaultApplication(QStringLiteral("text/plain")));
    QFile entryFile(entryPath);
    if (entryPath.isEmpty() || !entryFile.open(QIODevice::ReadOnly))
        return false;
    const auto entry = parseDesktopEntry(entryFile.readAll().toStdString());
    if (!entry)
        return false;
    const QString path = QFileInfo(file).absoluteFilePath();
    const auto command = launchCommand(*entry, entryPath.toStdString(), path.toStdString(),
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString());
    if (!command)
        return false;
    QStringList arguments;
    for (const auto& part : *command)
        arguments << QString::fromStdString(part);
    // A terminal editor (vim, nano) started on its own would run unseen: it gets the desktop's
    // terminal, or the operator is told that no editor can be shown.
    if (entry->terminal) {
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty())
            return false;
        arguments.prepend(QStringLiteral("-e"));
        arguments.prepend(terminal);
    }
    const QString program = arguments.takeFirst();
    if (currentStarter())
        return currentStarter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool desktopShowsWebPages()
{
    // What xdg-open falls back to when no application is named for HTML: $BROWSER, then Debian's
    // x-www-browser alternative.
    return !desktopEntryFile(defaultApplication(QStringLiteral("text/html"))).isEmpty() ||
        !qEnvironmentVariableIsEmpty("BROWSER") ||
        !QStandardPaths::findExecutable(QStringLiteral("x-www-browser")).isEmpty();
}

ProgramStarter setProgramStarter(ProgramStarter starter)
{
    return std::exchange(currentStarter(), std::move(starter));
}

} // namespace corvela
