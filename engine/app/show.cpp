/*
 * Reads and writes a show folder's manifest, maps part kinds to their manifest names and file
 * names, checks part paths, replaces a show folder as a whole, and keeps the list of recent shows.
 * readShowManifest and writeShowManifest go through the same fields in the same order, so a change
 * to one needs the same change to the other. Part kinds index two parallel name tables by their
 * enum value, and showPartKind maps a name back to its kind by its place in the table.
 * writeShowFolder has the caller fill a fresh folder and swaps it in only afterwards, keeping the
 * old show until the swap has succeeded.
 */
#include "app/show.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace corvela {

namespace {

// Entries stand in ShowPartKind order, because showPartName and showPartKind index by that order.
// A new kind needs its name at the same place.
const std::array<std::string, kShowPartKinds>& partNames()
{
    static const std::array<std::string, kShowPartKinds> names{"scenes", "levels", "sequenceA", "sequenceB",
        "sequenceC", "sequenceD", "groups", "devices", "ledpar", "sync", "macro1", "macro2", "macro3", "macro4",
        "macro5", "macro6", "macro7", "macro8", "functionkeytable", "library", "startsettings", "functionkeys",
        "sound"};
    return names;
}

// Parallel to partNames: each kind's file name stands at the same index as its manifest name.
const std::array<std::string, kShowPartKinds>& partFileNames()
{
    static const std::array<std::string, kShowPartKinds> names{"scenes.sce", "levels.sce", "tableA.squ",
        "tableB.squ", "tableC.squ", "tableD.squ", "groups.gpf", "devices.grg", "ledpar.prl", "groups.syc",
        "macro1.mkr", "macro2.mkr", "macro3.mkr", "macro4.mkr", "macro5.mkr", "macro6.mkr", "macro7.mkr",
        "macro8.mkr", "keys.fkt", "default.bib", "corvela.ini", "default.fsc", "sndctrl.ini"};
    return names;
}

bool flag(LineCursor& cursor)
{
    // A flag is an integer line bounded to 0..1, and only 1 counts as true.
    return cursor.integer(0, 1) == 1;
}

int number(LineCursor& cursor, int min, int max)
{
    return static_cast<int>(cursor.integer(min, max));
}

// Window places as the windowing system reports them; far outside any screen is no place.
constexpr int kLargestPlace = 100000;

FileError writeFault(const std::filesystem::path& file, const std::error_code& error)
{
    return FileError(file, 0, FileFault::CannotWrite, {error.message()});
}

} // namespace

const std::string& showPartName(ShowPartKind kind)
{
    return partNames().at(static_cast<std::size_t>(kind));
}

std::optional<ShowPartKind> showPartKind(const std::string& name)
{
    const auto& names = partNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    // The distance from the first entry is the enum value, since the table follows ShowPartKind
    // order.
    return static_cast<ShowPartKind>(found - names.begin());
}

std::string showPartFileName(ShowPartKind kind)
{
    return partFileNames().at(static_cast<std::size_t>(kind));
}

const ShowPart* ShowManifest::part(ShowPartKind kind) const
{
    const auto found = std::find_if(parts.begin(), parts.end(), [kind](const ShowPart& part) { return part.kind == kind; });
    return found == parts.end() ? nullptr : &*found;
}

std::optional<std::string> showPartPath(const std::string& written)
{
    std::string path = written;
    // Backslashes become slashes first, so "scenes\a.sce" and "scenes/a.sce" are checked alike and
    // both come back as "scenes/a.sce". A colon is refused anywhere, which also rules out drive
    // letters.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find(':') != std::string::npos)
        return std::nullopt;
    // Every step a plain name: no "..", no ".", no empty step, nothing unprintable.
    std::size_t start = 0;
    // Each pass takes the text up to the next slash. After the last step, end is path.size() and
    // start becomes size + 1, which ends the loop. Because the path neither starts nor ends with a
    // slash, an empty step can only come from a doubled slash, as in "a//b".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..")
            return std::nullopt;
        start = end + 1;
    }
    // Bytes below 0x20 are refused, while bytes from 0x80 up pass.
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    return path;
}

