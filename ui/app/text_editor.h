#pragma once
// Opens a file as plain text in the desktop's text editor: the application the desktop names for
// text/plain, started with the file as an argument and never through a shell. Asking the desktop
// by the file's own type would hand a library to whatever is linked to its extension.
// Tests put a recorder in place of starting the program.

#include <QString>
#include <QStringList>

#include <functional>

namespace corvela {

using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// True when the editor was started.
bool openInTextEditor(const QString& file);
// Whether the desktop has a program to show a web page (the manual): an application named for
// HTML, or the browser xdg-open falls back to.
bool desktopShowsWebPages();
// Replaces starting a program; an empty starter starts it again. Returns the previous starter.
ProgramStarter setProgramStarter(ProgramStarter starter);

} // namespace corvela
