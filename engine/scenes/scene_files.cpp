/*
 * Reads and writes the three scene-related file formats in strict line order through LineCursor,
 * which takes one value per line and fails with a FileFault on a bad one. Each reader finishes
 * with requireEnd, so extra lines are rejected. writeSceneFile emits .sce lines in exactly the
 * order readSceneFile takes them. The count and per-record times and names come first, then,
 * channel by channel, every record's membership and value, followed by that channel's fader
 * reference and function name.
 */
#include "scenes/scene_files.h"

#include "console/library.h"
#include "files/line_text.h"
#include "files/text_file.h"

#include <limits>

namespace corvela {

namespace {

// Times are read in 0..INT_MAX, so the narrowing cast in readTime never changes the value.
constexpr long long kLongestTime = std::numeric_limits<int>::max();

int readTime(LineCursor& cursor)
{
    return static_cast<int>(cursor.integer(0, kLongestTime));
}

// A fader reference must be exactly 0 or 255; any other value fails and the message names the
// value read.
int readFaderReference(LineCursor& cursor)
{
    const long long reference = cursor.integer();
    if (reference != 0 && reference != 255)
        cursor.fail(FileFault::NotAFaderReference, {std::to_string(reference)});
    return static_cast<int>(reference);
}

// Function names longer than kMaxNameCharacters are cut on reading.
std::string functionNameFrom(const std::string& line)
{
    return firstCharacters(line, kMaxNameCharacters);
}


} // namespace

SceneFileContent readSceneFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    SceneFileContent content;
    // The count is checked before the resize, so a negative or oversized count fails before
    // anything is allocated.
    const long long count = cursor.integer();
    if (count < 0 || count > kUserScenes)
        cursor.fail(FileFault::TooManyScenes, {std::to_string(count), std::to_string(kUserScenes)});
    content.records.resize(static_cast<std::size_t>(count));
    for (auto& record : content.records) {
        record.fadeTime = readTime(cursor);
        record.dwellTime = readTime(cursor);
        record.name = cursor.text();
    }
    // The layout is channel-major. With 2 records, each channel takes 6 lines: two
    // membership/value pairs, the reference and the name.
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        for (auto& record : content.records) {
            record.membership[channel] = static_cast<std::uint8_t>(cursor.integer(kNotMember, kParked));
            record.value[channel] = static_cast<std::uint8_t>(cursor.integer(0, 255));
        }
        content.faderReference[channel] = readFaderReference(cursor);
        content.functionName[channel] = functionNameFrom(cursor.text());
    }
    cursor.requireEnd();
    return content;
}

void writeSceneFile(const std::filesystem::path& file, const SceneFileContent& content)
{
    const std::size_t count = content.records.size();
    std::vector<std::string> lines;
    // The reserve matches the lines written. For 2 records over 510 channels that is 1 + 6 + 510 *
    // 6 = 3067 lines.
    lines.reserve(1 + 3 * count + kChannelCount * (2 * count + 2));
    lines.push_back(std::to_string(count));
    for (const auto& record : content.records) {
        lines.push_back(std::to_string(record.fadeTime));
        lines.push_back(std::to_string(record.dwellTime));
        // oneLine keeps a name on one line, so the reader's fixed line count still holds.
        lines.push_back(oneLine(record.name));
    }
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        for (const auto& record : content.records) {
            lines.push_back(std::to_string(record.membership[channel]));
            lines.push_back(std::to_string(record.value[channel]));
        }
        lines.push_back(std::to_string(content.faderReference[channel]));
        lines.push_back(oneLine(content.functionName[channel]));
    }
    writeTextLines(file, lines);
}

OlderSceneFileContent readOlderSceneFile(const std::filesystem::path& file)
{
    using Content = OlderSceneFileContent;
    LineCursor cursor(file);
    Content content;
    // The older layout puts channels first, then scenes, then values channel by channel, stored as
    // value[scene][channel].
    for (int channel = 1; channel <= Content::kChannels; ++channel) {
        content.faderReference[channel] = readFaderReference(cursor);
        content.functionName[channel] = functionNameFrom(cursor.text());
    }
    for (int scene = 1; scene <= Content::kScenes; ++scene) {
        content.fadeTime[scene] = readTime(cursor);
        content.sceneName[scene] = cursor.text();
    }
    for (int channel = 1; channel <= Content::kChannels; ++channel) {
        for (int scene = 1; scene <= Content::kScenes; ++scene)
            content.value[scene][channel] = static_cast<std::uint8_t>(cursor.integer(0, 255));
    }
    cursor.requireEnd();
    return content;
}

// The file number is the channel minus one, so channel 1 gives "Fader0.fdr".
std::string membershipFileName(int channel)
{
    return "Fader" + std::to_string(channel - 1) + ".fdr";
}

MembershipFlags readMembershipFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    MembershipFlags flags{};
    // One flag is read per scene slot 1..kSceneSlots; index 0 stays 0.
    for (int scene = 1; scene <= kSceneSlots; ++scene)
        flags[scene] = static_cast<std::uint8_t>(cursor.integer(kNotMember, kParked));
    cursor.requireEnd();
    return flags;
}

void writeMembershipFile(const std::filesystem::path& file, const MembershipFlags& flags)
{
    std::vector<std::string> lines;
    lines.reserve(kSceneSlots);
    for (int scene = 1; scene <= kSceneSlots; ++scene)
        lines.push_back(std::to_string(flags[scene]));
    writeTextLines(file, lines);
}

} // namespace corvela
