#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace corvela::setup {

// The fields of the menu entry that starts the installed program.
struct DesktopLink {
    QString arguments;         // added after the program; empty for corvela
    QString workingDirectory;  // the install folder
    QString targetPath;        // the installed corvela
    QString description;       // "Corvela + Pellux Control"
};

inline constexpr QStringView kMenuEntryDescription = u"Corvela + Pellux Control";
inline constexpr QStringView kMenuEntryFileName = u"corvela.desktop";

// A value of type string in a desktop entry: "\" becomes "\\", tab, line feed and carriage
// return become \t, \n, \r, and a leading blank becomes \s.
QString desktopEntryString(const QString& value);

// One argument of an Exec command line, quoted: enclosed in double quotes, with a backslash
// before each double quote, backtick, dollar sign and backslash, and every % doubled.
// The string escaping above comes on top.
QString execArgument(const QString& argument);

// The Exec command line (before the string escaping) that starts targetPath. Launchers check
// the program path before they undo %%, and the standard forbids "=" in it; a target whose
// path holds either is started through /bin/sh, which receives the path as an argument.
QString execCommandLine(const DesktopLink& link);

QString desktopEntryText(const DesktopLink& link);

// $XDG_DATA_HOME/applications, or ~/.local/share/applications when XDG_DATA_HOME is unset,
// empty or not absolute.
QString applicationsFolder();

// Writes the entry to entryPath, creating its folder when missing. Returns the reason on failure.
std::optional<QString> writeDesktopEntry(const DesktopLink& link, const QString& entryPath);

}  // namespace corvela::setup
