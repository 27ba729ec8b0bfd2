// The rest of the desk's files written from the program's own state (written_state has the
// macros, sound settings, scenes, sequences and devices): the input builds what the desk can
// hold (names as their entry checks let them through, numbers to the ends of their ranges,
// tables full), the real writer writes it, and the program must read back its own file unchanged.

#include "app/show.h"
#include "app/start_settings.h"
#include "console/led_par_desk.h"
#include "console/library.h"
#include "devices/fader_assignment.h"
#include "devices/group_files.h"
#include "devices/stage_plan.h"
#include "effects/sync_groups.h"
#include "fixtures/fixture_catalogue.h"
#include "fuzz_support.h"
#include "output/network_settings.h"
#include "scenes/function_key_table.h"
#include "scenes/scene_files.h"
#include "surfaces/surface_bindings.h"

#include <algorithm>
#include <limits>
#include <variant>
#include <vector>

using namespace corvela;
using namespace corvela::fuzz;

namespace {

constexpr int kFarthestPlace = 100000; // the readers' bound for a window's place: further off than any screen

// Picks a coordinate in lowest..kFarthestPlace: the edge value is always drawn first, then a coin
// decides whether it is used or any value in the range is drawn instead.
int anyPlace(FuzzedDataProvider& in, int lowest = -kFarthestPlace)
{
    // The edge is clamped up to lowest, so with lowest 0 the pick -1 becomes 0, and with lowest 1
    // both 0 and -1 become 1.
    const int edge = in.PickValueInArray({lowest, kFarthestPlace, 0, 1, -1});
    return in.ConsumeBool() ? std::max(edge, lowest) : in.ConsumeIntegralInRange(lowest, kFarthestPlace);
}

// A folder or file chosen in a dialog: absolute, each part a name the check lets through.
std::string chosenPath(FuzzedDataProvider& in)
{
    std::string path;
    // One to three parts, each after a '/', so the result is absolute; names "a" and "" give
    // "/a/x".
    const int parts = in.ConsumeIntegralInRange(1, 3);
    for (int part = 0; part < parts; ++part) {
        std::string name = enteredName(in);
        // A slash inside an entered name would split it into more parts, so it becomes '_'.
        std::replace(name.begin(), name.end(), '/', '_');
        // An empty name would leave "//" in the path, so it is replaced by "x".
        path += "/" + (name.empty() ? std::string("x") : name);
    }
    return path;
}

// A desk channel in 1..kChannelCount, half the time exactly the first or the last so both ends are
// hit often.
int anyChannel(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.PickValueInArray({1, kChannelCount}) : in.ConsumeIntegralInRange(1, kChannelCount);
}

// Function names and named values as the desk takes them: a value's name is never a block marker.
void nameChannels(FuzzedDataProvider& in, Desk& desk, int first, int last)
{
    // The run first..last is inclusive and stops early once the input runs out, leaving later
    // channels as the fresh desk had them.
    for (int channel = first; channel <= last && in.remaining_bytes() > 0; ++channel) {
        desk.functionName.set(static_cast<std::size_t>(channel), enteredName(in));
        // Either every slot, to reach a full table, or zero to three of them.
        const int values = in.ConsumeBool() ? kNamedValueSlots : in.ConsumeIntegralInRange(0, 3);
        for (int slot = 0; slot < values; ++slot) {
            NamedValue value{enteredName(in), in.ConsumeIntegral<std::uint8_t>()};
            // A name the desk would refuse is dropped and its slot keeps what it held, while the
            // slot index still advances, so held values can have gaps.
            if (isStorableValueName(value.name))
                desk.namedValues[channel][static_cast<std::size_t>(slot)] = value;
        }
    }
}

// .gpf: the ten group windows with channel lists as the channel prompt takes them, the channel
// modes and function names of all 510 channels.
void groupFile(FuzzedDataProvider& in)
{
    // Starts from the program's initial setups and a fresh desk; every field of each group is then
    // set from the input.
    GroupSetups groups = initialGroupSetups();
    Desk& desk = fresh<Desk>();
    for (GroupSetup& group : groups) {
        group.name = enteredName(in);
        // A channel list typed as at the prompt; only a list the parser accepts replaces the
        // group's channels.
        const auto assignment = parseFaderAssignment(anyText(in, 80), kGroupColumns);
        if (assignment.ok())
            group.channels = assignment.channels;
        // Half the time the list is replaced by exactly kGroupColumns channels, which may be the
        // ends 1 and kChannelCount.
        if (in.ConsumeBool()) {
            group.channels.clear();
            for (int column = 0; column < kGroupColumns; ++column)
                group.channels.push_back(anyChannel(in));
        }
        // The x and y channels may be 0 as well as any desk channel.
        group.xChannel = in.ConsumeIntegralInRange(0, kChannelCount);
        group.yChannel = in.ConsumeIntegralInRange(0, kChannelCount);
        group.areaColour = in.ConsumeIntegralInRange<ColourNumber>(0, kLargestColour);
        group.areaVisible = in.ConsumeBool();
        // The first two values are kept at 0 or above, the next two may be negative, and the state
        // is one of kWindowMaximised..kWindowNormal.
        group.place = {anyPlace(in, 0), anyPlace(in, 0), anyPlace(in), anyPlace(in),
            in.ConsumeIntegralInRange(kWindowMaximised, kWindowNormal)};
    }
    // Modes take 0..2 and about one channel in ten gets a new function name; once input runs out
    // the remaining channels keep the fresh desk's values.
    for (int channel = 1; channel <= kChannelCount && in.remaining_bytes() > 0; ++channel) {
        desk.mode[channel] = static_cast<ChannelMode>(in.ConsumeIntegralInRange(0, 2));
        if (in.ConsumeProbability<float>() < 0.1f)
            desk.functionName.set(static_cast<std::size_t>(channel), enteredName(in));
    }
    // The expected content covers all kChannelCount channels of the desk, so channels the loop
    // above never reached are compared with their fresh values.
    GroupFileContent expected;
    expected.groups.assign(groups.begin(), groups.end());
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        expected.modes.push_back(desk.mode[channel]);
        expected.functionNames.push_back(desk.functionName[static_cast<std::size_t>(channel)]);
    }
    // The writer closes over the desk because modes and function names come from it, not from the
    // setups; the file is read back as the current kind.
    const auto read = writtenAndRead(groups, "state.gpf",
        [&](const std::filesystem::path& file, const GroupSetups& setups) { writeGroupFile(file, setups, desk); },
        [](const std::filesystem::path& file) { return readGroupFile(file, GroupFileKind::Current); });
    require(read == expected, "a group file reads back other than the program wrote it");
}

