/*
 * Maps the desk's OSC addresses and their argument to OscCommand values, and controls back to
 * feedback addresses. decodeOscPacket unpacks a raw packet with liblo and hands its path and first
 * argument to oscCommand. oscCommand splits the address under /corvela/ into words and picks the
 * SurfaceControl. Small helpers turn the argument into a fader level, a switch action, or a button
 * press or release, and each command passes validControl before it is returned. The result carries
 * a command or a fault, and always the address as received.
 */
#include "surfaces/osc_commands.h"

#include <lo/lo.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace corvela {

namespace {

constexpr std::string_view kRoot = "/corvela/";

// Splits at each slash. An empty word between two slashes is kept, so "fader//3" gives three words
// and is refused. A single trailing slash adds no word, so "fader/3/" reads as "fader/3".
std::vector<std::string_view> parts(std::string_view path)
{
    std::vector<std::string_view> result;
    while (!path.empty()) {
        const auto slash = path.find('/');
        result.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return result;
}

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only a whole word that is a decimal int counts; "3x", an empty word or a value out of int
    // range give nothing. from_chars accepts a minus sign, which leaves negative indices to
    // validControl.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '+')
        return std::nullopt;
    return value;
}

std::optional<int> tableLetter(std::string_view text)
{
    // Upper or lower case A to D become tables 0 to 3.
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'D')
        return text[0] - 'A';
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'd')
        return text[0] - 'a';
    return std::nullopt;
}

// A fader level: float 0..1 or integer 0..255.
std::optional<int> level(const OscArgument& argument)
{
    // Integers are taken as they are. Reals are scaled and rounded to the nearest integer, so 0.25
    // gives 63.75 and then 64. Any other kind, a value out of range or NaN gives no level.
    if (argument.kind == OscArgument::Kind::Integer) {
        if (argument.integer < 0 || argument.integer > 255)
            return std::nullopt;
        return static_cast<int>(argument.integer);
    }
    if (argument.kind == OscArgument::Kind::Real) {
        if (!(argument.real >= 0.0 && argument.real <= 1.0)) // NaN too
            return std::nullopt;
        return static_cast<int>(std::nearbyint(argument.real * 255.0));
    }
    return std::nullopt;
}

// A switch: on, off, or nothing given (change over); empty optional for a bad value.
std::optional<OscAction> switchAction(const OscArgument& argument)
{
    switch (argument.kind) {
    // No argument toggles. Integers must be exactly 0 or 1. Reals from 0 to 1 split at 0.5, and
    // 0.5 itself switches on.
    case OscArgument::Kind::None: return OscAction::Toggle;
    case OscArgument::Kind::Integer:
        if (argument.integer == 0 || argument.integer == 1)
            return argument.integer ? OscAction::SwitchOn : OscAction::SwitchOff;
        return std::nullopt;
    case OscArgument::Kind::Real:
        if (!(argument.real >= 0.0 && argument.real <= 1.0))
            return std::nullopt;
        return argument.real >= 0.5 ? OscAction::SwitchOn : OscAction::SwitchOff;
    }
    return std::nullopt;
}

// Anything but an integer 0 or a real below 0.5 is a press, a missing argument included.
bool released(const OscArgument& argument)
{
    return (argument.kind == OscArgument::Kind::Integer && argument.integer == 0) ||
        (argument.kind == OscArgument::Kind::Real && argument.real < 0.5);
}

} // namespace

