#pragma once
// A show: one folder ("NAME.show") holding the whole desk, each part in the format the desk
// reads and writes on its own (scenes, tables, groups, devices, LED-PAR desks, ...), and a short
// manifest that lists the parts with their paths relative to the folder, the windows on screen,
// the master and whether the output ran.
//
// Manifest ("show.ini"), one value a line:
//   "Corvela show", format version, closed (1) or still running (0), master fader position
//   0..255, output running (1/0), the number of parts and per part its name and relative path,
//   the number of windows and per window its objectName, shown (1/0), left, top, width, height,
//   listed from the back to the front; from version 2 on: macro playback on (1/0) and, for each
//   of the eight macro slots, whether it is enabled (1/0).
// A manifest of a later version may name parts this version does not know: they are left out
// and named; it may also carry more lines after what this version reads.

#include "effects/macro_runner.h"
#include "files/text_file.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr const char* kShowManifestName = "show.ini";
inline constexpr const char* kShowManifestHeader = "Corvela show";
inline constexpr const char* kShowFolderSuffix = ".show";
inline constexpr int kShowFormatVersion = 2;
inline constexpr int kMostShowParts = 1000;
inline constexpr int kMostShowWindows = 1000;
inline constexpr int kMostRecentShows = 5;

enum class ShowPartKind {
    Scenes,          // .sce: the operator's scenes
    Levels,          // .sce: one record holding every channel's level
    SequenceA,       // .squ and the scene file it names
    SequenceB,
    SequenceC,
    SequenceD,
    Groups,          // .gpf: the ten group windows, channel modes and function names
    Devices,         // .grg naming the .grt files, with the stage plan's files
    LedPar,          // .prl
    SyncGroups,      // .syc
    Macro1,          // .mkr, one a slot
    Macro2,
    Macro3,
    Macro4,
    Macro5,
    Macro6,
    Macro7,
    Macro8,
    FunctionKeyCells, // .fkt: the function-key table's rows
    Library,         // .bib of all 510 channels
    StartSettingsFile, // corvela.ini
    FunctionKeys,    // default.fsc
    SoundSettingsFile, // sndctrl.ini without the password lines: a show never carries the password
    Count
};
inline constexpr std::size_t kShowPartKinds = static_cast<std::size_t>(ShowPartKind::Count);

// The name a part has in the manifest ("scenes", "sequenceA", "macro3", ...).
const std::string& showPartName(ShowPartKind kind);
std::optional<ShowPartKind> showPartKind(const std::string& name);
// The file name a part is saved under in a show folder.
std::string showPartFileName(ShowPartKind kind);

struct ShowPart {
    ShowPartKind kind = ShowPartKind::Scenes;
    std::string path; // relative to the show folder, "/" between folders
    bool operator==(const ShowPart&) const = default;
};

struct ShowWindow {
    std::string name; // objectName
    bool shown = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ShowWindow&) const = default;
};

struct ShowManifest {
    int version = kShowFormatVersion;
    bool closed = true;
    int masterPosition = 0;
    bool outputRunning = true;
    std::vector<ShowPart> parts;
    std::vector<ShowWindow> windows; // from the back to the front
    bool macrosRunning = false;
    std::array<bool, kMacroSlots> macroSlotsEnabled{};
    // Parts of a later version (or named twice), named as the manifest names them; never written.
    std::vector<std::string> leftOut;

    const ShowPart* part(ShowPartKind kind) const;
    // The same show, whichever version wrote it (this version writes its own).
    bool operator==(const ShowManifest& other) const
    {
        return closed == other.closed && masterPosition == other.masterPosition &&
            outputRunning == other.outputRunning && parts == other.parts && windows == other.windows &&
            macrosRunning == other.macrosRunning && macroSlotsEnabled == other.macroSlotsEnabled;
    }
};

// A part's path as a manifest may hold it: relative, inside the folder (no "..", no root, no
// drive), read with "\" or "/" between folders. Nothing for anything else.
std::optional<std::string> showPartPath(const std::string& written);
// The part's file inside the show folder.
std::filesystem::path showPartFile(const std::filesystem::path& folder, const ShowPart& part);

ShowManifest readShowManifest(const std::filesystem::path& file);
void writeShowManifest(const std::filesystem::path& file, const ShowManifest& manifest);

// "NAME.show" for a folder chosen as NAME (or already NAME.show).
std::filesystem::path showFolderName(const std::filesystem::path& chosen);

// Writes a show folder whole: `write` fills a fresh folder beside it ("NAME.show.new"); only
// when every part was written does that folder take the show's name, and the old show is
// removed. Any fault (FileError or a file system error, reported as FileError) leaves the old
// show as it was and removes the fresh folder.
void writeShowFolder(const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path& fresh)>& write);

// The shows opened or saved last, newest first, at most five: "shows.ini" in the program
// folder, one folder a line. A missing file is an empty list.
inline constexpr const char* kRecentShowsName = "shows.ini";
std::vector<std::filesystem::path> readRecentShows(const std::filesystem::path& file);
void writeRecentShows(const std::filesystem::path& file, const std::vector<std::filesystem::path>& shows);
// The show goes first; it is not listed twice, and the sixth one goes.
void addRecentShow(std::vector<std::filesystem::path>& shows, const std::filesystem::path& show);

// The recovery show the desk keeps in its program folder while it runs.
inline constexpr const char* kRecoveryShowName = "recovery.show";

} // namespace corvela