// The named values a channel holds, in their order; unused slots are not part of a library.
std::vector<NamedValue> heldValues(const Desk& desk, int channel)
{
    // Slots with empty names are skipped, so two desks compare equal when they hold the same names
    // and values in the same order, wherever the gaps fall.
    std::vector<NamedValue> held;
    for (const auto& value : desk.namedValues[channel])
        if (!value.name.empty())
            held.push_back(value);
    return held;
}

// .bib: a run of channels saved as a library and put back at another start, and the start
// library of all 510.
void libraryFile(FuzzedDataProvider& in)
{
    Desk& desk = fresh<Desk, 0>();
    const int first = anyChannel(in);
    // The run ends at last >= first, either anywhere up to kChannelCount or at most five channels
    // on; first 508 gives last in 508..510.
    const int last = in.ConsumeIntegralInRange(first, in.ConsumeBool() ? kChannelCount : std::min(kChannelCount, first + 5));
    nameChannels(in, desk, first, last);
    const bool start = in.ConsumeBool();
    const auto file = scratchFolder() / "state.bib";
    // The start library writes 1..kChannelCount with the last argument true, whatever run was
    // named; otherwise only first..last is written.
    if (start)
        writeLibrary(file, desk, 1, kChannelCount, true);
    else
        writeLibrary(file, desk, first, last);
    const auto library = mustTake([&] { return readLibrary(file); }, "the program refuses its own library");
    Desk& loaded = fresh<Desk, 1>();
    // Applied from 1 for the start library and from first otherwise, so each channel it writes is
    // compared with the same number on the source desk.
    const int from = start ? 1 : first;
    const auto written = applyLibrary(loaded, library, from);
    // The count must match the span written: kChannelCount for the start library, last - first + 1
    // otherwise, 3 for first 508 and last 510.
    require(written.size() == static_cast<std::size_t>(start ? kChannelCount : last - first + 1),
        "a library reads back another number of channels");
    for (const int channel : written) {
        require(loaded.functionName[static_cast<std::size_t>(channel)] == desk.functionName[static_cast<std::size_t>(channel)],
            "a function name reads back other than the program wrote it");
        require(heldValues(loaded, channel) == heldValues(desk, channel), "named values read back other than written");
    }
}

