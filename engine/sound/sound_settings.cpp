/*
 * Reads and writes the sound control file line by line in a fixed order: the window position, the
 * beat interval, the threshold, the flags and the sample rate index, then three lines for each
 * band, the password lines, and an optional beat section after its marker. Reading starts from the
 * current settings, so values a file does not reach, or a flag line does not name, keep their
 * current values. SoundControlStore keeps the desk's copy and remembers whether the last read
 * failed, so that the next save first keeps a damaged copy.
 */
#include "sound/sound_settings.h"

#include "files/damaged_copy.h"
#include "files/line_text.h"
#include "files/real_number.h"
#include "files/text_file.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace corvela {

namespace {

// Any other text, such as "true" or "1", leaves the flag as it was.
void readFlag(LineCursor& in, bool& flag)
{
    const std::string line = in.text();
    if (line == "TRUE")
        flag = true;
    else if (line == "FALSE")
        flag = false;
}

// A line that does not parse is reported through in.fail with its text.
float readReal(LineCursor& in)
{
    const std::string line = in.text();
    const auto value = parseSingleReal(line);
    if (!value)
        in.fail(FileFault::NotARealNumber, {line});
    return *value;
}

std::string readChannelList(LineCursor& in)
{
    // As the file keeps it: a stray line break inside the line is a blank.
    std::string list = oneLine(in.text());
    // Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are not counted, so a
    // two-byte "ü" counts once.
    std::size_t characters = 0;
    for (const char c : list)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    if (characters > kChannelListCharacters)
        in.fail(FileFault::TextTooLong, {std::to_string(characters), std::to_string(kChannelListCharacters)});
    return list;
}

} // namespace

SoundControlFile readSoundControlFile(const std::filesystem::path& file, const SoundSettings& current)
{
    LineCursor in(file);
    SoundControlFile read{current, {}};
    SoundSettings& sound = read.sound;
    // in.integer takes the line and enforces the given inclusive range.
    sound.left = static_cast<int>(in.integer(-100000, 100000));
    sound.top = static_cast<int>(in.integer(-100000, 100000));
    sound.minimumBeatInterval = static_cast<int>(in.integer(50, 2000));
    sound.threshold = static_cast<int>(in.integer(-130, 10));
    readFlag(in, sound.autoThreshold);
    // One flag line for each of the four tables, A to D.
    for (bool& table : sound.tablesFollowingBeat)
        readFlag(in, table);
    sound.sampleRateIndex = static_cast<int>(in.integer(0, kSampleRates - 1));
    // A file that ends after the sample rate keeps the current bands and uses threshold mode.
    if (in.atEnd()) {
        sound.mode = BeatMode::Threshold;
        return read;
    }
    for (SoundBand& band : sound.bands) {
        band.centreFrequency = readReal(in);
        band.channelList = readChannelList(in);
        band.amplitudeFactor = readReal(in);
    }
    // The password lines run to the beat section or the end; blank lines after them are no part
    // of them.
    std::vector<std::string> lines;
    // Password lines are collected up to the "BEAT" marker line or the end of the file.
    while (!in.atEnd() && in.peek() != kBeatSectionMarker)
        lines.push_back(in.text());
    // Trailing lines that are empty or hold only spaces are dropped before decoding.
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos)
        lines.pop_back();
    if (!decodePasswordLines(lines, read.password))
        throw FileError(file, kSoundSettingsLines + 1, FileFault::NotAPasswordLine);
    if (in.atEnd()) {
        sound.mode = BeatMode::Threshold; // made before beat tracking: it keeps its threshold
        return read;
    }
    in.text(); // the marker
    // Only 0 or 1 is accepted, matching the two values of BeatMode.
    sound.mode = static_cast<BeatMode>(in.integer(0, 1));
    sound.tracker.holdBars = static_cast<int>(in.integer(0, kLongestHoldBars));
    in.requireEnd();
    return read;
}

void writeSoundControlFile(const std::filesystem::path& file, const SoundSettings& sound, const StoredPassword& password)
{
    const auto flag = [](bool on) { return std::string(on ? "TRUE" : "FALSE"); };
    // Lines are written in the same order the reader expects them.
    std::vector<std::string> lines{std::to_string(sound.left), std::to_string(sound.top),
        std::to_string(sound.minimumBeatInterval), std::to_string(sound.threshold), flag(sound.autoThreshold)};
    for (const bool table : sound.tablesFollowingBeat)
        lines.push_back(flag(table));
    lines.push_back(std::to_string(sound.sampleRateIndex));
    for (const SoundBand& band : sound.bands) {
        lines.push_back(realNumberText(band.centreFrequency));
        // The list is cut to 40 characters, so the reader's length check accepts it.
        lines.push_back(firstCharacters(oneLine(band.channelList), kChannelListCharacters));
        lines.push_back(realNumberText(band.amplitudeFactor));
    }
    for (std::string& line : passwordLines(password))
        lines.push_back(std::move(line));
    // The beat section is always written, so a saved file reads back with its mode and hold bars.
    lines.emplace_back(kBeatSectionMarker);
    lines.push_back(std::to_string(static_cast<int>(sound.mode)));
    lines.push_back(std::to_string(sound.tracker.holdBars));
    writeTextLines(file, lines);
}

void writeShowSoundSettings(const std::filesystem::path& file, const SoundSettings& sound)
{
    writeSoundControlFile(file, sound, StoredPassword::empty()); // the empty password writes no line
}

SoundSettings readShowSoundSettings(const std::filesystem::path& file, const SoundSettings& current)
{
    // Any password lines are decoded and checked by the reader, then dropped here.
    return readSoundControlFile(file, current).sound;
}

namespace {

// The file read whole; a faulty one marks the store damaged (kept aside before the next save).
SoundControlFile readStoreFile(const std::filesystem::path& file, const SoundSettings& sound, bool& damaged)
{
    // The damaged flag is reset on a good read and set on a faulty one before the error is passed
    // on.
    try {
        SoundControlFile read = readSoundControlFile(file, sound);
        damaged = false;
        return read;
    } catch (const FileError&) {
        damaged = true;
        throw;
    }
}

} // namespace

bool SoundControlStore::reload()
{
    // A missing file is left alone, and nothing changes.
    if (checkFile(file_).state == FileState::Missing)
        return false;
    // If this throws, no member below has been assigned yet, so the held settings and password
    // stay.
    SoundControlFile read = readStoreFile(file_, sound, damaged_);
    // Tested before read.password is moved from.
    const bool clearText = !read.password.clearText.empty();
    password = storedPasswordOf(std::move(read.password));
    sound = read.sound;
    fileSound_ = sound;
    // Once set, this stays set until a save writes the hash.
    clearTextPasswordRead = clearTextPasswordRead || clearText;
    settingsChanged();
    return true;
}

bool SoundControlStore::reloadPassword()
{
    if (checkFile(file_).state == FileState::Missing)
        return false;
    SoundControlFile read = readStoreFile(file_, sound, damaged_);
    clearTextPasswordRead = clearTextPasswordRead || !read.password.clearText.empty();
    password = storedPasswordOf(std::move(read.password));
    return true;
}

void SoundControlStore::save(const StoredPassword& newPassword)
{
    // The damaged file is copied aside just once, before the write replaces it.
    if (damaged_) {
        keepDamagedCopy(file_);
        damaged_ = false;
    }
    // If the write throws, fileSound_, the password and the flag keep their old values.
    writeSoundControlFile(file_, sound, newPassword);
    fileSound_ = sound;
    password = newPassword;
    clearTextPasswordRead = false;
}

} // namespace corvela
