#pragma once
// LED-PAR colour desks: one small desk per RGB fixture (red, green, blue, optionally master and
// effect channels), fifteen colour buttons and five groups. A colour clicked on one desk is
// taken by every desk sharing one of its ticked groups. Desks are saved as .prl files.

#include "app/window_state.h"
#include "output/desk.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kMaxLedParDesks = 49;
inline constexpr int kLedParColourButtons = 15;
inline constexpr int kLedParMixButton = 15; // its colour is the one mixed with the faders
inline constexpr int kLedParGroups = 5;
inline constexpr int kLedParLinesPerDesk = 15;
inline constexpr int kLedParLastStartIndex = 508; // the start list offers 0..508
inline constexpr int kLedParDeskWidth = 200;
inline constexpr int kLedParDeskHeight = 250;
inline constexpr const char* kLedParFirstName = "PARL";

// The channel fields in their order on the desk and in the file.
enum LedParField { Red = 0, Green, Blue, Master, Effect };
inline constexpr int kLedParFields = Effect + 1;

struct LedParColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const LedParColour&) const = default;
};

// The colour of button 1..15 ("ColB1".."ColB15"); 15 starts black and is then mixed per desk.
LedParColour ledParButtonColour(int button);

struct LedParDesk {
    // Saved.
    std::string name;
    int top = 0;
    int left = 0;
    int channelCount = 3; // 3, 4 or 5
    int startIndex = 0;   // entry of the start list, 0..508
    std::array<bool, kLedParGroups> groups{};
    std::array<int, kLedParFields> channels{}; // red, green, blue, master, effect
    // Not saved.
    LedParColour colour;
    int master = 0;
    int effect = 0;
    LedParColour mixed; // the colour of this desk's button 15
    bool coloured = false; // a colour was given: the colour label shows its values

    // Master is used with 4 and 5 channels, effect with 5.
    bool fieldUsed(int field) const { return field < 3 || field < channelCount; }
    bool sameSaved(const LedParDesk& other) const
    {
        return name == other.name && top == other.top && left == other.left &&
            channelCount == other.channelCount && startIndex == other.startIndex && groups == other.groups &&
            channels == other.channels;
    }
};

// "R  G  B " before any colour, then "R255 G0 B0".
std::string ledParColourText(const LedParDesk& desk);

// The place of the i-th desk (from 0) when arranged in a window `width` wide; the fader box
// takes the place after the last desk.
ControlPlace arrangedLedParPlace(int index, int windowWidth);

class LedParBoard {
public:
    const std::vector<LedParDesk>& desks() const { return desks_; }
    const LedParDesk& desk(int index) const { return desks_.at(static_cast<std::size_t>(index)); }
    int count() const { return static_cast<int>(desks_.size()); }
    bool full() const { return count() >= kMaxLedParDesks; }

    // The desk last entered or clicked; -1 while there is none.
    int current() const { return current_; }
    void setCurrent(int index);

    // The name offered for the next desk: the last desk's name cut before its first digit,
    // then the new desk's number ("PARL1").
    std::string proposedName() const;
    // A desk after the last one, with its channels following the last desk's; nothing when all
    // 49 are made. The new desk is the current one.
    std::optional<int> addDesk(const std::string& name);
    // Loaded desks after the present ones, as they were saved; false (and nothing added) when
    // they do not fit.
    bool addDesks(const std::vector<LedParDesk>& loaded);

    // Changes the operator makes; each is refused (false, nothing changed) when a channel in
    // use would leave 1..510.
    bool setChannelCount(int index, int count);
    bool setStartIndex(int index, int startIndex);
    bool setChannel(int index, int field, long long channel);
    void setGroup(int index, int group, bool ticked);
    void moveDesk(int index, int left, int top);
    void arrange(int windowWidth);

    // Button 1..15 clicked on a desk: it becomes current and takes the colour, and every desk
    // sharing one of its ticked groups follows.
    void clickColour(int index, int button);
    // The operator moved a fader: the current desk's button 15 takes the mixed colour, the desk
    // takes master and effect, and button 15 is clicked.
    void mixColour(LedParColour mixed, int master, int effect);

    // Every desk's levels into the channel levels; a channel outside 1..510 is skipped, never
    // stopping the desks after it.
    void output(Desk& desk) const;

private:
    std::vector<LedParDesk> desks_;
    int current_ = -1;
};

// .prl: per desk 15 lines (name, top, left, channel count, start index, five flags "TRUE" or
// "FALSE", five channel fields). Channels in use must be 1..510.
std::vector<LedParDesk> readLedParFile(const std::filesystem::path& file);
void writeLedParFile(const std::filesystem::path& file, const std::vector<LedParDesk>& desks);

} // namespace corvela
