#pragma once
// Synchronous groups: one fader drives a list of channels together, normal channels in step
// with it and inverted ones against it. The member list is kept as the text lines the window
// shows; a line with ")" is a member (" 12) Dimmer"), any other line is an entry line where
// digits are typed. Groups are saved as .syc files.

#include "app/window_state.h"
#include "output/desk.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr const char* kNewSyncGroupName = "Sync.";
inline constexpr const char* kSyncGroupEnd = "endsync";
// A file holding more groups than this is not one the desk made.
inline constexpr int kMaxSyncGroupsInFile = 1000;
inline constexpr int kMaxSyncLinesPerGroup = 4 * kChannelCount;

struct SyncGroup {
    std::string name = kNewSyncGroupName;
    std::vector<std::string> lines{" "};
    int selected = -1; // selected line; -1: none
    bool operator==(const SyncGroup& other) const { return name == other.name && lines == other.lines; }
};

// The channel a member line names (the number before its first ")"), even outside 1..510;
// nothing for an entry line or a member line whose number is no number.
std::optional<long long> syncMemberNumber(const std::string& line);
bool isSyncMemberLine(const std::string& line);
// " 12) " + the channel's function name.
std::string syncMemberLine(const Desk& desk, int channel);

// Sets the members' levels for the fader value v (0..255): a channel gets 255 - |reference - v|.
// The scan stops at the first entry line; true when it did (the console is refreshed then).
bool applySyncGroup(Desk& desk, const SyncGroup& group, int value);

// The answer to the channel prompt ("2-9", "1,2,15,16") as new list lines.
struct SyncAnswer {
    enum class Fault { None, NotANumber, OutsideRange };
    std::vector<std::string> lines;
    Fault fault = Fault::None;
};
SyncAnswer parseSyncAnswer(const Desk& desk, const std::string& answer);

// List keys on the selected line (with no line selected, a line " " is appended first and the
// first line selected).
void syncInsertLine(SyncGroup& group);
void syncTypeDigit(SyncGroup& group, char digit);
void syncEnter(const Desk& desk, SyncGroup& group);
void syncDelete(SyncGroup& group);

// .syc: per group its name, its lines as they stand, "endsync".
std::vector<SyncGroup> readSyncFile(const std::filesystem::path& file);
void writeSyncFile(const std::filesystem::path& file, const std::vector<SyncGroup>& groups);

// Where the g-th group panel (1-based, counting the docked ones) goes when it is created, after
// the panel placed last at `previous`.
inline constexpr int kSyncPanelWidth = 216;
inline constexpr int kSyncPanelHeight = 336;
ControlPlace nextSyncPanelPlace(int count, ControlPlace previous);
// The i-th panel (from 0) when all are arranged four to a row.
ControlPlace arrangedSyncPanelPlace(int index);

} // namespace corvela
