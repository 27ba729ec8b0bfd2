/*
 * Exercises the start settings file and the function-key file. The tests cover reading the shipped
 * template and writing it back line for line, per-channel flags, the shorter older layout and the
 * legacy file, faults that name their line, and the ranges allowed for function-key values. They
 * also cover choosing the data directory, texts with line breaks, and building the settings to
 * save from open windows, keys and the desk. templateLines reads the shipped template fresh each
 * time; tests change chosen indices and write the result into the per-test folder with write.
 */
#include "app/directories.h"
#include "app/start_settings.h"
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace corvela {
namespace {

class StartSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Read fresh on each call, so every test starts from the unchanged template.
    std::vector<std::string> templateLines() { return readTextLines(std::filesystem::path(CORVELA_DATA) / "corvela.de"); }
    std::filesystem::path write(const std::string& name, const std::vector<std::string>& lines)
    {
        writeTextLines(dir / name, lines);
        return dir / name;
    }
};

TEST_F(StartSettingsTest, ShippedTemplateRoundTripsByteForByte)
{
    const auto file = std::filesystem::path(CORVELA_DATA) / "corvela.de";
    const auto settings = readStartSettings(file);
    // The language is kept as its line's text.
    EXPECT_EQ(settings.languageLine, "1");
    writeStartSettings(dir / "corvela.ini", settings);
    // Writing back gives the template line for line.
    EXPECT_EQ(readTextLines(dir / "corvela.ini"), readTextLines(file));
}

TEST_F(StartSettingsTest, FlagsSurviveASaveButTheChannelRangeIsNotRestored)
{
    auto lines = templateLines();
    // Flag lines start at index 95 with channel 1, so channel n is at index 94 + n: channel 510 is
    // at 94 + 510 = 604.
    lines[93] = "63";
    lines[95] = "r";  // channel 1
    lines[604] = "s"; // channel 510
    auto settings = readStartSettings(write("corvela.ini", lines));
    EXPECT_EQ(settings.flags[1], 'r');
    EXPECT_EQ(settings.flags[510], 's');
    // The value written at index 93 is not taken back; the range reads as the full range.
    EXPECT_EQ(settings.channelRange, kFullChannelRange);

    Desk desk;
    // Flag 'r' sets a fader reference of 0 and 's' one of 255.
    applyChannelFlags(settings, desk);
    EXPECT_EQ(desk.faderReference[1], 0);
    EXPECT_EQ(desk.faderReference[510], 255);

    writeStartSettings(dir / "again.ini", settings);
    EXPECT_EQ(readStartSettings(dir / "again.ini"), settings);
}

TEST_F(StartSettingsTest, OlderFileOf93LinesLoadsWithNormalChannels)
{
    auto lines = templateLines();
    lines[95] = "r";
    lines[94] = "1";
    // Cutting to 93 lines drops the edits at indices 94 and 95, so only defaults can be read for
    // them.
    lines.resize(93);
    const auto settings = readStartSettings(write("corvela.ini", lines));
    EXPECT_FALSE(settings.autostartSequenceA);
    EXPECT_EQ(settings.flags[1], ' ');
    writeStartSettings(dir / "full.ini", settings);
    // A write always gives the full 605 lines: 95 before the flags and 510 flag lines.
    EXPECT_EQ(readTextLines(dir / "full.ini").size(), 605u);
}

TEST_F(StartSettingsTest, LegacyFileFillsTheFirstFourGroupsOnly)
{
    const auto full = templateLines();
    // The legacy layout is built from template slices: 32 + 6 + 4 + 21 = 63 lines.
    std::vector<std::string> legacy(full.begin(), full.begin() + 32);          // 1-32
    legacy.insert(legacy.end(), full.begin() + 56, full.begin() + 62);         // font, language, 1
    legacy.insert(legacy.end(), full.begin() + 62, full.begin() + 66);         // G1-G4 states
    legacy.insert(legacy.end(), full.begin() + 72, full.begin() + 93);         // 73-93
    ASSERT_EQ(legacy.size(), 63u);
    legacy[0] = "777";
    // Index 30 is the left edge of the fourth group.
    legacy[30] = "4444"; // G4 left
    // This reader returns a fault with the values instead of throwing.
    const auto read = readLegacySettingsAsFarAsSound(write("ostrel.ini", legacy));
    ASSERT_FALSE(read.fault);
    const auto& settings = read.values;
    EXPECT_EQ(settings.console.width, 777);
    EXPECT_EQ(settings.groups[3].left, 4444);
    // Groups after the fourth stay at their defaults.
    EXPECT_EQ(settings.groups[4], WindowGeometry{});
    EXPECT_EQ(settings.fontName, full[58]);
}

TEST_F(StartSettingsTest, BadFilesNameTheLineOfTheFault)
{
    struct Case {
        int line; // 1-based
        std::string content;
        bool truncateAfter;
    };
    for (const auto& c : {Case{3, "wide", false}, Case{63, "7", false}, Case{95, "2", false}, Case{200, "x", false},
             Case{40, "", true}}) {
        auto lines = templateLines();
        lines[c.line - 1] = c.content;
        if (c.truncateAfter)
            lines.resize(c.line - 1);
        try {
            readStartSettings(write("bad.ini", lines));
            ADD_FAILURE() << "line " << c.line << " accepted";
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
        }
    }
}

TEST_F(StartSettingsTest, FunctionKeysRoundTripAndRefuseText)
{
    FunctionKeyTable keys{};
    // The key table is indexed from 1, so entry 0 stays unused.
    for (int key = 1; key <= kFunctionKeys; ++key)
        keys[key] = key * 3;
    writeFunctionKeys(dir / "default.fsc", keys);
    EXPECT_EQ(readFunctionKeys(dir / "default.fsc"), keys);
    auto lines = readTextLines(dir / "default.fsc");
    // A word among the key lines is refused.
    lines[50] = "zwölf";
    EXPECT_THROW(readFunctionKeys(write("bad.fsc", lines)), FileError);
}

TEST_F(StartSettingsTest, FunctionKeyAssignmentsOutsideTheirRangesAreRefusedWithFileAndLine)
{
    // Accepted values are 0 to 4999 and 10001 to 10120; negatives, the gaps and values beyond int
    // are refused.
    const std::vector<std::pair<std::string, bool>> cases{{"0", true}, {"1", true}, {"2500", true}, {"4999", true},
        {"10001", true}, {"10120", true}, {"-5", false}, {"-1", false}, {"5000", false}, {"10000", false},
        {"10121", false}, {"99999999999", false}, {"2147483648", false}};
    writeFunctionKeys(dir / "default.fsc", FunctionKeyTable{});
    for (const auto& [value, accepted] : cases) {
        // Key 7: line 7 of default.fsc and line 88 of the start settings.
        auto keyLines = readTextLines(dir / "default.fsc");
        // Index 6 is key 7 in the key file, and index 87 is key 7 in the start settings.
        keyLines[6] = value;
        auto settingsLines = templateLines();
        settingsLines[87] = value;
        const auto keyFile = write("keys.fsc", keyLines);
        const auto settingsFile = write("corvela.ini", settingsLines);
        struct Reader {
            std::filesystem::path file;
            int line;
            std::function<int()> keySeven;
        };
        for (const auto& reader : {Reader{keyFile, 7, [&] { return readFunctionKeys(keyFile)[7]; }},
                 Reader{settingsFile, 88, [&] { return readStartSettings(settingsFile).functionKeys[6]; }}}) {
            try {
                // A value that is accepted must read back as written; a refused one throws and
                // reaches the catch.
                EXPECT_EQ(reader.keySeven(), std::stoll(value)) << reader.file;
                EXPECT_TRUE(accepted) << value << " accepted in " << reader.file;
            } catch (const FileError& error) {
                EXPECT_FALSE(accepted) << error.what();
                // The error must name the reader's own file, its line and a reason mentioning
                // function keys.
                EXPECT_EQ(error.file(), reader.file);
                EXPECT_EQ(error.line(), reader.line) << error.what();
                EXPECT_NE(error.reason().find("function-key"), std::string::npos) << error.what();
            }
        }
    }
}

TEST_F(StartSettingsTest, DataDirectoryRefusesMissingFoldersAndResolvesAgainstItsOwnWorkingDirectory)
{
    Directories directories(dir);
    std::filesystem::create_directories(dir / "shows");
    // A missing folder is refused and leaves both data and working unchanged.
    EXPECT_FALSE(directories.chooseDataDirectory((dir / "nowhere").string()));
    EXPECT_EQ(directories.data, dir);
    EXPECT_EQ(directories.working, dir);
    // A relative name is resolved against the working directory, and data, working and
    // previousData all move to it.
    EXPECT_TRUE(directories.chooseDataDirectory("shows"));
    EXPECT_EQ(directories.data, dir / "shows");
    EXPECT_EQ(directories.working, dir / "shows");
    EXPECT_EQ(directories.previousData, dir / "shows");
    EXPECT_EQ(directories.resolve("a.sce"), dir / "shows" / "a.sce");
}

TEST_F(StartSettingsTest, TextsWithLineBreaksStayOneLine)
{
    StartSettings settings = readStartSettings(std::filesystem::path(CORVELA_DATA) / "corvela.de");
    // Each line-break character becomes a space, so "\r\n" gives two spaces.
    settings.dataDirectory = "/show\ndata";
    settings.fontName = "DejaVu\r\nSans";
    writeStartSettings(dir / "corvela.ini", settings);
    const StartSettings read = readStartSettings(dir / "corvela.ini");
    EXPECT_EQ(read.dataDirectory, "/show data");
    EXPECT_EQ(read.fontName, "DejaVu  Sans");
    // The flags still match, so the texts did not push later lines out of place.
    EXPECT_EQ(read.flags, settings.flags);
}

TEST_F(StartSettingsTest, SaveTakesTheOpenWindowsAndTheDeskAndKeepsTheRest)
{
    StartSettings read = readStartSettings(std::filesystem::path(CORVELA_DATA) / "corvela.de");
    read.trackball = {300, 200, 10, 20};
    read.lastSequenceFile = "show.squ";
    const OpenWindows windows{{{800, 600, 5, 6}, kWindowMaximised}, {{400, 300, 7, 8}, kWindowMinimised},
        {150, 250, 9, 10}, {"DejaVu Sans", 11, true, true}, Language::French};
    FunctionKeyTable keys{};
    for (int key = 1; key <= kFunctionKeys; ++key)
        keys[static_cast<std::size_t>(key)] = 1000 + key;
    Desk desk;
    desk.flag[7] = 'r';
    // A range of 0 is saved as the full range.
    desk.channelRange = 0; // before the first tick

    const StartSettings saved = startSettingsToSave(read, windows, "/show/data", keys, desk);

    EXPECT_EQ(saved.console, (WindowGeometry{800, 600, 5, 6}));
    EXPECT_EQ(saved.consoleState, kWindowMaximised);
    EXPECT_EQ(saved.sceneDesk, (WindowGeometry{400, 300, 7, 8}));
    EXPECT_EQ(saved.sceneDeskState, kWindowMinimised);
    EXPECT_EQ(saved.membershipList, (WindowGeometry{150, 250, 9, 10}));
    EXPECT_EQ(saved.fontName, "DejaVu Sans");
    EXPECT_EQ(saved.fontSize, "11");
    // Style 3 stands for bold plus italic.
    EXPECT_EQ(saved.fontStyle, "3"); // bold + italic
    EXPECT_EQ(saved.languageLine, "3");
    EXPECT_EQ(saved.dataDirectory, "/show/data");
    // The saved keys come from the table's entries 1 to 12: the first is 1001 and the last 1012.
    EXPECT_EQ(saved.functionKeys.front(), 1001); // F1 of level 1
    EXPECT_EQ(saved.functionKeys.back(), 1012);
    EXPECT_EQ(saved.channelRange, kFullChannelRange);
    EXPECT_EQ(saved.flags[7], 'r');
    EXPECT_EQ(saved.trackball, read.trackball);
    EXPECT_EQ(saved.lastSequenceFile, "show.squ");
    // Fields not taken from the windows, keys or desk keep the values read.
    EXPECT_EQ(saved.groups, read.groups);

    desk.channelRange = kReducedChannelRange;
    // A nonzero range on the desk is saved as it stands.
    EXPECT_EQ(startSettingsToSave(read, windows, "", keys, desk).channelRange, kReducedChannelRange);
}

} // namespace
} // namespace corvela
