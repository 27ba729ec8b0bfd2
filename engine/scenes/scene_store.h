#pragma once
// The scene store: 3001 scene slots addressed by scene number, the scene list the scene desk
// shows, the fader marks that choose the channels of the next scene, and the saved flag.

#include "output/desk.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kSceneSlots = 3001;
inline constexpr int kUserScenes = 500;           // the operator's scenes; scene files hold these
inline constexpr int kHighestCommandScene = 2500; // the highest scene an operator's command names
inline constexpr int kDefaultDwellTime = 1000;    // ms

// Membership flag of a channel in a scene; only kMember makes the channel belong to it.
inline constexpr std::uint8_t kNotMember = 0;
inline constexpr std::uint8_t kMember = 1;
inline constexpr std::uint8_t kParked = 2; // memberships kept in the channel's .fdr file

// Per channel: does the channel go into the next scene made? A parked channel keeps its
// memberships in its .fdr file and is never marked until it is restored.
enum class FaderMark : std::uint8_t { Untouched = 0, Marked = 1, Unmarked = 2, Parked = 3 };

constexpr bool isSceneNumber(long long number) { return number >= 1 && number <= kSceneSlots; }
constexpr bool isCommandSceneNumber(long long number) { return number >= 1 && number <= kHighestCommandScene; }

struct Scene {
    Scene();

    std::string name;
    int fadeTime = 0;  // ms
    int dwellTime = 0; // ms, held after the fade
    // Fader position of each channel when the scene was made: level = |reference - value|.
    PerChannel<std::uint8_t> value{};
    PerChannel<std::uint8_t> membership{};

    bool isMember(int channel) const { return membership[channel] == kMember; }
    // Name cleared, every value 255, no member; the times stay.
    void empty();
    bool operator==(const Scene&) const = default;
};

// The entries of the scene desk's list: " 5) Name". The number before the first ")" is the
// scene the entry stands for.
class SceneList {
public:
    static std::string entryText(int scene, const std::string& name);
    // The scene an entry names; an entry without ")" names scene 1; 0 when no number stands there.
    static int sceneOfEntry(const std::string& entry);
    // The text after the first ")", blanks trimmed.
    static std::string namePart(const std::string& entry);

    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const std::string& at(int position) const { return entries_.at(static_cast<std::size_t>(position)); }
    int sceneAt(int position) const { return sceneOfEntry(at(position)); }
    const std::vector<std::string>& entries() const { return entries_; }

    void clear() { entries_.clear(); }
    void append(int scene, const std::string& name) { entries_.push_back(entryText(scene, name)); }
    void removeAt(int position);
    // Puts the scene's entry in place of every entry naming it, or appends one when none does.
    void setScene(int scene, const std::string& name);
    // Position of the first entry naming the scene.
    std::optional<int> positionOf(int scene) const;
    // Inserts the entry "n) " (no leading blank) before the entry at the position.
    void insertEmpty(int position, int scene);
    // Every entry naming a scene from first to last names the scene one higher, keeping its
    // text from the ")" on.
    void moveUp(int first, int last);
    // The highest scene 1-500 any entry names, and at least the number of entries: the scenes an
    // add must not overwrite.
    int usedUserScenes() const;
    // Records a save writes: one more than the last position with a name; at least 1.
    int recordCount() const;

private:
    std::vector<std::string> entries_;
};

class SceneStore {
public:
    // Scene 1..3001; throws std::out_of_range for any other number. Most of the 3001 are never
    // used, so a scene is made when first changed; until then it reads as a fresh one.
    Scene& scene(int number);
    const Scene& scene(int number) const;
    // Whether the scene was ever changed through scene(); one that was not is a fresh one.
    bool isMade(int number) const;

    SceneList list;
    bool saved = true;                     // the scenes equal the last file saved or loaded
    std::filesystem::path lastSceneFile;   // saved, loaded or added last
    int currentScene = 0;                  // created or called last
    int defaultDwellTime = kDefaultDwellTime;

    // Scene ranges above the operator's (501-1000, 1001-1500, ...) filled from a sequence table's
    // own scene file. Their list entries are the table's, not the operator's: a scene save
    // leaves them out.
    std::set<int> tableRangesLoaded; // the range's first scene
    void tableRangeLoaded(int firstScene) { tableRangesLoaded.insert(firstScene); }
    // Records a scene save writes: one more than the last position whose entry has a name and
    // is not a loaded table's scene; at least 1.
    int userRecordCount() const;

    PerChannel<FaderMark> marks{};
    bool isParked(int channel) const { return marks[static_cast<std::size_t>(channel)] == FaderMark::Parked; }
    bool anyMarked() const;

private:
    // A scene once made, or none while it reads as a fresh one; a copy of the store copies it.
    struct Slot {
        std::unique_ptr<Scene> made;
        Slot() = default;
        Slot(const Slot& other) : made(other.made ? std::make_unique<Scene>(*other.made) : nullptr) {}
        Slot& operator=(const Slot& other)
        {
            made = other.made ? std::make_unique<Scene>(*other.made) : nullptr;
            return *this;
        }
        Slot(Slot&&) noexcept = default;
        Slot& operator=(Slot&&) noexcept = default;
    };
    std::vector<Slot> scenes_ = std::vector<Slot>(kSceneSlots); // scene n at index n - 1
};

} // namespace corvela
