// Files written from the program's own state, not from file bytes: the input builds state (names
// of any characters, extreme numbers, full tables) for one of the desk's writers, the real writer
// writes it, and the program must read back its own file unchanged.

#include "devices/device_files.h"
#include "effects/macro_files.h"
#include "files/line_text.h"
#include "files/text_file.h"
#include "fuzz_support.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_files.h"
#include "scenes/sequence_operations.h"
#include "sound/sound_settings.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using namespace corvela;
using namespace corvela::fuzz;

namespace {

double realIn(FuzzedDataProvider& in, double limit)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeFloatingPointInRange(-limit, limit);
    case 1: return in.ConsumeFloatingPointInRange(-1e-6, 1e-6); // tiny: an exponent in general notation
    case 2: return in.PickValueInArray({limit, -limit, 0.0001, -0.0001, 1e-300, 0.0});
    // Three decimals, as typed; the editor's fields take nothing past the limit.
    default: return std::clamp(static_cast<double>(in.ConsumeIntegralInRange(-1000000, 1000000)) / 1000, -limit, limit);
    }
}

void macroFile(FuzzedDataProvider& in)
{
    MacroFileContent content;
    content.figure = in.PickValueInArray({MacroFigure::None, MacroFigure::Circle, MacroFigure::Rectangle,
        MacroFigure::Eight, MacroFigure::Spiral, MacroFigure::FreeHand});
    if (in.ConsumeBool())
        content.first = MacroPoint{in.ConsumeIntegralInRange(0, kMaxMacroCoordinate - 1),
            in.ConsumeIntegralInRange(0, kMaxMacroCoordinate)};
    content.radius = in.ConsumeIntegralInRange(0, kMaxMacroRadius);
    content.playbackRow = in.ConsumeIntegralInRange(1, kMaxMacroPoints);
    content.xFactor = realIn(in, kMaxMacroFactor);
    content.yFactor = realIn(in, kMaxMacroFactor);
    content.xScalePercent = realIn(in, kMaxMacroScalePercent);
    content.yScalePercent = realIn(in, kMaxMacroScalePercent);
    const int points = in.ConsumeBool() ? kMaxMacroPoints : in.ConsumeIntegralInRange(0, 20);
    for (int point = 0; point < points; ++point)
        content.points.push_back({in.ConsumeIntegralInRange(-kMaxMacroPointValue, kMaxMacroPointValue),
            in.ConsumeIntegralInRange(-kMaxMacroPointValue, kMaxMacroPointValue)});
    MacroSlot slot;
    slot.setChannelTexts(anyText(in), anyText(in));
    content.panText = macroFileContent(slot).panText;
    content.tiltText = macroFileContent(slot).tiltText;
    require(writtenAndRead(content, "state.mkr", writeMacroFile, readMacroFile) == content,
        "a macro reads back other than the program wrote it");
}

void soundFile(FuzzedDataProvider& in)
{
    SoundSettings sound;
    for (SoundBand& band : sound.bands) {
        band.centreFrequency = in.PickValueInArray(
            {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), 0.0001f, 0.1f, 12500.0f, -0.0f});
        if (in.ConsumeBool())
            band.centreFrequency = in.ConsumeFloatingPoint<float>();
        band.amplitudeFactor = in.ConsumeBool() ? in.ConsumeFloatingPoint<float>() : 1e-7f;
        band.channelList = firstCharacters(oneLine(windows1252Form(in.ConsumeRandomLengthString(40))), kChannelListCharacters);
    }
    const auto read = writtenAndRead(sound, "sndctrl.ini",
        [](const std::filesystem::path& file, const SoundSettings& settings) {
            writeSoundControlFile(file, settings, StoredPassword::empty());
        },
        [&](const std::filesystem::path& file) { return readSoundControlFile(file, SoundSettings{}); });
    for (std::size_t band = 0; band < sound.bands.size(); ++band) {
        require(read.sound.bands[band].centreFrequency == sound.bands[band].centreFrequency &&
                read.sound.bands[band].amplitudeFactor == sound.bands[band].amplitudeFactor,
            "a sound band's number reads back other than the program wrote it");
    }
}

