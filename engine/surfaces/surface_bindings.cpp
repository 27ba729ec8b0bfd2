/*
 * Maps surface targets to and from the words used in surfaces.ini, gives each target's index and
 * sub ranges, reads and writes that file, and parses and checks OSC client addresses. Reader and
 * writer keep one line order: the two MIDI port names, OSC on/off, the OSC port, the binding count
 * and seven lines per binding. Then come an OSCNET marker, the this-computer flag, a client count
 * and one address per line. Client addresses are kept in the form oscClientAddress produces, so
 * oscClientAllowed can compare them as plain strings.
 */
#include "surfaces/surface_bindings.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <arpa/inet.h>

#include <algorithm>

namespace corvela {

namespace {

// Indexed by the SurfaceTarget value, so the words must stay in the enum's order: "groupfader" at
// 2 is GroupFader and "bo" at 6 is Blackout. A new target needs its word at the same place.
constexpr std::array<std::string_view, kSurfaceTargetCount> kWords{"fader", "master", "groupfader", "devicefader",
    "syncfader", "flash", "bo", "menublackout", "startfreeze", "scene", "scenestart", "scenestep", "sequence",
    "sequencestep", "automatic", "tap", "macro"};

constexpr std::string_view kController = "CC";
constexpr std::string_view kOscNetwork = "OSCNET"; // begins the OSC network lines
constexpr std::string_view kNote = "NOTE";

// Joins every target word with ", " for the fault message that lists what the file may contain.
std::string allWords()
{
    std::string words;
    for (const auto word : kWords)
        words += (words.empty() ? "" : ", ") + std::string(word);
    return words;
}

} // namespace

std::string_view surfaceTargetWord(SurfaceTarget target)
{
    // Precondition: target is one of the kSurfaceTargetCount enumerators, because its value
    // indexes kWords directly.
    return kWords[static_cast<std::size_t>(target)];
}

std::optional<SurfaceTarget> surfaceTargetFromWord(std::string_view word)
{
    // Linear search in which the matching position is the enumerator, so an unknown or differently
    // cased word gives nothing.
    for (std::size_t target = 0; target < kWords.size(); ++target)
        if (kWords[target] == word)
            return static_cast<SurfaceTarget>(target);
    return std::nullopt;
}

ControlRange controlRange(SurfaceTarget target)
{
    // Targets without an index or sub, such as Master or Blackout, fall to the default 0..0, so
    // both must be 0 for them to be valid.
    switch (target) {
    case SurfaceTarget::ConsoleFader:
    case SurfaceTarget::Flash: return {1, 12, 0, 0};
    case SurfaceTarget::GroupFader: return {1, 10, 1, 20};
    case SurfaceTarget::DeviceFader: return {1, 9999, 1, 60};
    case SurfaceTarget::SyncFader: return {1, 999, 0, 0};
    case SurfaceTarget::QuickScene: return {1, 60, 0, 0};
    case SurfaceTarget::SequenceRun:
    case SurfaceTarget::SequenceStep: return {0, 3, 0, 0};
    case SurfaceTarget::Macro: return {1, 8, 0, 0};
    default: return {};
    }
}

bool validControl(const SurfaceControl& control)
{
    // Checked before controlRange so a value beyond Macro is rejected rather than given the 0..0
    // default.
    if (static_cast<std::size_t>(control.target) >= kSurfaceTargetCount)
        return false;
    const auto range = controlRange(control.target);
    return control.index >= range.indexMin && control.index <= range.indexMax && control.sub >= range.subMin &&
        control.sub <= range.subMax;
}

SurfaceSettings readSurfaceSettings(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    SurfaceSettings settings;
    // A port name is one line as the writer keeps it: a lone carriage return stands for a blank.
    settings.midiInput = oneLine(cursor.text());
    settings.midiOutput = oneLine(cursor.text());
    settings.oscEnabled = cursor.integer(0, 1) == 1;
    settings.oscPort = static_cast<int>(cursor.integer(kOscPortMin, kOscPortMax));
    // At most one binding per source: 2 kinds x 16 channels x 128 numbers = 4096.
    const auto count = cursor.integer(0, 128 * 16 * 2);
    for (long long entry = 0; entry < count; ++entry) {
        SurfaceBinding binding;
        const std::string kind = cursor.text();
        if (kind == kController)
            binding.source.kind = MidiSourceKind::Controller;
        else if (kind == kNote)
            binding.source.kind = MidiSourceKind::Note;
        else
            cursor.fail(FileFault::NotASurfaceWord, {kind, std::string(kController) + ", " + std::string(kNote)});
        // The file counts channels 1..16 and memory keeps 0..15; the writer adds the 1 back.
        binding.source.channel = static_cast<std::uint8_t>(cursor.integer(1, 16) - 1);
        binding.source.number = static_cast<std::uint8_t>(cursor.integer(0, 127));
        binding.fine = cursor.integer(0, 1) == 1;
        // A fine pair's partner is controller number + 32, so only a controller 0..31 may be fine.
        // Controller 7 with fine set passes, while controller 40 or any note fails.
        if (binding.fine && (binding.source.kind != MidiSourceKind::Controller || binding.source.number >= 32))
            cursor.fail(FileFault::OutsideRange, {"1", "0", "0"});
        const std::string word = cursor.text();
        const auto target = surfaceTargetFromWord(word);
        if (!target)
            cursor.fail(FileFault::NotASurfaceWord, {word, allWords()});
        // Reached only with a known word, since a fault ends the read with the FileError the
        // header names.
        binding.control.target = *target;
        const auto range = controlRange(*target);
        // Index and sub are checked against the range of the target just read; a devicefader, for
        // example, takes index 1..9999 and sub 1..60.
        binding.control.index = static_cast<int>(cursor.integer(range.indexMin, range.indexMax));
        binding.control.sub = static_cast<int>(cursor.integer(range.subMin, range.subMax));
        settings.bindings.push_back(binding);
    }
    // Files written before the OSC network choice end here: every interface, any client.
    if (!cursor.atEnd()) {
        // When the section is present, it must begin with the OSCNET marker line that the writer
        // always emits.
        const std::string marker = cursor.text();
        if (marker != kOscNetwork)
            cursor.fail(FileFault::NotASurfaceWord, {marker, std::string(kOscNetwork)});
        settings.oscThisComputerOnly = cursor.integer(0, 1) == 1;
        const auto allowed = cursor.integer(0, static_cast<long long>(kMostOscClientsAllowed));
        for (long long entry = 0; entry < allowed; ++entry) {
            const std::string typed = cursor.text();
            // Stored in standard form, so an entry written as "0:0:0:0:0:0:0:1" becomes "::1".
            const auto address = oscClientAddress(typed);
            if (!address)
                cursor.fail(FileFault::NotASurfaceWord, {typed, "IPv4, IPv6"});
            settings.oscAllowedClients.push_back(*address);
        }
    }
    // Anything after the last client address is a fault.
    cursor.requireEnd();
    return settings;
}

std::optional<std::string> oscClientAddress(std::string_view typed)
{
    std::string text(typed);
    if (text.starts_with("::ffff:") && text.find('.') != std::string::npos)
        text.erase(0, 7);
    char shown[INET6_ADDRSTRLEN] = {};
    in_addr four{};
    // Parsing and printing back gives one standard text, so differently written forms of the same
    // address compare equal as strings. IPv4 is tried first.
    if (inet_pton(AF_INET, text.c_str(), &four) == 1 && inet_ntop(AF_INET, &four, shown, sizeof shown))
        return std::string(shown);
    in6_addr six{};
    if (inet_pton(AF_INET6, text.c_str(), &six) == 1 && inet_ntop(AF_INET6, &six, shown, sizeof shown))
        return std::string(shown);
    return std::nullopt;
}

OscClientList readOscClientList(std::string_view typed)
{
    OscClientList list;
    std::string entry;
    // Takes the gathered entry. Once one entry is bad, nothing more is added, so bad names the
    // first bad entry.
    const auto take = [&] {
        if (entry.empty() || !list.bad.empty())
            return;
        const auto address = oscClientAddress(entry);
        // Duplicates are dropped after normalising, so "::1" and "0::1" leave a single entry.
        if (!address)
            list.bad = entry;
        else if (std::find(list.addresses.begin(), list.addresses.end(), *address) == list.addresses.end())
            list.addresses.push_back(*address);
        entry.clear();
    };
    for (const char character : typed) {
        // A run of separators gives empty entries, which take skips, so "a, b" yields two entries.
        if (character == ',' || character == ' ' || character == '\t' || character == ';')
            take();
        else
            entry += character;
    }
    // The last entry has no separator after it.
    take();
    // Too many addresses also counts as bad, naming the first one over the limit: with 65
    // addresses, the 65th.
    if (list.bad.empty() && list.addresses.size() > kMostOscClientsAllowed)
        list.bad = list.addresses[kMostOscClientsAllowed];
    return list;
}

std::string oscClientListText(const std::vector<std::string>& addresses)
{
    std::string text;
    for (const auto& address : addresses)
        text += (text.empty() ? "" : ", ") + address;
    return text;
}

bool oscClientAllowed(const std::string& address, bool thisComputerOnly, const std::vector<std::string>& allowed)
{
    const auto standard = oscClientAddress(address);
    if (!standard)
        return false;
    if (thisComputerOnly && !standard->starts_with("127.") && *standard != "::1")
        return false;
    // allowed is compared as standard-form strings, as readSurfaceSettings and readOscClientList
    // produce them; an empty list lets every address through.
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), *standard) != allowed.end();
}

