// What the operator types: channel lists and ranges, channel pairs, scene numbers, times,
// programme lists, captions, flash types, direct values, named values, channel and scene names
// and the data folder. Each parser keeps its promises, and whatever it took goes into the files
// the program writes (library, scenes, start settings) and must read back.

#include "app/start_settings.h"
#include "console/channel_list.h"
#include "console/channel_tools.h"
#include "console/console_model.h"
#include "console/library.h"
#include "files/line_text.h"
#include "fuzz_support.h"
#include "scenes/scene_desk_model.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_files.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace corvela;
using namespace corvela::fuzz;

namespace {

// Text as an input line hands it over: UTF-8, with characters of the code page and, for DEL,
// one it does not hold.
std::string typed(FuzzedDataProvider& input, std::size_t longest)
{
    // Each byte of the UTF-8 text is copied as it is, except the DEL byte. That byte becomes a
    // multi-byte character the code page lacks, so asStored's conversion meets one.
    std::string text;
    for (char c : windows1252ToUtf8(input.ConsumeRandomLengthString(longest)))
        text += c == '\x7F' ? std::string("☃") : std::string(1, c);
    return text;
}

// A channel number as typed: mostly one of the desk's, sometimes just beside them.
long long channelNumber(FuzzedDataProvider& input)
{
    // Values run from -2 to kChannelCount + 2, which gives three numbers below channel 1 and two
    // above the last channel.
    return input.ConsumeIntegralInRange<long long>(-2, kChannelCount + 2);
}

// What a file keeps of a text: one line, in the code page.
std::string asStored(const std::string& text)
{
    // The text goes through oneLine, then into the code page and back, so a character the code
    // page lacks comes back as that round trip makes it. Read-back texts are compared with this
    // form.
    return windows1252ToUtf8(utf8ToWindows1252(oneLine(text)));
}

// Members are initialised in declaration order, so the desk and the store must come before the
// models built on them.
struct Session {
    Desk& desk = fresh<Desk>();
    ConsoleModel console{desk};
    SceneStore& store = fresh<SceneStore>();
    SceneDeskModel sceneDesk{store};
    StartSettings settings;
};

void channelList(const std::string& text)
{
    const ChannelList list = parseChannelList(text);
    // A refused list must name no channels at all.
    if (!list.ok()) {
        require(list.channels.empty(), "a refused channel list names channels");
        return;
    }
    for (int channel : list.channels)
        require(isChannel(channel), "a channel list names a channel outside 1-510");
    if (list.form == ChannelListForm::Single)
        require(list.channels.size() == 1, "a single channel gives another number of channels");
    // In a range each channel is one above the one before it, for example 5, 6, 7, 8.
    if (list.form == ChannelListForm::Range) {
        for (std::size_t i = 1; i < list.channels.size(); ++i)
            require(list.channels[i] == list.channels[i - 1] + 1, "a range is not a run of channels");
    }
    ChannelRange range;
    // The same text also goes to the range parser. A range it accepts must lie on the desk and
    // must not run backwards.
    if (parseChannelRange(text, range) == RangeParse::Ok)
        require(isChannel(range.first) && isChannel(range.last) && range.first <= range.last, "a bad range was taken");
}

void number(const std::string& text)
{
    // Any accepted integer, printed in decimal, must parse back to the same value.
    if (const auto value = parseInteger(text))
        require(parseInteger(std::to_string(*value)) == value, "a number does not read back as itself");
    int scene = 0;
    if (checkSceneNumber(text, scene) == SceneNumberAnswer::Valid)
        require(isCommandSceneNumber(scene), "a scene number outside 1-2500 was taken");
    // Each accepted time keeps its lower bound: fades start at 1 ms, dwells at 10 ms and programme
    // dwells at 1 ms.
    if (const auto fade = fadeTimeAnswer(text))
        require(*fade >= 1, "a fade time below 1 ms was taken");
    if (const auto dwell = dwellTimeAnswer(text))
        require(*dwell >= 10, "a dwell time below 10 ms was taken");
    if (const auto button = SceneDeskModel::sceneOfButton(text))
        require(isCommandSceneNumber(*button), "a quick-call caption names a scene outside 1-2500");
    const ProgrammeList programme = parseProgrammeList(text);
    for (const int listed : programme.scenes)
        require(isCommandSceneNumber(listed), "a programme list names a scene outside 1-2500");
    if (const auto dwell = programmeDwellAnswer(text))
        require(*dwell >= 1, "a programme dwell time below 1 ms was taken");
    // Any text, read as a settings line, must give a language code from 1 to 4.
    const int language = languageCode(languageFromSettingsLine(text));
    require(language >= 1 && language <= 4, "a language line gives a language outside the table");
}

void channelPair(Desk& desk, const std::string& coarse, const std::string& fine, int position)
{
    const auto axis = axisFromTexts(coarse, fine);
    if (!axis)
        return;
    // The coarse and the fine channel may each be -1 or a desk channel, nothing else.
    require((axis->coarse == -1 || isChannel(axis->coarse)) && (axis->fine == -1 || isChannel(axis->fine)),
        "a 16-bit channel outside 1-510 was taken");
    // The caller passes positions from -65535 to 0.
    axis->apply(desk, position);
}

// Typed at the console: a flash type, a direct value, a named value or a channel name.
void console(Session& session, FuzzedDataProvider& input)
{
    // Channels run from -1 to kChannelCount + 1, so every branch also meets numbers off the desk.
    const int channel = input.ConsumeIntegralInRange(-1, kChannelCount + 1);
    const std::string text = typed(input, 300);
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        session.console.applyFlashType(channel, text);
        break;
    case 1:
        // A position comes only for a value the console accepts, and it must lie in 0-255.
        if (const auto position = session.console.positionForTypedValue(input.ConsumeIntegralInRange(1, 12), text))
            require(*position >= 0 && *position <= 255, "a direct value gives a fader position outside 0-255");
        break;
    case 2:
        session.console.addNamedValue(channel, text, input.ConsumeRandomLengthString(8));
        break;
    case 3:
        session.console.setFunctionName(channel, text);
        break;
    default:
        // Edited values are applied only to desk channels; the faulty row returned is not checked.
        if (isChannel(channel)) {
            int faultyRow = 0;
            applyEditedValues(session.desk, channel, {{text, input.ConsumeRandomLengthString(8)}}, faultyRow);
        }
        break;
    }
}

