#pragma once
// The shared channel state every window reads and writes, and the rules that turn it into
// the levels the converter receives.

#include <array>
#include <cstdint>
#include <string>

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
    PerChannel<std::string> functionName{};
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
    void fillBlankName(int channel);
    int usedNamedValues(int channel) const;
};

} // namespace corvela