// .fkt: every row with a scene cell as typed, a table letter, a name and a file.
void functionKeyTableFile(FuzzedDataProvider& in)
{
    auto& rows = fresh<FunctionKeyRows>();
    // Rows are filled from index 1 up to kFunctionKeys; once input runs out the later rows keep
    // their fresh values.
    for (int key = 1; key <= kFunctionKeys && in.remaining_bytes() > 0; ++key) {
        FunctionKeyRow& row = rows[static_cast<std::size_t>(key)];
        const std::string scene = enteredName(in);
        // A typed scene the cell check refuses is replaced by a space and a number in
        // 1..kSceneSlots - 1, such as " 7".
        row.scene = isSceneCell(scene) ? scene : " " + std::to_string(in.ConsumeIntegralInRange(1, kSceneSlots - 1));
        row.sequence = in.PickValueInArray({"", "A", "B", "C", "D"});
        row.name = enteredName(in);
        // The file is either empty or an absolute chosen path.
        row.file = in.ConsumeBool() ? chosenPath(in) : std::string();
    }
    const auto read = writtenAndRead(rows, "state.fkt", writeFunctionKeyTableFile, readFunctionKeyTableFile);
    // The reader gives every row counted from 0, so row key is compared with read[key - 1], the
    // unfilled rows included.
    require(read.size() == static_cast<std::size_t>(kFunctionKeys), "a function-key table reads back another number of rows");
    for (int key = 1; key <= kFunctionKeys; ++key)
        require(read[static_cast<std::size_t>(key - 1)] == rows[static_cast<std::size_t>(key)],
            "function key row " + std::to_string(key) + " reads back other than the program wrote it");
}

// The first two values never go below 0, the last two go down to -kFarthestPlace.
WindowGeometry anyGeometry(FuzzedDataProvider& in)
{
    return {anyPlace(in, 0), anyPlace(in, 0), anyPlace(in), anyPlace(in)};
}

// Half the time a scene key in 0..kLastSceneKey, otherwise a sequence key in
// kFirstSequenceKey..kLastSequenceKey.
int anyFunctionKey(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(0, kLastSceneKey)
                            : in.ConsumeIntegralInRange(kFirstSequenceKey, kLastSequenceKey);
}

// corvela.ini and default.fsc as the desk saves them.
void startSettingsFiles(FuzzedDataProvider& in)
{
    // Every geometry, text, state, key and flag is set so the comparison covers a whole file, not
    // just defaults.
    StartSettings settings;
    for (auto* geometry : {&settings.console, &settings.trackball, &settings.sceneDesk, &settings.startScreen,
             &settings.membershipList})
        *geometry = anyGeometry(in);
    for (auto& group : settings.groups)
        group = anyGeometry(in);
    // Font charset and size are stored as number texts; the size may be negative or up to 1000.
    settings.fontCharset = std::to_string(in.ConsumeIntegralInRange(0, 255));
    settings.fontSize = std::to_string(in.ConsumeIntegralInRange(-100, 1000));
    settings.fontName = enteredName(in);
    settings.fontStyle = in.PickValueInArray({"", "[fsBold]", "[fsItalic]", "[fsBold,fsItalic]"});
    // The language line is one of 1..4, the range start_settings.cpp requires of a language code.
    settings.languageLine = std::to_string(in.ConsumeIntegralInRange(1, 4));
    for (int& state : settings.groupStates)
        state = in.ConsumeIntegralInRange(kWindowMaximised, kWindowNormal);
    for (int* state : {&settings.trackballState, &settings.consoleState, &settings.sceneDeskState})
        *state = in.ConsumeIntegralInRange(kWindowMaximised, kWindowNormal);
    settings.dataDirectory = chosenPath(in);
    settings.lastSequenceFile = in.ConsumeBool() ? chosenPath(in) : std::string();
    for (int& key : settings.functionKeys)
        key = anyFunctionKey(in);
    // A saved file holds every key, so the count read back equals the table size; set the same
    // here so equality can hold.
    settings.functionKeysRead = static_cast<int>(settings.functionKeys.size());
    settings.autostartSequenceA = in.ConsumeBool();
    // One of the three flag kinds per channel; once input runs out the remaining channels keep
    // their defaults.
    for (int channel = 1; channel <= kChannelCount && in.remaining_bytes() > 0; ++channel)
        settings.flags[channel] = in.PickValueInArray({kFlagNormal, kFlagInverted, kFlagSwitch});
    // Compared with the settings as built, with no normalising of texts as asWritten does in
    // start_settings.cpp.
    require(writtenAndRead(settings, "corvela.ini", writeStartSettings, readStartSettings) == settings,
        "start settings read back other than the program wrote them");

    // default.fsc is a separate round trip: keys{} starts value-initialised and entries
    // 1..kFunctionKeys are then drawn.
    FunctionKeyTable keys{};
    for (int key = 1; key <= kFunctionKeys; ++key)
        keys[static_cast<std::size_t>(key)] = anyFunctionKey(in);
    require(writtenAndRead(keys, "default.fsc", writeFunctionKeys, readFunctionKeys) == keys,
        "function keys read back other than the program wrote them");
}