std::filesystem::path showPartFile(const std::filesystem::path& folder, const ShowPart& part)
{
    return folder / std::filesystem::path(part.path);
}

ShowManifest readShowManifest(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    if (const std::string header = cursor.text(); header != kShowManifestHeader)
        cursor.fail(FileFault::NotThePointHeader, {header, kShowManifestHeader});
    ShowManifest manifest;
    // Values come in a fixed order: version, closed, master, output, the parts, the windows, then
    // the version 2 macro lines.
    manifest.version = number(cursor, 1, 1000000);
    manifest.closed = flag(cursor);
    manifest.masterPosition = number(cursor, 0, 255);
    manifest.outputRunning = flag(cursor);
    const int parts = number(cursor, 0, kMostShowParts);
    std::set<std::string> named;
    for (int index = 0; index < parts; ++index) {
        const std::string name = cursor.text();
        const std::string written = cursor.text();
        // The path is checked before the name, so a path leaving the folder fails the whole
        // manifest even for a part this version does not know.
        const auto path = showPartPath(written);
        // A path leaving the show folder is out of the show's reach.
        if (!path)
            cursor.fail(FileFault::CannotReach, {written});
        const auto kind = showPartKind(name);
        // Only the first entry of a name is kept. An unknown name or a repeated one goes to
        // leftOut, so a later version's parts do not stop the show from opening.
        if (kind && named.insert(name).second)
            manifest.parts.push_back({*kind, *path});
        else
            manifest.leftOut.push_back(name);
    }
    const int windows = number(cursor, 0, kMostShowWindows);
    for (int index = 0; index < windows; ++index) {
        ShowWindow window;
        window.name = cursor.text();
        window.shown = flag(cursor);
        window.left = number(cursor, -kLargestPlace, kLargestPlace);
        window.top = number(cursor, -kLargestPlace, kLargestPlace);
        window.width = number(cursor, 0, kLargestPlace);
        window.height = number(cursor, 0, kLargestPlace);
        manifest.windows.push_back(std::move(window));
    }
    // A version 1 manifest has no macro lines, so it keeps the defaults: playback off and every
    // slot disabled. Afterwards, lines left unread are allowed only when the manifest's version is
    // newer than kShowFormatVersion; an older or equal one must end there.
    if (manifest.version >= 2) {
        manifest.macrosRunning = flag(cursor);
        for (bool& enabled : manifest.macroSlotsEnabled)
            enabled = flag(cursor);
    }
    // A later version may say more after that.
    if (manifest.version <= kShowFormatVersion)
        cursor.requireEnd();
    return manifest;
}

void writeShowManifest(const std::filesystem::path& file, const ShowManifest& manifest)
{
    // Always writes this version's number and every field it reads, macro lines included. leftOut
    // is not written, so unknown parts drop out on the next save.
    std::vector<std::string> lines{kShowManifestHeader, std::to_string(kShowFormatVersion),
        manifest.closed ? "1" : "0", std::to_string(manifest.masterPosition), manifest.outputRunning ? "1" : "0",
        std::to_string(manifest.parts.size())};
    for (const auto& part : manifest.parts) {
        lines.push_back(showPartName(part.kind));
        lines.push_back(part.path);
    }
    lines.push_back(std::to_string(manifest.windows.size()));
    for (const auto& window : manifest.windows) {
        lines.insert(lines.end(), {window.name, window.shown ? "1" : "0", std::to_string(window.left),
                                      std::to_string(window.top), std::to_string(window.width),
                                      std::to_string(window.height)});
    }
    lines.push_back(manifest.macrosRunning ? "1" : "0");
    for (const bool enabled : manifest.macroSlotsEnabled)
        lines.push_back(enabled ? "1" : "0");
    writeTextLines(file, lines);
}

