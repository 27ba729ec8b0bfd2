/*
 * Computes icon places, reads and writes the small line files that keep icon and window places,
 * and works out the file names of pictures and layouts. The readers take every value through a
 * LineCursor with bounds and require the file to end after the last one. Finding a file only
 * checks that a regular file is present.
 */
#include "devices/stage_plan.h"

#include "devices/device_files.h"
#include "files/line_text.h"
#include "files/text_file.h"

namespace corvela {

namespace {

constexpr long long kFarthest = 100000; // further off than any screen

bool isRegularFile(const std::filesystem::path& file)
{
    return checkFile(file).state == FileState::Present;
}

} // namespace

ControlPlace initialIconPlace(int deviceNumber)
{
    // Device 3 starts at left 120, top 100, so icons of successive numbers step 40 to the right.
    return {40 * deviceNumber, 100};
}

int arrangedIconLeft(int iconIndex)
{
    // Icon 0 goes to 180 and icon 1 to 270.
    return 90 + 90 * (iconIndex + 1);
}

ControlPlace readIconPositionFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    ControlPlace place;
    place.left = static_cast<int>(cursor.integer(-kFarthest, kFarthest));
    place.top = static_cast<int>(cursor.integer(-kFarthest, kFarthest));
    cursor.requireEnd();
    return place;
}

void writeIconPositionFile(const std::filesystem::path& file, const ControlPlace& place)
{
    writeTextLines(file, {std::to_string(place.left), std::to_string(place.top)});
}

WindowPlace readStageLayoutFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    WindowPlace place;
    place.left = static_cast<int>(cursor.integer(-kFarthest, kFarthest));
    place.top = static_cast<int>(cursor.integer(-kFarthest, kFarthest));
    // Width and height must be at least 1, so a layout of zero size is refused.
    place.width = static_cast<int>(cursor.integer(1, kFarthest));
    place.height = static_cast<int>(cursor.integer(1, kFarthest));
    cursor.requireEnd();
    return place;
}

void writeStageLayoutFile(const std::filesystem::path& file, const WindowPlace& place)
{
    writeTextLines(file, {std::to_string(place.left), std::to_string(place.top), std::to_string(place.width),
                             std::to_string(place.height)});
}

std::optional<std::filesystem::path> findIconPicture(
    const std::vector<std::filesystem::path>& roots, const std::vector<std::string>& stems)
{
    // Stems are the outer loop: every folder and root is tried for the first stem before the
    // second. So with stems "Spot (2)" and "Spot", a "Spot (2)" picture in any root's Fixtures
    // wins over a "Spot" one in Stages.
    for (const auto& stem : stems) {
        for (const char* folder : {kStagesFolder, kFixturesFolder}) {
            for (const auto& root : roots) {
                const auto file = deviceFileOf(root / folder, stem, DeviceFileKind::IconPicture);
                if (isRegularFile(file))
                    return file;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> findIconPositionFile(
    const std::vector<std::filesystem::path>& roots, const std::vector<std::string>& stems)
{
    // Only the Stages folders are searched; stems again come first, then roots.
    for (const auto& stem : stems) {
        for (const auto& root : roots) {
            const auto file = deviceFileOf(root / kStagesFolder, stem, DeviceFileKind::IconPosition);
            if (isRegularFile(file))
                return file;
        }
    }
    return std::nullopt;
}

std::optional<PictureFormat> pictureFormatOf(const std::filesystem::path& file)
{
    // Upper-cased, so ".Jpg" and ".bmp" match alike.
    const std::string extension = upperCase(file.extension().string());
    if (extension == ".JPG" || extension == ".JPEG")
        return PictureFormat::Jpeg;
    if (extension == ".BMP")
        return PictureFormat::Bmp;
    return std::nullopt;
}

std::filesystem::path backgroundFileName(const std::filesystem::path& chosen)
{
    if (pictureFormatOf(chosen))
        return chosen;
    // Appends rather than replaces: "stage" becomes "stage.jpg" and "stage.png" becomes
    // "stage.png.jpg".
    std::filesystem::path named = chosen;
    named += ".jpg";
    return named;
}

std::filesystem::path stageLayoutFileFor(const std::filesystem::path& picture)
{
    std::filesystem::path layout = picture;
    // "back" and "back.jpg" both give "back.stg".
    return layout.replace_extension(".stg");
}

StageFiles stageFilesOfGroup(const std::filesystem::path& groupFile, const std::filesystem::path& stagesFolder)
{
    // Only the group file's name is kept: "/shows/tour.grg" gives "tour.stg" and "tour.jpg" in
    // stagesFolder, wherever the group file lay.
    const std::filesystem::path base = stagesFolder / groupFile.filename();
    std::filesystem::path layout = base;
    std::filesystem::path background = base;
    return {layout.replace_extension(".stg"), background.replace_extension(".jpg")};
}

} // namespace corvela