// network.ini: what the network window's fields let through.
void networkFile(FuzzedDataProvider& in)
{
    // Starts from the texts of the default settings and replaces each field with any text half the
    // time, so most inputs change only some fields.
    NetworkFieldTexts texts = networkSettingsTexts(defaultNetworkSettings());
    for (std::string& text : texts)
        if (in.ConsumeBool())
            text = anyText(in, 80);
    const auto parsed = parseNetworkSettings(texts);
    // A parse result holding no settings ends this case without a finding; only accepted settings
    // are written.
    if (!std::holds_alternative<NetworkSettings>(parsed))
        return; // refused in the window, with the field named
    const auto& settings = std::get<NetworkSettings>(parsed);
    const auto read = [](const std::filesystem::path& file) { return readNetworkSettings(file); };
    require(writtenAndRead(settings, "network.ini", writeNetworkSettings, read) == settings,
        "network settings read back other than the program wrote them");
}

// .syc: groups named at the prompt, their lists made by the channel prompt and the list keys.
void syncFile(FuzzedDataProvider& in)
{
    Desk& desk = fresh<Desk>();
    // The desk gets names on channels 1 up to a drawn last of at most 12 before any answer is
    // parsed against it.
    nameChannels(in, desk, 1, in.ConsumeIntegralInRange(1, 12));
    std::vector<SyncGroup> groups(static_cast<std::size_t>(in.ConsumeIntegralInRange(1, 6)));
    for (SyncGroup& group : groups) {
        group.name = enteredName(in);
        const SyncAnswer answer = parseSyncAnswer(desk, anyText(in, 40));
        // Only an answer without a fault adds its lines; after a faulty one the group's list is
        // built by the keys alone.
        if (answer.fault == SyncAnswer::Fault::None)
            group.lines.insert(group.lines.end(), answer.lines.begin(), answer.lines.end());
        // Zero to twelve list keys, each an insert, a digit 0..9, an enter or a delete.
        for (int key = in.ConsumeIntegralInRange(0, 12); key > 0; --key) {
            switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: syncInsertLine(group); break;
            case 1: syncTypeDigit(group, static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9))); break;
            case 2: syncEnter(desk, group); break;
            default: syncDelete(group); break;
            }
        }
        // A group left with no lines gets one line of a single space, so every group written holds
        // at least one line.
        if (group.lines.empty())
            group.lines.emplace_back(" ");
    }
    // All one to six groups go into one file and must read back equal as a whole list, order
    // included.
    require(writtenAndRead(groups, "state.syc", writeSyncFile, readSyncFile) == groups,
        "synchronous groups read back other than the program wrote them");
}

// The four-iterator std::equal also requires equal lengths, so lists of different sizes are
// unequal; each pair is judged by LedParDesk::sameSaved.
bool sameSaved(const std::vector<LedParDesk>& one, const std::vector<LedParDesk>& other)
{
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
        [](const LedParDesk& a, const LedParDesk& b) { return a.sameSaved(b); });
}

