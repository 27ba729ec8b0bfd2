/*
 * Builds the text of a desktop menu entry for the installed program and writes it to disk.
 * desktopEntryText puts the fixed keys together with Comment, Exec and Path. The Exec value comes
 * from execCommandLine, which quotes the target with execArgument, and every value then goes
 * through desktopEntryString's escaping. writeDesktopEntry creates the entry's folder first and
 * then writes through QSaveFile, so the file is replaced only when the whole text has been
 * written.
 */
#include "desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace corvela::setup {

namespace {

// For example, "/opt/a=b/corvela" or "/opt/50%/corvela" returns true, and "/opt/corvela" returns
// false.
bool needsLauncherShell(const QString& programPath) {
    return programPath.contains(u'%') || programPath.contains(u'=');
}

}  // namespace

// The \s rule applies only to the first character: " a b" becomes "\sa b", so later blanks stay as
// they are. Any character not listed is copied unchanged.
QString desktopEntryString(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value.at(index);
        if (character == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (character == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (character == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (character == u'\r') {
            escaped += QStringLiteral("\\r");
        } else if (character == u' ' && index == 0) {
            escaped += QStringLiteral("\\s");
        } else {
            escaped += character;
        }
    }
    return escaped;
}

// For example, ab"c%d becomes "ab\"c%%d" with the enclosing double quotes. The quotes are always
// added, even for an empty argument, which gives "".
QString execArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar character : argument) {
        if (character == u'"' || character == u'`' || character == u'$' || character == u'\\') {
            quoted += u'\\';
            quoted += character;
        } else if (character == u'%') {
            quoted += QStringLiteral("%%");
        } else {
            quoted += character;
        }
    }
    return quoted + u'"';
}

// With target /opt/a=b/corvela the result is /bin/sh -c "exec \"\$0\"" "/opt/a=b/corvela". The
// shell therefore runs exec "$0" with the path as $0. link.arguments is appended unquoted, so it
// must already be in Exec syntax.
QString execCommandLine(const DesktopLink& link) {
    QString commandLine = execArgument(link.targetPath);
    if (needsLauncherShell(link.targetPath)) {
        commandLine = QStringLiteral("/bin/sh -c ") + execArgument(QStringLiteral("exec \"$0\""))
            + u' ' + commandLine;
    }
    if (!link.arguments.isEmpty()) commandLine += u' ' + link.arguments;
    return commandLine;
}

// The string escaping runs after the Exec quoting, so each backslash added by the quoting is
// doubled again. For example, \" from execArgument appears in the file as \\".
QString desktopEntryText(const DesktopLink& link) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=Corvela\n")
        + QStringLiteral("Comment=") + desktopEntryString(link.description) + u'\n'
        + QStringLiteral("Exec=") + desktopEntryString(execCommandLine(link)) + u'\n'
        + QStringLiteral("Path=") + desktopEntryString(link.workingDirectory) + u'\n'
        + QStringLiteral("Terminal=false\n");
}

// A relative value such as "data" is ignored just like an unset one. cleanPath removes doubled or
// trailing slashes, so "/x/" gives "/x/applications".
QString applicationsFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(dataHome)
        ? dataHome
        : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/applications"));
}

// If create_directories finds the folder already there, it reports no error. On any early return
// the QSaveFile is dropped without commit, so an existing entry stays untouched.
std::optional<QString> writeDesktopEntry(const DesktopLink& link, const QString& entryPath) {
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(QFileInfo(entryPath).path()).toStdString()),
        error);
    if (error) return QString::fromLocal8Bit(error.message().c_str());

    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QByteArray content = desktopEntryText(link).toUtf8();
    if (file.write(content) != content.size()) return file.errorString();
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

}  // namespace corvela::setup
