#include "app/start_settings.h"

#include "files/line_text.h"
#include "files/text_file.h"

namespace corvela {

namespace {

// Four lines in the order width, height, left, top, each bounded to -100000..100000; writeGeometry
// emits them in the same order.
WindowGeometry readGeometry(LineCursor& in)
{
    WindowGeometry geometry;
    geometry.width = static_cast<int>(in.integer(-100000, 100000));
    geometry.height = static_cast<int>(in.integer(-100000, 100000));
    geometry.left = static_cast<int>(in.integer(-100000, 100000));
    geometry.top = static_cast<int>(in.integer(-100000, 100000));
    return geometry;
}

int readState(LineCursor& in)
{
    // The range 0..2 covers kWindowMaximised (0), kWindowMinimised (1) and kWindowNormal (2).
    return static_cast<int>(in.integer(0, 2));
}

void writeGeometry(std::vector<std::string>& out, const WindowGeometry& geometry)
{
    for (int value : {geometry.width, geometry.height, geometry.left, geometry.top})
        out.push_back(std::to_string(value));
}

void readFontAndLanguage(LineCursor& in, StartSettings& settings)
{
    // These are kept as raw text in this order, and the writer puts them back in the same order,
    // followed by the "1" line.
    settings.fontCharset = in.text();
    settings.fontSize = in.text();
    settings.fontName = in.text();
    settings.fontStyle = in.text();
    settings.languageLine = in.text();
}

char readFlag(LineCursor& in)
{
    const std::string line = in.text();
    // A blank line or a single space means a normal channel. Only "r" and "s" are taken literally;
    // any other text is a fault that carries the text.
    if (line.empty() || line == " ")
        return kFlagNormal;
    if (line == "r" || line == "s")
        return line[0];
    in.fail(FileFault::NotAChannelFlag, {line});
}

int readFunctionKey(LineCursor& in)
{
    const long long value = in.integer();
    // Accepts 0..4999 and 10001..10120; the fault text carries the value and these bounds.
    if (!isFunctionKeyAssignment(value))
        in.fail(FileFault::NotAFunctionKey, {std::to_string(value), std::to_string(kLastSceneKey),
                                               std::to_string(kFirstSequenceKey), std::to_string(kLastSequenceKey)});
    return static_cast<int>(value);
}

} // namespace

StartSettings::StartSettings()
{
    // Value-initialised zeros would mean maximised windows and zero flags, so both arrays are
    // filled here. A legacy file then leaves group windows 5..10 normal.
    groupStates.fill(kWindowNormal);
    flags.fill(kFlagNormal);
}

// The lines both settings files share; the older file knows only the first four group windows.
static void readSettingsBody(LineCursor& in, StartSettings& settings, int groupWindows)
{
    settings.console = readGeometry(in);
    settings.trackball = readGeometry(in);
    settings.sceneDesk = readGeometry(in);
    settings.startScreen = readGeometry(in);
    for (int group = 0; group < groupWindows; ++group)
        settings.groups[static_cast<std::size_t>(group)] = readGeometry(in);
    readFontAndLanguage(in, settings);
    in.text(); // always 1
    for (int group = 0; group < groupWindows; ++group)
        settings.groupStates[static_cast<std::size_t>(group)] = readState(in);
    settings.trackballState = readState(in);
    settings.consoleState = readState(in);
    settings.sceneDeskState = readState(in);
    settings.membershipList = readGeometry(in);
    settings.dataDirectory = in.text();
    settings.lastSequenceFile = in.text();
    // functionKeysRead rises only after a key reads well, so a fault at the fifth key leaves it at
    // 4, with keys 1..4 set.
    for (auto& key : settings.functionKeys) {
        key = readFunctionKey(in);
        ++settings.functionKeysRead;
    }
}

namespace {

// Runs a reader that fills `values` line by line; a fault stops it where it stands.
template <typename Values, typename Reader>
PartialRead<Values> readAsFarAsSound(const std::filesystem::path& file, Values initial, Reader&& read)
{
    PartialRead<Values> result{std::move(initial), std::nullopt};
    // The reader writes straight into result.values, so everything read before a FileError stays
    // in the result.
    try {
        LineCursor in(file);
        read(in, result.values);
    } catch (const FileError& fault) {
        result.fault = fault;
    }
    return result;
}

template <typename Values>
Values valuesOrThrow(PartialRead<Values> read)
{
    // When a fault was recorded, the partial values are dropped.
    if (read.fault)
        throw *read.fault;
    return std::move(read.values);
}

} // namespace

PartialRead<StartSettings> readStartSettingsAsFarAsSound(const std::filesystem::path& file)
{
    return readAsFarAsSound(file, StartSettings{}, [](LineCursor& in, StartSettings& settings) {
        readSettingsBody(in, settings, kGroupWindows);
        // Each tail part is optional, so a file that ends after the twelve function keys (93
        // lines) still reads whole. The channel range line is read and dropped, so channelRange
        // stays kFullChannelRange.
        if (!in.atEnd())
            in.text(); // the channel range is stored but every run starts with all 510 channels
        if (!in.atEnd())
            settings.autostartSequenceA = in.integer(0, 1) == 1;
        if (!in.atEnd()) {
            // Once the flag block starts, flags are read for every channel 1..kChannelCount.
            for (int channel = 1; channel <= kChannelCount; ++channel)
                settings.flags[channel] = readFlag(in);
        }
    });
}

StartSettings readStartSettings(const std::filesystem::path& file)
{
    return valuesOrThrow(readStartSettingsAsFarAsSound(file));
}

PartialRead<StartSettings> readLegacySettingsAsFarAsSound(const std::filesystem::path& file)
{
    return readAsFarAsSound(
        file, StartSettings{}, [](LineCursor& in, StartSettings& settings) { readSettingsBody(in, settings, 4); });
}

void writeStartSettings(const std::filesystem::path& file, const StartSettings& settings)
{
    std::vector<std::string> out;
    out.reserve(kStartSettingsLines);
    for (const auto* geometry : {&settings.console, &settings.trackball, &settings.sceneDesk, &settings.startScreen})
        writeGeometry(out, *geometry);
    for (const auto& group : settings.groups)
        writeGeometry(out, group);
    out.insert(out.end(), {oneLine(settings.fontCharset), oneLine(settings.fontSize), oneLine(settings.fontName),
                              oneLine(settings.fontStyle), oneLine(settings.languageLine), "1"});
    for (int state : settings.groupStates)
        out.push_back(std::to_string(state));
    for (int state : {settings.trackballState, settings.consoleState, settings.sceneDeskState})
        out.push_back(std::to_string(state));
    writeGeometry(out, settings.membershipList);
    out.push_back(oneLine(settings.dataDirectory));
    out.push_back(oneLine(settings.lastSequenceFile));
    for (int key : settings.functionKeys)
        out.push_back(std::to_string(key));
    // The channel range is written here even though the reader drops it.
    out.push_back(std::to_string(settings.channelRange));
    out.push_back(settings.autostartSequenceA ? "1" : "0");
    for (int channel = 1; channel <= kChannelCount; ++channel)
        out.push_back(std::string(1, settings.flags[channel]));
    writeTextLines(file, out);
}

PartialRead<FunctionKeyTable> readFunctionKeysAsFarAsSound(const std::filesystem::path& file)
{
    return readAsFarAsSound(file, FunctionKeyTable{}, [](LineCursor& in, FunctionKeyTable& keys) {
        // Index 0 of the table is never read or written and stays 0.
        for (int key = 1; key <= kFunctionKeys; ++key)
            keys[static_cast<std::size_t>(key)] = readFunctionKey(in);
    });
}

FunctionKeyTable readFunctionKeys(const std::filesystem::path& file)
{
    return valuesOrThrow(readFunctionKeysAsFarAsSound(file));
}

void writeFunctionKeys(const std::filesystem::path& file, const FunctionKeyTable& keys)
{
    std::vector<std::string> out;
    for (int key = 1; key <= kFunctionKeys; ++key)
        out.push_back(std::to_string(keys[key]));
    writeTextLines(file, out);
}

void applyChannelFlags(const StartSettings& settings, Desk& desk)
{
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        desk.flag[channel] = settings.flags[channel];
        // An inverted channel gets a fader reference of 0; any other flag gives 255.
        desk.faderReference[channel] = settings.flags[channel] == kFlagInverted ? 0 : 255;
    }
}