void writeSurfaceSettings(const std::filesystem::path& file, const SurfaceSettings& settings)
{
    // Same line order readSurfaceSettings expects. The OSCNET section is always written, even with
    // no clients.
    std::vector<std::string> lines{oneLine(settings.midiInput), oneLine(settings.midiOutput),
        settings.oscEnabled ? "1" : "0", std::to_string(settings.oscPort), std::to_string(settings.bindings.size())};
    for (const auto& binding : settings.bindings) {
        lines.emplace_back(binding.source.kind == MidiSourceKind::Controller ? kController : kNote);
        lines.push_back(std::to_string(binding.source.channel + 1));
        lines.push_back(std::to_string(binding.source.number));
        lines.push_back(binding.fine ? "1" : "0");
        lines.emplace_back(surfaceTargetWord(binding.control.target));
        lines.push_back(std::to_string(binding.control.index));
        lines.push_back(std::to_string(binding.control.sub));
    }
    lines.emplace_back(kOscNetwork);
    lines.push_back(settings.oscThisComputerOnly ? "1" : "0");
    lines.push_back(std::to_string(settings.oscAllowedClients.size()));
    for (const auto& address : settings.oscAllowedClients)
        lines.push_back(address);
    writeTextLines(file, lines);
}

} // namespace corvela
