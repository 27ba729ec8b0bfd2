#pragma once
// "sndctrl.ini": the sound control's settings (lines 1-34), after them the program password's
// lines (app/password.h), and after those, behind the line "BEAT", the beat settings added
// later (mode, bars carried through a break). A file without them was made for the threshold.

#include "app/password.h"
#include "sound/beat_tracker.h"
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
inline constexpr const char* kBeatSectionMarker = "BEAT";
inline constexpr int kLongestHoldBars = 8;

// What makes a beat: a block reaching the threshold, or the beat tracker's predicted beat.
enum class BeatMode { Threshold = 0, Tracking = 1 };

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
    // -130..10. Silence is level 1: a threshold that silence reaches would fire on every block.
    int threshold = -10;
    bool autoThreshold = false;
    std::array<bool, 4> tablesFollowingBeat{true, false, false, false}; // A-D
    int sampleRateIndex = 1; // 44100
    std::array<SoundBand, kSoundBands> bands{};
    // New settings follow music; a file without the beat section keeps the threshold.
    BeatMode mode = BeatMode::Tracking;
    BeatTrackerSettings tracker;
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

// The sound settings as a show keeps them: the same file without the password lines, so a show
// copied to another desk never carries or replaces that desk's password. Reading one takes only
// the sound settings; whatever password lines it may hold are checked and left aside.
void writeShowSoundSettings(const std::filesystem::path& file, const SoundSettings& sound);
SoundSettings readShowSoundSettings(const std::filesystem::path& file, const SoundSettings& current);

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
    // Rereads only the password (the lock and its unlock attempts): the sound settings the
    // operator has not saved stay. Same answers as reload().
    bool reloadPassword();
    // Whatever changed the sound settings calls this, so what shows them follows.
    void settingsChanged()
    {
        if (changed)
            changed();
    }
    // Writes the sound settings with this password; the password is held only once the file is
    // written. Throws FileError.
    void save(const StoredPassword& password);
    // Sound settings from elsewhere (a show): they replace the desk's, the password stays.
    void takeSettings(const SoundSettings& settings)
    {
        sound = settings;
        settingsChanged();
    }
    // The sound settings differ from what the file holds (as last read or written).
    bool unsaved() const { return sound != fileSound_; }

    SoundSettings sound;
    StoredPassword password;
    // The file held the password itself (an older file): the next save writes its hash.
    bool clearTextPasswordRead = false;
    // Told after every change of `sound` (a reload that took the file included).
    std::function<void()> changed;

private:
    std::filesystem::path file_;
    bool damaged_ = false;
    SoundSettings fileSound_;
};

} // namespace corvela
