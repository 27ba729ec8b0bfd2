#pragma once
// The OSC address space of the desk, and OSC packets decoded (through liblo) into commands.
//
//   /corvela/fader/N          console fader N (1-12), its position on the page shown
//   /corvela/master           the master
//   /corvela/group/G/N        fader N of group window G
//   /corvela/device/D/N       fader N of device D's window
//   /corvela/sync/N           synchronous group N
//   /corvela/flash/N          flash button N: 1 pressed, 0 released
//   /corvela/blackout         BO; /corvela/menublackout the menu's blackout
//   /corvela/output           start (1) or freeze (0)
//   /corvela/scene/N          quick-call button SN (1-60)
//   /corvela/scene/start, /corvela/scene/step
//   /corvela/sequence/X       table X (A-D) runs (1) or stops (0)
//   /corvela/sequence/X/start, /stop, /step
//   /corvela/automatic        automatic mode on (1) or off (0)
//   /corvela/tap              one tap of the manual beat
//   /corvela/macro/N          macro N (1-8) on (1) or off (0)
//
// Faders take a float 0..1 or an integer 0..255. Switches take 1 or 0 (a float from 0.5 is 1);
// without an argument they change over. Buttons act on any argument but 0.

#include "surfaces/surface_bindings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvela {

enum class OscAction : std::uint8_t { SetLevel, Press, Release, SwitchOn, SwitchOff, Toggle };

struct OscCommand {
    SurfaceControl control;
    OscAction action = OscAction::Press;
    int level = 0; // SetLevel: 0..255
    bool operator==(const OscCommand&) const = default;
};

// An argument as it came: none, an integer or a real number (float, double, true/false).
struct OscArgument {
    enum class Kind : std::uint8_t { None, Integer, Real } kind = Kind::None;
    long long integer = 0;
    double real = 0;
};

enum class OscFault : std::uint8_t { None, Malformed, UnknownAddress, BadValue };

struct OscDecoded {
    std::optional<OscCommand> command;
    OscFault fault = OscFault::None;
    std::string address; // as received, for the report of an unknown one
};

// The command an address and its first argument stand for.
OscDecoded oscCommand(std::string_view address, const OscArgument& argument);
// A whole packet; a bundle's first message only is taken (a surface sends single messages).
OscDecoded decodeOscPacket(const void* data, std::size_t size);

// Where a control's state is sent back to OSC clients; empty for controls without feedback.
std::string oscFeedbackAddress(const SurfaceControl& control);

} // namespace corvela