// .prl: desks added with names from the prompt, changed as the operator changes them.
void ledParFile(FuzzedDataProvider& in)
{
    LedParBoard board;
    // Either tries for kMaxLedParDesks desks or for one to five.
    const int desks = in.ConsumeBool() ? kMaxLedParDesks : in.ConsumeIntegralInRange(1, 5);
    for (int made = 0; made < desks && in.remaining_bytes() > 0; ++made) {
        // The name is the board's own proposal or an entered one; an empty result from addDesk
        // stops adding further desks.
        const auto index = board.addDesk(in.ConsumeBool() ? board.proposedName() : enteredName(in));
        if (!index)
            break;
        // Zero to four changes per desk: channel count 3..kLedParFields, start index up to
        // kLedParLastStartIndex, a field below kLedParFields, group 1..kLedParGroups, or a move.
        for (int change = in.ConsumeIntegralInRange(0, 4); change > 0; --change) {
            switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0: board.setChannelCount(*index, in.ConsumeIntegralInRange(3, kLedParFields)); break;
            case 1: board.setStartIndex(*index, in.ConsumeIntegralInRange(0, kLedParLastStartIndex)); break;
            case 2: board.setChannel(*index, in.ConsumeIntegralInRange(0, kLedParFields - 1), anyChannel(in)); break;
            case 3: board.setGroup(*index, in.ConsumeIntegralInRange(1, kLedParGroups), in.ConsumeBool()); break;
            default: board.moveDesk(*index, anyPlace(in), anyPlace(in)); break;
            }
        }
    }
    // Compared through sameSaved rather than ==, so only what each desk saves has to come back.
    require(sameSaved(writtenAndRead(board.desks(), "state.prl", writeLedParFile, readLedParFile), board.desks()),
        "LED-PAR desks read back other than the program wrote them");
}

// .sgd and .stg: an icon's place and the stage window's.
void stageFiles(FuzzedDataProvider& in)
{
    // The icon place may be negative on both axes.
    const ControlPlace icon{anyPlace(in), anyPlace(in)};
    require(writtenAndRead(icon, "state.sgd", writeIconPositionFile, readIconPositionFile) == icon,
        "an icon place reads back other than the program wrote it");
    // The first two values are at least 1, matching the stage layout target, which takes only
    // layouts of positive width and height; the state is kWindowNormal.
    const WindowPlace stage{anyPlace(in, 1), anyPlace(in, 1), anyPlace(in), anyPlace(in), kWindowNormal};
    require(writtenAndRead(stage, "state.stg", writeStageLayoutFile, readStageLayoutFile) == stage,
        "a stage layout reads back other than the program wrote it");
}

// show.ini and shows.ini: the parts a show saves, the windows as they stand, the shows opened last.
void showFiles(FuzzedDataProvider& in)
{
    ShowManifest manifest;
    manifest.closed = in.ConsumeBool();
    manifest.masterPosition = in.ConsumeIntegralInRange(0, 255);
    manifest.outputRunning = in.ConsumeBool();
    // Each part kind is included or not, at most once and in kind order, with the program's own
    // file name for that kind.
    for (std::size_t kind = 0; kind < kShowPartKinds; ++kind)
        if (in.ConsumeBool())
            manifest.parts.push_back({static_cast<ShowPartKind>(kind), showPartFileName(static_cast<ShowPartKind>(kind))});
    // Up to thirty windows with names drawn from five, so a manifest can hold the same name more
    // than once.
    for (int window = in.ConsumeIntegralInRange(0, 30); window > 0; --window)
        manifest.windows.push_back({in.PickValueInArray({"Form1", "Fader1", "Szenen", "G10", "PARL"}), in.ConsumeBool(),
            anyPlace(in), anyPlace(in), anyPlace(in, 0), anyPlace(in, 0)});
    require(writtenAndRead(manifest, kShowManifestName, writeShowManifest, readShowManifest) == manifest,
        "a show manifest reads back other than the program wrote it");

    std::vector<std::filesystem::path> shows;
    // Up to seven chosen paths with the show folder suffix go through addRecentShow, and the list
    // compared is whatever it kept.
    for (int show = in.ConsumeIntegralInRange(0, 7); show > 0; --show)
        addRecentShow(shows, chosenPath(in) + kShowFolderSuffix);
    require(writtenAndRead(shows, kRecentShowsName, writeRecentShows, readRecentShows) == shows,
        "the recent shows read back other than the program wrote them");
}

