#pragma once
// The command line that starts a desktop application with one file, built from the
// application's desktop entry (the freedesktop.org Desktop Entry format) without a shell.

#include <optional>
#include <string>
#include <vector>

namespace corvela {

// The keys of an entry's [Desktop Entry] group that a launch needs, unescaped.
struct DesktopEntry {
    std::string exec;
    std::string name;
    std::string icon;
    bool terminal = false; // the program runs in a terminal window
};

// Reads the [Desktop Entry] group of a desktop file's text (UTF-8); nothing when it has no Exec.
std::optional<DesktopEntry> parseDesktopEntry(const std::string& text);

// Program and arguments that open `filePath` with the entry: the Exec line split by its quoting
// rules, its field codes replaced (%f %F by the path, %u %U by `fileUrl`, %i %c %k, %%), and the
// path added at the end when the line takes no file. Nothing when the line is empty or its
// quoting is broken.
std::optional<std::vector<std::string>> launchCommand(const DesktopEntry& entry, const std::string& entryPath,
    const std::string& filePath, const std::string& fileUrl);

} // namespace corvela