std::filesystem::path showFolderName(const std::filesystem::path& chosen)
{
    std::filesystem::path folder = chosen;
    // Trailing separators leave a path with no file name, so they are stripped first. "shows/Gig/"
    // becomes "shows/Gig" and then "shows/Gig.show". "Gig.show" stays as it is, while "Gig.v2"
    // becomes "Gig.v2.show".
    while (!folder.empty() && !folder.has_filename())
        folder = folder.parent_path();
    if (folder.extension() != kShowFolderSuffix)
        folder += kShowFolderSuffix;
    return folder;
}

void writeShowFolder(const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path& fresh)>& write)
{
    auto fresh = folder;
    fresh += ".new";
    auto old = folder;
    old += ".old";
    std::error_code error;
    // A fresh folder left behind by an earlier failed write is cleared first. If it could not be
    // cleared, create_directory returns false and the write stops with a file-exists fault.
    std::filesystem::remove_all(fresh, error);
    if (!std::filesystem::create_directory(fresh, error) || error)
        throw writeFault(fresh, error ? error : std::make_error_code(std::errc::file_exists));
    try {
        const FreshFolderWrite parts(fresh, folder);
        write(fresh);
        parts.finish();
    } catch (...) {
        std::filesystem::remove_all(fresh, error);
        throw;
    }
    // symlink_status makes a link at the show's name count as existing, even one that leads
    // nowhere.
    const bool replacing = std::filesystem::exists(std::filesystem::symlink_status(folder, error));
    if (replacing) {
        std::filesystem::remove_all(old, error);
        // The old show is moved aside rather than removed, so it can be put back if the next
        // rename fails.
        std::filesystem::rename(folder, old, error);
        if (error) {
            // The fault is built before cleanup, because the cleanup calls reuse and overwrite
            // error.
            const auto fault = writeFault(folder, error);
            std::filesystem::remove_all(fresh, error);
            throw fault;
        }
    }
    std::filesystem::rename(fresh, folder, error);
    if (error) {
        const auto fault = writeFault(folder, error);
        if (replacing)
            std::filesystem::rename(old, folder, error); // the old show back under its name
        std::filesystem::remove_all(fresh, error);
        throw fault;
    }
    // The old show is removed only after the fresh folder holds the show's name. A failure here is
    // ignored and leaves "NAME.show.old" behind.
    if (replacing)
        std::filesystem::remove_all(old, error);
}

std::vector<std::filesystem::path> readRecentShows(const std::filesystem::path& file)
{
    if (checkFile(file).state == FileState::Missing)
        return {};
    std::vector<std::filesystem::path> shows;
    for (const auto& line : readTextLines(file)) {
        // Empty lines and lines holding only spaces are skipped.
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        const std::filesystem::path show = line;
        // Keeps the first kMostRecentShows distinct paths in file order. Repeats and any lines
        // past the limit are dropped.
        if (shows.size() < static_cast<std::size_t>(kMostRecentShows) &&
            std::find(shows.begin(), shows.end(), show) == shows.end())
            shows.push_back(show);
    }
    return shows;
}

void writeRecentShows(const std::filesystem::path& file, const std::vector<std::filesystem::path>& shows)
{
    std::vector<std::string> lines;
    // generic_string writes "/" between folders whatever the platform.
    for (const auto& show : shows)
        lines.push_back(show.generic_string());
    writeTextLines(file, lines);
}

void addRecentShow(std::vector<std::filesystem::path>& shows, const std::filesystem::path& show)
{
    // Every earlier entry of the show is removed, then the show goes in front. Adding C to A, B, C
    // gives C, A, B, and a sixth entry pushes out the last one.
    std::erase(shows, show);
    shows.insert(shows.begin(), show);
    if (shows.size() > static_cast<std::size_t>(kMostRecentShows))
        shows.resize(static_cast<std::size_t>(kMostRecentShows));
}

} // namespace corvela
