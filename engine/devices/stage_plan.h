#pragma once
// The stage plan's data: where each device's icon stands, where the plan's window stands, and
// the names and formats of the files that keep them. The pictures themselves belong to the
// window; here are only their file names.
//
// Icon position file (device name + ".sgd"): two lines, icon left and icon top.
// Stage layout file (".stg"): four lines, window left, top, width and height.

#include "devices/groups.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kStageIconWidth = 68;
inline constexpr int kStageIconHeight = 74;
// The background leaves this much of the window free below it.
inline constexpr int kStageBackgroundMargin = 30;

inline constexpr const char* kStagesFolder = "Stages";
inline constexpr const char* kFixturesFolder = "Fixtures";
inline constexpr const char* kDefaultIconPicture = "Tavik.bmp";
inline constexpr const char* kDefaultBackground = "StageBack.jpg";
inline constexpr const char* kDefaultStageLayout = "StageBack.stg";

// Where a new device's icon stands unless its position file says otherwise.
ControlPlace initialIconPlace(int deviceNumber);
// Arranging walks the pictures after the background: the hidden template icon is picture 0, so
// device icon i (0 first) goes to 90 + 90 (i + 1); tops are kept.
int arrangedIconLeft(int iconIndex);

ControlPlace readIconPositionFile(const std::filesystem::path& file);
void writeIconPositionFile(const std::filesystem::path& file, const ControlPlace& place);
// Left, top, width and height; the state stays normal.
WindowPlace readStageLayoutFile(const std::filesystem::path& file);
void writeStageLayoutFile(const std::filesystem::path& file, const WindowPlace& place);

// A device's icon files are named by deviceFileOf (device_files.h) with the device's file stem.
// The first regular file among a device's icon pictures, for each stem in turn: the Stages
// folders of the roots in order, then their Fixtures folders. Nothing when there is none.
std::optional<std::filesystem::path> findIconPicture(
    const std::vector<std::filesystem::path>& roots, const std::vector<std::string>& stems);
// The first regular icon position file in the Stages folders of the roots, for each stem in turn.
std::optional<std::filesystem::path> findIconPositionFile(
    const std::vector<std::filesystem::path>& roots, const std::vector<std::string>& stems);

enum class PictureFormat { Jpeg, Bmp };
// The format a picture's name says: ".jpg" and ".jpeg" JPEG, ".bmp" BMP, in any case.
std::optional<PictureFormat> pictureFormatOf(const std::filesystem::path& file);
// A background name as chosen: kept when its extension names a format, otherwise ".jpg" added.
std::filesystem::path backgroundFileName(const std::filesystem::path& chosen);
// The stage layout file saved beside a background picture: its extension replaced by "stg".
std::filesystem::path stageLayoutFileFor(const std::filesystem::path& picture);

// The stage files of a device group file in the Stages folder: its base name with "stg" and "jpg".
struct StageFiles {
    std::filesystem::path layout;
    std::filesystem::path background;
};
StageFiles stageFilesOfGroup(const std::filesystem::path& groupFile, const std::filesystem::path& stagesFolder);

} // namespace corvela