StartSettings startSettingsToSave(StartSettings settings, const OpenWindows& windows,
    const std::string& dataDirectory, const FunctionKeyTable& functionKeys, const Desk& desk)
{
    // The trackball, start screen, group windows, their states, fontCharset and lastSequenceFile
    // keep the values read at start.
    settings.console = windows.console.geometry;
    settings.consoleState = windows.console.state;
    settings.sceneDesk = windows.sceneDesk.geometry;
    settings.sceneDeskState = windows.sceneDesk.state;
    settings.membershipList = windows.membershipList;
    settings.fontName = windows.font.family;
    settings.fontSize = std::to_string(windows.font.pointSize);
    // Bold counts 1 and italic counts 2, so a bold italic font is stored as "3".
    settings.fontStyle = std::to_string((windows.font.bold ? 1 : 0) + (windows.font.italic ? 2 : 0));
    settings.languageLine = std::to_string(languageCode(windows.language));
    settings.dataDirectory = dataDirectory;
    // Settings key k takes table entry k + 1, so the settings hold table keys 1..12.
    for (std::size_t key = 0; key < settings.functionKeys.size(); ++key)
        settings.functionKeys[key] = functionKeys[key + 1];
    // A desk channel range of 0 is saved as kFullChannelRange.
    settings.channelRange = desk.channelRange ? desk.channelRange : kFullChannelRange;
    settings.flags = desk.flag;
    return settings;
}

} // namespace corvela