void scenes(Session& session, FuzzedDataProvider& input)
{
    const std::string text = typed(input, 300);
    // Scenes far down the list make every save long and teach nothing new.
    const int scene = input.ConsumeIntegralInRange(1, 40);
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        // The name is stored as sceneNameAnswer returns it. Then a range of channel numbers, which
        // may be off the desk or reversed, is marked and captured into the scene.
        session.store.scene(scene).name = sceneNameAnswer(scene, text);
        markRange(session.store, channelNumber(input), channelNumber(input));
        captureScene(session.store, session.desk, scene);
        break;
    case 1:
        // A fade time replaces the scene's own only when the answer accepts it.
        if (const auto fade = fadeTimeAnswer(text))
            session.store.scene(scene).fadeTime = *fade;
        break;
    case 2:
        session.sceneDesk.setShortestTime(text);
        break;
    default:
        session.sceneDesk.setLongestTime(text);
        break;
    }
}

void moveChannels(Session& session, FuzzedDataProvider& input)
{
    const long long first = channelNumber(input);
    const long long last = channelNumber(input);
    const long long target = channelNumber(input);
    // The numbers are checked as long long before they are narrowed to int, so only moves that fit
    // reach the desk.
    if (!moveFits(first, last, target))
        return;
    // Each channel moved on the desk takes its scene data along through the callback.
    corvela::moveChannels(session.desk, static_cast<int>(first), static_cast<int>(last), static_cast<int>(target),
        [&](int source, int destination) { moveChannelSceneData(session.store, source, destination); });
}