OscDecoded oscCommand(std::string_view address, const OscArgument& argument)
{
    OscDecoded decoded;
    decoded.address = std::string(address);
    // Anything outside the root is unknown; decoded.address is already set, so the report can name
    // it.
    if (address.substr(0, kRoot.size()) != kRoot) {
        decoded.fault = OscFault::UnknownAddress;
        return decoded;
    }
    const auto words = parts(address.substr(kRoot.size()));
    const auto count = words.size();
    const auto unknown = [&decoded] {
        decoded.fault = OscFault::UnknownAddress;
        return decoded;
    };
    // Every path to a command ends here, so an index that validControl rejects becomes
    // UnknownAddress rather than BadValue.
    const auto finish = [&decoded](SurfaceControl control, OscAction action, int value = 0) {
        if (!validControl(control)) {
            decoded.fault = OscFault::UnknownAddress;
            return decoded;
        }
        decoded.command = OscCommand{control, action, value};
        return decoded;
    };
    // The argument is checked only for the kind of control the address names. A bad argument is
    // BadValue, because the address itself was good.
    const auto fader = [&](SurfaceControl control) {
        const auto value = level(argument);
        if (!value) {
            decoded.fault = OscFault::BadValue;
            return decoded;
        }
        return finish(control, OscAction::SetLevel, *value);
    };
    const auto switched = [&](SurfaceControl control) {
        const auto action = switchAction(argument);
        if (!action) {
            decoded.fault = OscFault::BadValue;
            return decoded;
        }
        return finish(control, *action);
    };
    const auto button = [&](SurfaceControl control) {
        return finish(control, released(argument) ? OscAction::Release : OscAction::Press);
    };
    if (count == 0)
        return unknown();
    const std::string_view head = words[0];
    // A word past the end, or one that is not a number, gives an empty optional, so each test
    // below checks the count and parses in one step.
    const auto index = [&](std::size_t at) { return at < count ? number(words[at]) : std::nullopt; };
    if (head == "fader" && count == 2 && index(1))
        return fader({SurfaceTarget::ConsoleFader, *index(1)});
    if (head == "master" && count == 1)
        return fader({SurfaceTarget::Master});
    if (head == "group" && count == 3 && index(1) && index(2))
        return fader({SurfaceTarget::GroupFader, *index(1), *index(2)});
    if (head == "device" && count == 3 && index(1) && index(2))
        return fader({SurfaceTarget::DeviceFader, *index(1), *index(2)});
    if (head == "sync" && count == 2 && index(1))
        return fader({SurfaceTarget::SyncFader, *index(1)});
    // Flash passes releases on as Release, unlike tap and the scene and sequence step buttons
    // below.
    if (head == "flash" && count == 2 && index(1))
        return button({SurfaceTarget::Flash, *index(1)});
    if (head == "blackout" && count == 1)
        return switched({SurfaceTarget::Blackout});
    if (head == "menublackout" && count == 1)
        return switched({SurfaceTarget::MenuBlackout});
    if (head == "output" && count == 1)
        return switched({SurfaceTarget::StartFreeze});
    if (head == "automatic" && count == 1)
        return switched({SurfaceTarget::AutomaticMode});
    if (head == "macro" && count == 2 && index(1))
        return switched({SurfaceTarget::Macro, *index(1)});
    // A release of a one-shot button returns decoded with neither a command nor a fault, so it is
    // dropped without a report.
    if (head == "tap" && count == 1)
        return released(argument) ? decoded : button({SurfaceTarget::BeatTap});
    if (head == "scene" && count == 2) {
        if (words[1] == "start")
            return released(argument) ? decoded : button({SurfaceTarget::SceneStart});
        if (words[1] == "step")
            return released(argument) ? decoded : button({SurfaceTarget::SceneStep});
        // Any word other than start or step must be a number, so "scene/go" is unknown.
        if (index(1))
            return released(argument) ? decoded : button({SurfaceTarget::QuickScene, *index(1)});
        return unknown();
    }
    if (head == "sequence" && (count == 2 || count == 3)) {
        const auto table = tableLetter(words[1]);
        if (!table)
            return unknown();
        const SurfaceControl run{SurfaceTarget::SequenceRun, *table};
        // With two words, the table runs or stops by the argument; the start and stop words switch
        // it whatever the argument is.
        if (count == 2)
            return switched(run);
        if (words[2] == "start")
            return finish(run, OscAction::SwitchOn);
        if (words[2] == "stop")
            return finish(run, OscAction::SwitchOff);
        if (words[2] == "step")
            return released(argument) ? decoded : button({SurfaceTarget::SequenceStep, *table});
    }
    // This also covers a sequence address with an unknown third word.
    return unknown();
}

OscDecoded decodeOscPacket(const void* data, std::size_t size)
{
    OscDecoded decoded;
    // Every early return below reports Malformed, except an argument of an unread type, which
    // reports BadValue with its path.
    decoded.fault = OscFault::Malformed;
    // liblo reads from a writable buffer; it is copied so the caller's bytes stay as they are.
    std::vector<char> bytes(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    int result = 0;
    const std::unique_ptr<std::remove_pointer_t<lo_message>, decltype(&lo_message_free)> message(
        lo_message_deserialise(bytes.data(), bytes.size(), &result), &lo_message_free);
    if (!message)
        return decoded;
    // The path is read from the copied bytes rather than from the message.
    const char* path = lo_get_path(bytes.data(), static_cast<ssize_t>(bytes.size()));
    if (!path)
        return decoded;
    OscArgument argument;
    // Only the first argument is read. A message without arguments keeps Kind::None, which a
    // switch takes as toggle.
    if (lo_message_get_argc(message.get()) > 0) {
        const char* types = lo_message_get_types(message.get());
        lo_arg* first = lo_message_get_argv(message.get())[0];
        switch (types[0]) {
        case LO_INT32: argument = {OscArgument::Kind::Integer, first->i, 0}; break;
        case LO_INT64: argument = {OscArgument::Kind::Integer, static_cast<long long>(first->h), 0}; break;
        case LO_FLOAT: argument = {OscArgument::Kind::Real, 0, first->f}; break;
        case LO_DOUBLE: argument = {OscArgument::Kind::Real, 0, first->d}; break;
        // True and false become the integers 1 and 0, so they switch like 1 and 0, and false
        // releases a button.
        case LO_TRUE: argument = {OscArgument::Kind::Integer, 1, 0}; break;
        case LO_FALSE: argument = {OscArgument::Kind::Integer, 0, 0}; break;
        default: decoded.fault = OscFault::BadValue; decoded.address = path; return decoded;
        }
    }
    return oscCommand(path, argument);
}

std::string oscFeedbackAddress(const SurfaceControl& control)
{
    const std::string root(kRoot);
    switch (control.target) {
    case SurfaceTarget::ConsoleFader: return root + "fader/" + std::to_string(control.index);
    case SurfaceTarget::Master: return root + "master";
    case SurfaceTarget::Blackout: return root + "blackout";
    case SurfaceTarget::MenuBlackout: return root + "menublackout";
    case SurfaceTarget::StartFreeze: return root + "output";
    case SurfaceTarget::AutomaticMode: return root + "automatic";
    // The inverse of tableLetter: index 2 gives /corvela/sequence/C.
    case SurfaceTarget::SequenceRun: return root + "sequence/" + static_cast<char>('A' + control.index);
    case SurfaceTarget::Macro: return root + "macro/" + std::to_string(control.index);
    // Flash, group, device and sync faders, and every other target not listed above, get an empty
    // address.
    default: return {};
    }
}

} // namespace corvela