// surfaces.ini: ports as the system names them, bindings as they are learnt.
void surfaceFile(FuzzedDataProvider& in)
{
    SurfaceSettings settings;
    settings.midiInput = enteredName(in);
    settings.midiOutput = enteredName(in);
    settings.oscEnabled = in.ConsumeBool();
    // The OSC port stays within kOscPortMin..kOscPortMax.
    settings.oscPort = in.ConsumeIntegralInRange(kOscPortMin, kOscPortMax);
    for (int binding = in.ConsumeIntegralInRange(0, 40); binding > 0; --binding) {
        SurfaceBinding made;
        // A controller or note on MIDI channel 0..15 with number 0..127.
        made.source = {in.ConsumeBool() ? MidiSourceKind::Controller : MidiSourceKind::Note,
            in.ConsumeIntegralInRange<std::uint8_t>(0, 15), in.ConsumeIntegralInRange<std::uint8_t>(0, 127)};
        made.control.target = static_cast<SurfaceTarget>(in.ConsumeIntegralInRange<std::size_t>(0, kSurfaceTargetCount - 1));
        // Index and sub are drawn within the controlRange of the chosen target.
        const ControlRange range = controlRange(made.control.target);
        made.control.index = in.ConsumeIntegralInRange(range.indexMin, range.indexMax);
        made.control.sub = in.ConsumeIntegralInRange(range.subMin, range.subMax);
        // Fine is set only for a controller numbered below 32; by short-circuit the coin is
        // consumed only when both hold.
        made.fine = made.source.kind == MidiSourceKind::Controller && made.source.number < 32 && in.ConsumeBool();
        settings.bindings.push_back(made);
    }
    // The OSC clients as the window takes them: typed into one line and read as addresses.
    settings.oscThisComputerOnly = in.ConsumeBool();
    // The typed list replaces the allowed clients only when no entry is bad; otherwise the
    // SurfaceSettings default stays.
    if (const OscClientList typed = readOscClientList(in.ConsumeRandomLengthString(200)); typed.bad.empty())
        settings.oscAllowedClients = typed.addresses;
    require(writtenAndRead(settings, "surfaces.ini", writeSurfaceSettings, readSurfaceSettings) == settings,
        "surface settings read back other than the program wrote them");
}

// fixtures.ini: the folders added, each once; a channel's membership file.
void folderAndMembershipFiles(FuzzedDataProvider& in)
{
    std::vector<std::filesystem::path> folders;
    // Zero to six chosen folders with duplicates skipped, so the written list never repeats a
    // path.
    for (int folder = in.ConsumeIntegralInRange(0, 6); folder > 0; --folder) {
        const std::filesystem::path chosen = chosenPath(in);
        if (std::find(folders.begin(), folders.end(), chosen) == folders.end())
            folders.push_back(chosen);
    }
    require(writtenAndRead(folders, kFixtureFoldersFile, writeFixtureFolders, readFixtureFolders) == folders,
        "the fixture folders read back other than the program wrote them");

    auto& flags = fresh<MembershipFlags>();
    // Scenes from 1 up get flags kNotMember..kParked; once input runs out the remaining entries
    // keep their fresh values.
    for (int scene = 1; scene <= kSceneSlots && in.remaining_bytes() > 0; ++scene)
        flags[static_cast<std::size_t>(scene)] = in.ConsumeIntegralInRange<std::uint8_t>(kNotMember, kParked);
    require(writtenAndRead(flags, "Fader1.fdr", writeMembershipFile, readMembershipFile) == flags,
        "memberships read back other than the program wrote them");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // The case is the first value drawn from the input: 0 to 9 each pick one writer, and 10 falls
    // to folders and memberships.
    switch (in.ConsumeIntegralInRange(0, 10)) {
    case 0: groupFile(in); break;
    case 1: libraryFile(in); break;
    case 2: functionKeyTableFile(in); break;
    case 3: startSettingsFiles(in); break;
    case 4: networkFile(in); break;
    case 5: syncFile(in); break;
    case 6: ledParFile(in); break;
    case 7: stageFiles(in); break;
    case 8: showFiles(in); break;
    case 9: surfaceFile(in); break;
    default: folderAndMembershipFiles(in); break;
    }
    return 0;
}