// Scenes with any names and times, a table whose rows name any scene of its range: what the
// save lets through must load again.
void sceneAndSequenceFiles(FuzzedDataProvider& in)
{
    SceneStore* store = &fresh<SceneStore>();
    Desk* desk = &fresh<Desk, 1>();
    static ManualClock clock;
    SequenceTable table(0, *store, *desk, clock);
    SequenceTable other(1, *store, *desk, clock);
    const int count = in.ConsumeBool() ? kUserScenes : in.ConsumeIntegralInRange(1, 12);
    for (int number = 1; number <= count; ++number) {
        Scene& scene = store->scene(number);
        scene.name = sceneNameAnswer(number, enteredName(in)); // an empty answer names the scene, as the desk does
        scene.fadeTime = in.ConsumeBool() ? std::numeric_limits<int>::max() : in.ConsumeIntegralInRange(0, 100000);
        scene.dwellTime = in.ConsumeIntegralInRange(0, std::numeric_limits<int>::max());
        store->list.setScene(number, scene.name);
    }
    const auto scenes = scratchFolder() / "state.sce";
    // The save gives unset dwell times the default once written: compare with what was written.
    std::vector<Scene> written;
    for (int number = 1; number <= count; ++number)
        written.push_back(store->scene(number));
    saveSceneFile(*store, *desk, scenes);
    const SceneFileContent read = mustTake([&] { return readSceneFile(scenes); }, "the program refuses its own scene file");
    require(static_cast<int>(read.records.size()) == count, "a scene file reads back another number of scenes");
    for (int number = 1; number <= count; ++number)
        require(read.records[static_cast<std::size_t>(number - 1)] == written[static_cast<std::size_t>(number - 1)],
            "scene " + std::to_string(number) + " reads back other than the program wrote it");

    // The table's rows: scenes of the file, and now and then one past it.
    const int rows = in.ConsumeIntegralInRange(1, 40);
    for (int row = 1; row <= rows; ++row) {
        const int scene = in.ConsumeIntegralInRange(1, count + 3);
        table.setRowScene(row, std::to_string(scene), enteredName(in));
    }
    const auto sequence = scratchFolder() / "state.squ";
    if (!checkSequenceSave(table, *store).ready())
        return; // refused at save, with the reason told
    saveSequence(table, *store, sequence);
    mustTake([&] { return loadSequence(other, *store, *desk, sequence, {scratchFolder()}, SequencePlacement::TableRange); },
        "the program refuses a sequence file it saved");

    // Table B now owns its range: a row of it, past its scene file or not (a padding entry
    // dropped in), saved again must load again too.
    const int owned = other.sceneBase() + in.ConsumeIntegralInRange(1, count + 3);
    other.setRowScene(static_cast<int>(other.rows.size()) + 1, std::to_string(owned), enteredName(in));
    if (!checkSequenceSave(other, *store).ready())
        return;
    saveSequence(other, *store, sequence);
    mustTake([&] { return loadSequence(table, *store, *desk, sequence, {scratchFolder()}, SequencePlacement::TableRange); },
        "the program refuses a sequence file it saved from a table's own scenes");
}

// A device of any name: its file, named from the name, is found again through the device group.
void deviceFiles(FuzzedDataProvider& in)
{
    Desk& desk = fresh<Desk>();
    DeviceSetup device;
    device.name = enteredName(in);
    const int channels = in.ConsumeBool() ? 60 : in.ConsumeIntegralInRange(0, 60);
    for (int channel = 0; channel < channels; ++channel)
        device.channels.push_back(in.ConsumeIntegralInRange(1, kChannelCount));
    const std::string anyName = anyText(in); // a name from anywhere: the file name must still work
    const auto file = deviceFileOf(scratchFolder(), anyName, DeviceFileKind::Device);
    const WindowPlace place{in.ConsumeIntegralInRange(1, 5000), in.ConsumeIntegralInRange(1, 5000),
        in.ConsumeIntegralInRange(-5000, 5000), in.ConsumeIntegralInRange(-5000, 5000), kWindowNormal};
    writeDeviceFile(file, device, desk, place);
    const auto read = mustTake([&] { return readDeviceFile(file); }, "the program refuses its own device file");
    require(read.device.name == device.name && read.device.channels == device.channels,
        "a device reads back other than the program wrote it");
    const auto group = scratchFolder() / "state.grg";
    writeDeviceGroupFile(group, {file});
    const auto named = mustTake([&] { return readDeviceGroupFile(group); }, "the program refuses its own device group");
    require(named.size() == 1, "a device group names another number of devices");
    const auto found = findNamedFile(named[0], {scratchFolder()});
    require(found && std::filesystem::equivalent(*found, file),
        "the device group names a device file that is not found: " + named[0]);
    std::filesystem::remove(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: macroFile(in); break;
    case 1: soundFile(in); break;
    case 2: sceneAndSequenceFiles(in); break;
    default: deviceFiles(in); break;
    }
    return 0;
}
