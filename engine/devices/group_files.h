#pragma once
// Group files: the ten group windows with the channel modes and function names of all channels
// (.gpf), and the sibling controller's older files with four groups and the modes of channels
// 1-60 (.grd, read only). Readers read the whole file and return it only when every line is
// sound; otherwise they throw FileError naming the line.

#include "devices/groups.h"
#include "output/desk.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace corvela {

enum class GroupFileKind { Current, Older };

struct GroupFileContent {
    std::vector<GroupSetup> groups;         // ten, or four in an older file; G1 first
    std::vector<ChannelMode> modes;         // channel 1 first: 510, or 60 in an older file
    std::vector<std::string> functionNames; // 510; none in an older file
    bool operator==(const GroupFileContent&) const = default;
};

GroupFileContent readGroupFile(const std::filesystem::path& file, GroupFileKind kind);
void writeGroupFile(const std::filesystem::path& file, const GroupSetups& groups, const Desk& desk);

// Which groups a load takes: true for each group chosen, G1 first.
using GroupChoice = std::array<bool, kGroupCount>;
// The chosen groups of the file replace theirs; the area visibility of every group in the file,
// and the channel modes and function names it holds, apply whatever was chosen.
void applyGroupFile(GroupSetups& groups, Desk& desk, const GroupFileContent& content, const GroupChoice& chosen);

} // namespace corvela
