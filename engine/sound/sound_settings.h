#pragma once
// "sndctrl.ini": the sound control's settings (lines 1-34) and, after them, the program
// password's lines (app/password.h).

#include "app/password.h"
#include "files/real_number.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace corvela {

inline constexpr int kSoundBands = 8;
inline constexpr int kSoundSettingsLines = 34;
inline constexpr std::size_t kChannelListCharacters = 40;
inline constexpr int kSampleRates = 6; // 48000, 44100, 41000, 22050, 11025, 2205

struct SoundBand {
    float centreFrequency = 0; // Hz
    std::string channelList;   // "4,9,12"
    float amplitudeFactor = 0;
    bool operator==(const SoundBand&) const = default;
};

struct SoundSettings {
    int left = 0;
    int top = 0;
    int minimumBeatInterval = 50; // ms, 50..2000
    int threshold = -1;           // -130..10
    bool autoThreshold = false;
    std::array<bool, 4> tablesFollowingBeat{true, false, false, false}; // A-D
    int sampleRateIndex = 1; // 44100
    std::array<SoundBand, kSoundBands> bands{};
    bool operator==(const SoundSettings&) const = default;
};

struct SoundControlFile {
    SoundSettings sound;
    PasswordLines password;
};

// Reads the file whole. A check-box line that is neither "TRUE" nor "FALSE" keeps the value
// `current` has, and so do the bands of a file that ends after line 10. Throws FileError naming
// the line of a fault.
SoundControlFile readSoundControlFile(const std::filesystem::path& file, const SoundSettings& current);
void writeSoundControlFile(const std::filesystem::path& file, const SoundSettings& sound, const StoredPassword& password);

// Its real numbers are written and read by realNumberText and parseSingleReal (files/real_number.h).

} // namespace corvela

namespace corvela {

// "sndctrl.ini" in the program folder and what the program holds of it: the sound settings and
// the password. It is read and written at the same place.
class SoundControlStore {
public:
    explicit SoundControlStore(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }
    // Rereads the file. A missing file changes nothing (false). A faulty one throws FileError and
    // changes nothing; it is kept as "<name>.damaged" before the next save replaces it.
    bool reload();
    // Writes the sound settings with this password; the password is held only once the file is
    // written. Throws FileError.
    void save(const StoredPassword& password);

    SoundSettings sound;
    StoredPassword password;
    // The file held the password itself (an older file): the next save writes its hash.
    bool clearTextPasswordRead = false;
    // Told after every reload that took the file, so what shows the settings follows them.
    std::function<void()> reloaded;

private:
    std::filesystem::path file_;
    bool damaged_ = false;
};

} // namespace corvela
