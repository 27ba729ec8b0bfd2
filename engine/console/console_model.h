#pragma once
// The main console's logic: twelve paged faders over the 510 channels, the master,
// flash and switch buttons, channel modes and the named values of the fader menu.

#include "output/desk.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace corvela {

inline constexpr int kConsoleFaders = 12;
inline constexpr int kPageCount = 43;
inline constexpr int kLastScrollPosition = 499;

struct FlashModifiers {
    bool alt = false;
    bool ctrl = false;
};

// What a named-value addition did.
enum class NamedValueResult { Added, NoFreeSlot, InvalidValue, InvalidName };

class ConsoleModel {
public:
    explicit ConsoleModel(Desk& desk);

    Desk& desk() { return desk_; }

    // Channel shown by fader k (1..12); 0 when the fader has none (end of the last page).
    int channelOfFader(int fader) const;
    int firstChannel() const { return firstChannel_; }
    int currentPage() const { return currentPage_; }
    int chosenPage() const { return chosenPage_; }
    int scrollPosition() const { return scrollPosition_; }
    int faderPosition(int fader) const { return faderPosition_[fader]; }
    bool faderEnabled(int fader) const;

    static std::string pageCaption(int page);
    // Channel number text of channel button k; empty when the fader has no channel.
    std::string buttonCaption(int fader) const;
    // The channel flag followed by the level (the output level for mastered channels).
    std::string valueLabel(int fader) const;
    // Upper end of the selection bar; a mastered fader shows its master-scaled level.
    int selectionStart(int fader) const;
    std::string faderHint(int fader) const;

    // The operator or the program moved fader k.
    void faderMoved(int fader, int position);
    // The master fader moved: labels follow, levels stay.
    void masterMoved(int position);
    // Re-runs the change of each fader at its position (after a flag or inversion changed).
    void rerunFaderChanges();
    // Console refresh: global link, then every fader with a channel moves to its level.
    void refresh();

    void choosePage(int page);
    void scrollTo(int position);

    void flashPress(int channel, FlashModifiers modifiers);
    void flashRelease(int channel);
    // Whether a flash button of the channel is held down (by the mouse or a control surface).
    bool flashHeld(int channel) const { return isChannel(channel) && flashHeld_[static_cast<std::size_t>(channel)]; }
    // Told whenever a flash button is pressed or released, so pad lights follow at once.
    void setFlashListener(std::function<void()> listener) { flashListener_ = std::move(listener); }
    // Answer to the flash-button type question ("S", "T" or "I"); false when nothing changed.
    bool applyFlashType(int channel, const std::string& answer);
    void changeModeByModifiers(int channel, FlashModifiers modifiers);

    // Direct entry: the fader position for a typed value, nothing when it is not 0..255.
    std::optional<int> positionForTypedValue(int fader, const std::string& typed) const;

    NamedValueResult addNamedValue(int channel, const std::string& name, const std::string& valueText);
    void setFunctionName(int channel, const std::string& name);
    void toggleSequencePermit(int channel);

private:
    void fillNamesFrom(int first);
    void holdFlash(int channel, bool held);

    Desk& desk_;
    int firstChannel_ = 1;
    int currentPage_ = 1;
    int chosenPage_ = 1;
    int scrollPosition_ = 1;
    std::array<int, kConsoleFaders + 1> faderPosition_{};
    PerChannel<bool> flashHeld_{};
    std::function<void()> flashListener_;
};


} // namespace corvela
