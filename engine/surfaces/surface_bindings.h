#pragma once
// What a control surface can move, which MIDI message moves what, and "surfaces.ini" in the
// program folder: the MIDI ports, the OSC port and every binding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvela {

enum class SurfaceTarget : std::uint8_t {
    ConsoleFader, // index: console fader 1..12 (its position, so it follows the page)
    Master,
    GroupFader,  // index: group 1..10, sub: fader 1..20
    DeviceFader, // index: device number, sub: fader 1..60
    SyncFader,   // index: synchronous group 1..
    Flash,       // index: console flash button 1..12
    Blackout,    // the console's BO
    MenuBlackout,
    StartFreeze,
    QuickScene, // index: S1..S60
    SceneStart,
    SceneStep,
    SequenceRun,  // index: table 0..3 (A-D), start/stop
    SequenceStep, // index: table 0..3
    AutomaticMode,
    BeatTap,
    Macro, // index: slot 1..8, on/off
};
inline constexpr std::size_t kSurfaceTargetCount = static_cast<std::size_t>(SurfaceTarget::Macro) + 1;

// Faders take a value; the others are buttons.
constexpr bool isFaderTarget(SurfaceTarget target)
{
    return target <= SurfaceTarget::SyncFader;
}

struct SurfaceControl {
    SurfaceTarget target = SurfaceTarget::ConsoleFader;
    int index = 0;
    int sub = 0;
    bool operator==(const SurfaceControl&) const = default;
};

// The word of a target in the file; a target from a word.
std::string_view surfaceTargetWord(SurfaceTarget target);
std::optional<SurfaceTarget> surfaceTargetFromWord(std::string_view word);
// Index and sub inside the ranges the target knows.
bool validControl(const SurfaceControl& control);
// The ranges themselves: what index and sub a target accepts (0..0 when it takes none).
struct ControlRange {
    int indexMin = 0, indexMax = 0, subMin = 0, subMax = 0;
};
ControlRange controlRange(SurfaceTarget target);

enum class MidiSourceKind : std::uint8_t { Controller, Note };

struct MidiSource {
    MidiSourceKind kind = MidiSourceKind::Controller;
    std::uint8_t channel = 0; // 0..15
    std::uint8_t number = 0;  // 0..127
    bool operator==(const MidiSource&) const = default;
};

struct SurfaceBinding {
    MidiSource source;
    SurfaceControl control;
    // A controller 0..31 whose controller 32 higher carries the fine part (14-bit pair).
    bool fine = false;
    bool operator==(const SurfaceBinding&) const = default;
};

inline constexpr int kDefaultOscPort = 7700;
inline constexpr int kOscPortMin = 1024;
inline constexpr int kOscPortMax = 65535;

inline constexpr std::size_t kMostOscClientsAllowed = 64;

struct SurfaceSettings {
    std::string midiInput;  // port name; empty: none
    std::string midiOutput; // port name; empty: none
    bool oscEnabled = false;
    int oscPort = kDefaultOscPort;
    std::vector<SurfaceBinding> bindings;
    // OSC from this computer only, or (as older files have it) from every network interface, so
    // tablets on the stage's network keep working.
    bool oscThisComputerOnly = false;
    // Client addresses OSC is taken from, in the standard form; empty: from any client.
    std::vector<std::string> oscAllowedClients;
    bool operator==(const SurfaceSettings&) const = default;
};

// An IPv4 or IPv6 address in its standard form ("192.168.1.20", "::1"); an IPv4 address seen
// through an IPv6 socket ("::ffff:192.168.1.20") is the IPv4 one. Nothing for anything else.
std::optional<std::string> oscClientAddress(std::string_view typed);
// Addresses typed into one line, separated by commas or blanks; `bad` names the first entry
// that is not an address (the list is then not to be taken).
struct OscClientList {
    std::vector<std::string> addresses;
    std::string bad;
};
OscClientList readOscClientList(std::string_view typed);
std::string oscClientListText(const std::vector<std::string>& addresses);
// Whether OSC from this address (as the network gave it) is taken.
bool oscClientAllowed(const std::string& address, bool thisComputerOnly, const std::vector<std::string>& allowed);

// Reads "surfaces.ini"; throws FileError naming the line of the first fault.
SurfaceSettings readSurfaceSettings(const std::filesystem::path& file);
void writeSurfaceSettings(const std::filesystem::path& file, const SurfaceSettings& settings);

} // namespace corvela
