#include "surfaces/surface_bindings.h"

#include "files/line_text.h"
#include "files/text_file.h"

namespace corvela {

namespace {

constexpr std::array<std::string_view, kSurfaceTargetCount> kWords{"fader", "master", "groupfader", "devicefader",
    "syncfader", "flash", "bo", "menublackout", "startfreeze", "scene", "scenestart", "scenestep", "sequence",
    "sequencestep", "automatic", "tap", "macro"};

constexpr std::string_view kController = "CC";
constexpr std::string_view kNote = "NOTE";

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
    return kWords[static_cast<std::size_t>(target)];
}

std::optional<SurfaceTarget> surfaceTargetFromWord(std::string_view word)
{
    for (std::size_t target = 0; target < kWords.size(); ++target)
        if (kWords[target] == word)
            return static_cast<SurfaceTarget>(target);
    return std::nullopt;
}

ControlRange controlRange(SurfaceTarget target)
{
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
        binding.source.channel = static_cast<std::uint8_t>(cursor.integer(1, 16) - 1);
        binding.source.number = static_cast<std::uint8_t>(cursor.integer(0, 127));
        binding.fine = cursor.integer(0, 1) == 1;
        if (binding.fine && (binding.source.kind != MidiSourceKind::Controller || binding.source.number >= 32))
            cursor.fail(FileFault::OutsideRange, {"1", "0", "0"});
        const std::string word = cursor.text();
        const auto target = surfaceTargetFromWord(word);
        if (!target)
            cursor.fail(FileFault::NotASurfaceWord, {word, allWords()});
        binding.control.target = *target;
        const auto range = controlRange(*target);
        binding.control.index = static_cast<int>(cursor.integer(range.indexMin, range.indexMax));
        binding.control.sub = static_cast<int>(cursor.integer(range.subMin, range.subMax));
        settings.bindings.push_back(binding);
    }
    cursor.requireEnd();
    return settings;
}

void writeSurfaceSettings(const std::filesystem::path& file, const SurfaceSettings& settings)
{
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
    writeTextLines(file, lines);
}

} // namespace corvela