// The start library, the scenes and the start settings the session would save.
void savedFilesReadBack(Session& session)
{
    const auto library = scratchFolder() / "default.bib";
    // The final argument makes this the start library over all channels, so every channel is
    // compared below.
    writeLibrary(library, session.desk, 1, kChannelCount, true);
    Desk& fromLibrary = fresh<Desk, 1>();
    const auto startLibrary =
        mustTake([&] { return readLibrary(library); }, "the program refuses its own start library");
    applyLibrary(fromLibrary, startLibrary, 1);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        require(fromLibrary.functionName[channel] == asStored(session.desk.functionName[channel]),
            "a typed channel name changes");
        // Empty slots are skipped. A filled slot must read back in the same slot with its name in
        // stored form and its value unchanged.
        for (int slot = 0; slot < kNamedValueSlots; ++slot) {
            const NamedValue& typed = session.desk.namedValues[channel][static_cast<std::size_t>(slot)];
            const NamedValue& read = fromLibrary.namedValues[channel][static_cast<std::size_t>(slot)];
            require(typed.name.empty() || read == NamedValue{asStored(typed.name), typed.value},
                "a typed named value changes");
        }
    }

    if (checkSave(session.store) == SaveCheck::Ready) {
        const auto file = scratchFolder() / "typed.sce";
        std::vector<std::string> names;
        // The names are gathered in list order before the save, and the saved records are compared
        // in that same order.
        for (int position = 0; position < session.store.userRecordCount(); ++position)
            names.push_back(session.store.scene(session.store.list.sceneAt(position)).name);
        saveSceneFile(session.store, session.desk, file);
        const SceneFileContent saved =
            mustTake([&] { return readSceneFile(file); }, "the program refuses its own scene file");
        require(saved.records.size() == names.size(), "a save writes another number of scenes than the list names");
        for (std::size_t record = 0; record < names.size(); ++record)
            require(saved.records[record].name == asStored(names[record]), "a typed scene name changes");
    }

    const auto settingsFile = scratchFolder() / "corvela.ini";
    // The desk's flags are copied into the settings first, so the written file carries them and
    // they can be compared.
    session.settings.flags = session.desk.flag;
    writeStartSettings(settingsFile, session.settings);
    const StartSettings settings =
        mustTake([&] { return readStartSettings(settingsFile); }, "the program refuses its own start settings");
    require(settings.dataDirectory == asStored(session.settings.dataDirectory), "a typed data folder changes");
    require(settings.flags == session.desk.flag, "channel flags change");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Session session;
    // At most 16 steps run, and none once the input is spent. Choices 0 to 5 each have a case, and
    // 6 goes to default.
    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 6)) {
        case 0:
            channelList(input.ConsumeRandomLengthString(40));
            break;
        case 1:
            number(input.ConsumeRandomLengthString(40));
            break;
        case 2: {
            const std::string coarse = input.ConsumeRandomLengthString(12);
            const std::string fine = input.ConsumeRandomLengthString(12);
            // Both texts are taken in statements of their own, because the order in which function
            // arguments are evaluated is unspecified.
            channelPair(session.desk, coarse, fine, input.ConsumeIntegralInRange(-65535, 0));
            break;
        }
        case 3:
            console(session, input);
            break;
        case 4:
            scenes(session, input);
            break;
        case 5:
            moveChannels(session, input);
            break;
        default: {
            int lastInverted = 0;
            // The inverted channels come from a typed list, and the last one inverted is not
            // checked. The data folder set here is checked only by the read-back at the end.
            invertChannels(session.desk, input.ConsumeRandomLengthString(40), lastInverted);
            session.settings.dataDirectory = typed(input, 200);
            break;
        }
        }
    }
    // Everything typed over all steps is checked once, through the files it would be saved to.
    savedFilesReadBack(session);
    return 0;
}
