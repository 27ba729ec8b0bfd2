#pragma once
// The shared channel state every window reads and writes, and the rules that turn it into
// the levels the converter receives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvela {

inline constexpr int kChannelCount = 510;
inline constexpr int kNamedValueSlots = 50;
inline constexpr int kPacketSize = 256;
// The output tick's period in ms: one packet, half of the universe, per tick.
inline constexpr int kOutputTickMs = 30;

using Packet = std::array<std::uint8_t, kPacketSize>;

// Arrays indexed by channel number 1..510; index 0 is unused.
template <typename T>
using PerChannel = std::array<T, kChannelCount + 1>;

enum class ChannelMode : int { Plain = 0, Mastered = 1, GlobalLinked = 2 };

inline constexpr char kFlagNormal = ' ';
inline constexpr char kFlagInverted = 'r';
inline constexpr char kFlagSwitch = 's';

inline constexpr int kFullChannelRange = 509;
inline constexpr int kReducedChannelRange = 63;

struct NamedValue {
    std::string name; // empty: slot unused
    std::uint8_t value = 0;
    bool operator==(const NamedValue&) const = default;
};

// The level sent for a channel: mastered channels follow the master (0..255), inverted ones
// towards 255.
std::uint8_t outputLevelOf(int level, ChannelMode mode, char flag, int master);

constexpr bool isChannel(long long channel) { return channel >= 1 && channel <= kChannelCount; }

// The function names of the channels (index 0 unused), with listeners told of every change, so
// each window that shows a name (a fader's hint) follows it without looking again at every tick.
class ChannelNames {
public:
    // Told the channel whose name changed; 0 when names of several channels changed at once.
    using Listener = std::function<void(int channel)>;

    ChannelNames() : names_(kChannelCount + 1) {}
    // A copy takes the names only: its listeners belong to the original.
    ChannelNames(const ChannelNames& other) : names_(other.names_) {}
    ChannelNames& operator=(const ChannelNames& other)
    {
        assign(other.names_);
        return *this;
    }

    const std::string& operator[](std::size_t channel) const { return names_[channel]; }
    std::size_t size() const { return names_.size(); }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }

    void set(std::size_t channel, std::string name)
    {
        if (names_[channel] == name)
            return;
        names_[channel] = std::move(name);
        tell(static_cast<int>(channel));
    }
    // Sets the names of channels 1.. from a range indexed like this one (index 0 unused); one notice.
    template <typename Range>
    void assign(const Range& names)
    {
        bool changed = false;
        std::size_t channel = 0;
        for (const auto& name : names) {
            if (channel >= names_.size())
                break;
            if (channel > 0 && names_[channel] != name) {
                names_[channel] = name;
                changed = true;
            }
            ++channel;
        }
        if (changed)
            tell(0);
    }

    // Returns a number for forget().
    int listen(Listener listener)
    {
        listeners_.emplace_back(++lastListener_, std::move(listener));
        return lastListener_;
    }
    void forget(int listener)
    {
        std::erase_if(listeners_, [listener](const auto& entry) { return entry.first == listener; });
    }

private:
    void tell(int channel) const
    {
        // A listener may add or remove listeners: call a copy.
        const auto listeners = listeners_;
        for (const auto& [number, listener] : listeners)
            listener(channel);
    }

    std::vector<std::string> names_;
    std::vector<std::pair<int, Listener>> listeners_;
    int lastListener_ = 0;
};

struct Desk {
    Desk();

    // Levels and console state.
    PerChannel<std::uint8_t> level{};        // what the desk asks for, before the master
    PerChannel<std::uint8_t> output{};       // what was computed for the converter
    PerChannel<std::uint8_t> flashBackup{};
    PerChannel<std::uint8_t> sequencePermit{}; // 1: sequences may set the channel
    int globalChannel = -1;                  // channel number - 1; -1: none
    int globalLevel = 0;                     // only the low 8 bits are used
    bool faderSync = false;                  // program moves the faders: labels only
    int channelRange = 0;                    // set to 509 by the first tick
    int masterPosition = 0;                  // master fader position; 0 = top
    int savedMasterPosition = 0;             // kept while the blackout is on
    bool blackout = false;

    // Per-channel mode, fader reference and flag.
    PerChannel<ChannelMode> mode{};
    PerChannel<int> faderReference{};
    PerChannel<char> flag{};

    // Channel functions and named values.
    ChannelNames functionName;
    PerChannel<std::array<NamedValue, kNamedValueSlots>> namedValues{};

    int master() const { return 255 - masterPosition; }
    int levelForPosition(int channel, int position) const;
    int positionForLevel(int channel) const;

    std::uint8_t outputLevel(int channel) const;
    void computeOutputLevels();

    // Toggles the fader reference between 255 and 0 and sets the flag to match.
    void invertChannel(int channel);

    // Copies the global level into every global-linked channel.
    void applyGlobalLink();

    // Blank function names read as "Fader" and the channel number.
    std::string displayName(int channel) const;
    // A fader's hint: the display name, "No Function" for no channel.
    std::string faderHint(int channel) const;
    void fillBlankName(int channel);
    int usedNamedValues(int channel) const;
};

} // namespace corvela
