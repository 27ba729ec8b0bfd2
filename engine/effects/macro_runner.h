#pragma once
// The eight macro slots and their playback: at each output tick every enabled slot plays its
// next point, X into its PAN channels and Y into its TILT channels. Also the editing steps of a
// slot (clicks on the drawing area, applying offsets and scales, clearing) and the switching of
// slots from the "Macro :" prompt, sequence rows and the sound control.

#include "effects/macro_figures.h"
#include "output/desk.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kMacroSlots = 8;
inline constexpr int kMaxMacroChannels = 10; // per PAN and per TILT list
inline constexpr int kMaxMacroStepWidth = 51;

// "4,9,12": the channels (1..510) up to the first bad entry, which sets `error`. An entry 0
// stands for channel 1. More than kMaxMacroChannels entries is an error too; the first ten stay.
struct MacroChannels {
    std::vector<int> channels;
    bool error = false;
};
MacroChannels parseMacroChannels(const std::string& text);

struct MacroSlot {
    bool created = false;
    bool enabled = false;
    MacroFigure figure = MacroFigure::None;
    std::optional<MacroPoint> first;  // the first click
    std::optional<MacroPoint> second; // the second click (not used by free hand)
    int radius = 0;
    double xFactor = 1.0;
    double yFactor = 1.0;
    double xScalePercent = 100.0;
    double yScalePercent = 100.0;
    MacroPoint offset; // applied offsets: X as typed, Y negated (a positive entry moves up)
    std::string panText;
    std::string tiltText;
    std::vector<int> panChannels;
    std::vector<int> tiltChannels;
    int playbackRow = 1;               // the point played next, 1-based
    std::vector<MacroPoint> points;    // what plays
    std::vector<MacroPoint> drawnPoints; // free hand: the points as drawn, the source for rescaling
    std::optional<MacroPoint> previousFreeHand;
    MacroPoint marker{127, 127}; // where the slot played last, 0..255

    // Stores the list texts and parses them; false when either has a bad entry.
    bool setChannelTexts(const std::string& pan, const std::string& tilt);
};

// What a click on the drawing area did.
enum class AreaPress {
    Ignored,        // both points were set already
    FirstPoint,     // the centre or first corner was set; the second click follows
    FigureDone,     // the figure's points were made
    FreeHandStart,  // the free-hand start point was set
    FreeHandSegment // a free-hand segment was added
};

// A double click on the drawing area: the slot's figure starts afresh.
void startFigure(MacroSlot& slot);

// A left click at a point of the drawing area while `figure` is chosen. `offsetFields` are the
// offset fields as typed (free hand adds them as they are).
AreaPress pressOnArea(MacroSlot& slot, MacroFigure figure, MacroPoint at, int steps, MacroPoint offsetFields);

// "Anwenden": the offsets and scales of the fields become the slot's, and the figure is made
// again from its two clicks (free hand: rescaled from the drawn points). A figure whose second
// click was never made keeps no points.
void applyFigure(MacroSlot& slot, MacroFigure figure, MacroPoint offsetFields, double xScalePercent,
    double yScalePercent, int steps);

// Empties the slot's figure and points and disables it; it stays created.
void clearSlot(MacroSlot& slot);

class MacroRunner {
public:
    explicit MacroRunner(Desk& desk) : desk_(desk) {}

    // Slot 1..8.
    MacroSlot& slot(int number) { return slots_.at(static_cast<std::size_t>(number - 1)); }
    const MacroSlot& slot(int number) const { return slots_.at(static_cast<std::size_t>(number - 1)); }
    int createdSlots() const { return created_; }
    bool isCreated(int number) const { return number >= 1 && number <= created_; }
    // The next slot, enabled; nothing when all eight exist.
    std::optional<int> createSlot();

    // The playback flag: the output tick plays the enabled slots while it is set.
    bool running() const { return running_; }
    void setRunning(bool running);
    void toggleRunning() { setRunning(!running_); }
    // Playback on exactly when some slot is enabled.
    void followEnabledSlots();

    // Rows skipped per step, 1..51.
    int stepWidth() const { return stepWidth_; }
    void setStepWidth(int width);

    // One playback step; called by every output tick. Does nothing while playback is off.
    void step();

    // Enables or disables a created slot; playback follows the enabled slots.
    void setSlotEnabled(int number, bool enabled);
    // Toggles a created slot (the "Macro :" prompt and the sound control); playback follows.
    void toggleSlot(int number);

    // The "Macro :" prompt's answer: "x" toggles playback, "1".."8" a created slot. Returns
    // false when the answer names nothing.
    bool promptCommand(const std::string& answer);
    // A sequence row "M<key>" named "Start" or "Stop": key "x" toggles playback, "1".."8"
    // enables or disables a created slot.
    bool sequenceCommand(const std::string& key, const std::string& action);

    // Sends a drawing-area position (0..255) to a slot's channels while the operator aims.
    void sendPosition(int number, MacroPoint position);

    // Told after every change of a slot's enabled state, of the playback flag and after every
    // step that played: the editor's check boxes and markers follow the runner by this, not by polling.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void write(const MacroSlot& slot, MacroPoint position);
    void changed() const
    {
        if (listener_)
            listener_();
    }

    Desk& desk_;
    std::array<MacroSlot, kMacroSlots> slots_{};
    int created_ = 0;
    bool running_ = false;
    int stepWidth_ = 1;
    std::function<void()> listener_;
};

} // namespace corvela
