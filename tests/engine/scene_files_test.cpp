/*
 * Checks the readers and writers of three scene file kinds against fixtures: the current scene
 * file, the older sixty-scene file and the per-fader membership file. Reading must give the
 * fixtures' names, times, memberships, values and fader references. Writing must give back the
 * same bytes, with CR LF line ends. A parameterised suite damages a fixture one way at a time and
 * expects a FileError naming the file and the line where the damage shows. Each test works in its
 * own temporary directory named after the test.
 */
#include "test_name.h"
#include "files/text_file.h"
#include "scenes/scene_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvela {
namespace {

// Fixture directory, taken from the CORVELA_FIXTURES macro.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class SceneFilesTest : public ::testing::Test {
protected:
    // One directory per test name, so tests do not share output; SetUp also clears whatever an
    // earlier run left there.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-scene-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads the whole file in binary mode so that CR LF pairs and non-ASCII bytes are compared
    // exactly as stored.
    static std::string raw(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(SceneFilesTest, ReadsTheHandWrittenSceneFile)
{
    const auto content = readSceneFile(kFixtures / "three_scenes.sce");
    ASSERT_EQ(content.records.size(), 3u);
    const auto& first = content.records[0];
    EXPECT_EQ(first.name, "Übergang für Bühne");
    EXPECT_EQ(first.fadeTime, 2000);
    EXPECT_EQ(first.dwellTime, 5000);
    EXPECT_EQ(content.records[1].name, "");
    EXPECT_EQ(content.records[1].fadeTime, 0);
    EXPECT_EQ(content.records[2].name, "Wash");
    EXPECT_EQ(content.records[2].dwellTime, 0);

    EXPECT_EQ(first.membership[1], kMember);
    EXPECT_EQ(first.value[1], 0);
    EXPECT_EQ(first.value[2], 128);
    EXPECT_EQ(content.records[1].membership[2], kNotMember);
    EXPECT_EQ(content.records[2].value[2], 55);
    EXPECT_EQ(content.records[2].value[3], 200);
    EXPECT_EQ(content.records[2].value[510], 17);
    EXPECT_EQ(content.records[0].membership[4], kNotMember);
    // A channel that is not a member of the scene reads back with value 255.
    EXPECT_EQ(content.records[0].value[4], 255);

    EXPECT_EQ(content.faderReference[3], 0);
    EXPECT_EQ(content.faderReference[4], 255);
    EXPECT_EQ(content.functionName[3], "Nebel Ölpumpe");
    EXPECT_EQ(content.functionName[510], "Letzter Kanal");
    EXPECT_EQ(content.functionName[200], "");
}

TEST_F(SceneFilesTest, WriterGivesBackTheHandWrittenFilesByteForByte)
{
    const auto scenes = kFixtures / "three_scenes.sce";
    writeSceneFile(dir / "copy.sce", readSceneFile(scenes));
    EXPECT_EQ(raw(dir / "copy.sce"), raw(scenes));

    // The membership fixture has bare line feeds; the writer puts CR LF.
    const auto flags = readMembershipFile(kFixtures / "Fader4.fdr");
    writeMembershipFile(dir / "Fader4.fdr", flags);
    std::string expected = raw(kFixtures / "Fader4.fdr");
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(raw(dir / "Fader4.fdr"), crlf);
    // Reading the CR LF copy gives the same flags as the bare line feed fixture, so the reader
    // accepts both line ends.
    EXPECT_EQ(readMembershipFile(dir / "Fader4.fdr"), flags);
}

TEST_F(SceneFilesTest, ReadsTheOlderSceneFileAndTheMembershipFile)
{
    const auto older = readOlderSceneFile(kFixtures / "sixty_scenes.sne");
    EXPECT_EQ(older.functionName[1], "Spot gelb-grün");
    EXPECT_EQ(older.faderReference[2], 0);
    EXPECT_EQ(older.faderReference[60], 255);
    EXPECT_EQ(older.sceneName[1], "Öffnung");
    EXPECT_EQ(older.sceneName[60], "Szene 60");
    EXPECT_EQ(older.fadeTime[1], 1500);
    EXPECT_EQ(older.value[1][1], 0);
    EXPECT_EQ(older.value[1][3], 20);
    EXPECT_EQ(older.value[2][1], 128);
    EXPECT_EQ(older.value[60][60], 42);
    EXPECT_EQ(older.value[59][60], 255);

    const auto flags = readMembershipFile(kFixtures / "Fader4.fdr");
    EXPECT_EQ(flags[1], kMember);
    EXPECT_EQ(flags[2], kNotMember);
    EXPECT_EQ(flags[3], kParked);
    EXPECT_EQ(flags[3001], kMember);
    // The file number is one less than the argument: 5 gives Fader4.fdr and 1 gives Fader0.fdr.
    EXPECT_EQ(membershipFileName(5), "Fader4.fdr");
    EXPECT_EQ(membershipFileName(1), "Fader0.fdr");
}

TEST_F(SceneFilesTest, LongFunctionNamesAreCutToTwoHundredFiftyFiveCharacters)
{
    auto lines = readTextLines(kFixtures / "three_scenes.sce");
    lines[17].clear(); // channel 1's name
    for (int i = 0; i < 300; ++i)
        lines[17] += "Ä";
    writeTextLines(dir / "long.sce", lines);
    const auto content = readSceneFile(dir / "long.sce");
    // Each Ä is two bytes in UTF-8, so 300 of them (600 bytes) come back as 255 characters, 510
    // bytes; the cut counts characters and splits none.
    EXPECT_EQ(content.functionName[1].size(), 2u * 255);
    EXPECT_EQ(content.functionName[1].substr(0, 4), "ÄÄ");
}

// A damaged copy of a fixture: one line replaced, the file cut, or a line added at the end.
struct Damage {
    const char* description;
    const char* fixture;
    int line;               // 1-based line to replace; 0: none
    const char* text;       // the replacement
    int keepLines;          // > 0: the file is cut after this many lines
    const char* appended;   // a line added at the end
    int expectedLine;       // the line the error names
};

// Lets googletest print a case by its description instead of its raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.description; }

class DamagedSceneFiles : public SceneFilesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSceneFiles, AreRefusedNamingFileAndLine)
{
    const Damage& damage = GetParam();
    auto lines = readTextLines(kFixtures / damage.fixture);
    // Damage is applied in order: replace, then cut, then append, so a replaced line beyond
    // keepLines would be lost.
    if (damage.line > 0)
        lines[static_cast<std::size_t>(damage.line - 1)] = damage.text;
    if (damage.keepLines > 0)
        lines.resize(static_cast<std::size_t>(damage.keepLines));
    if (damage.appended)
        lines.push_back(damage.appended);
    // The damaged copy keeps the fixture's name, so its extension picks the reader below.
    const auto file = dir / damage.fixture;
    writeTextLines(file, lines);

    const std::string extension = file.extension().string();
    try {
        if (extension == ".sce")
            readSceneFile(file);
        else if (extension == ".sne")
            readOlderSceneFile(file);
        else
            readMembershipFile(file);
        // Reached only if the reader returned without throwing.
        FAIL() << damage.description << ": accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.file(), file) << damage.description;
        EXPECT_EQ(error.line(), damage.expectedLine) << damage.description << ": " << error.what();
        // The message itself must also name the line, not only the error's line field.
        EXPECT_NE(std::string(error.what()).find("line " + std::to_string(damage.expectedLine)), std::string::npos);
    }
}

// three_scenes.sce: line 1 the count, lines 2-10 the records, channel c's block from line
// 11 + 8 (c - 1): three membership/value pairs, the reference, the name; 4090 lines in all.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSceneFiles,
    ::testing::Values(Damage{"sce cut short", "three_scenes.sce", 0, nullptr, 4000, nullptr, 4001},
        Damage{"sce value not a number", "three_scenes.sce", 12, "abc", 0, nullptr, 12},
        Damage{"sce value above 255", "three_scenes.sce", 12, "256", 0, nullptr, 12},
        Damage{"sce membership 3", "three_scenes.sce", 11, "3", 0, nullptr, 11},
        Damage{"sce fader reference 100", "three_scenes.sce", 17, "100", 0, nullptr, 17},
        Damage{"sce negative fade time", "three_scenes.sce", 2, "-5", 0, nullptr, 2},
        Damage{"sce more than 500 scenes", "three_scenes.sce", 1, "501", 0, nullptr, 1},
        Damage{"sce count above its records", "three_scenes.sce", 1, "4", 0, nullptr, 14},
        Damage{"sce count below its records", "three_scenes.sce", 1, "2", 0, nullptr, 8},
        Damage{"sce text after the end", "three_scenes.sce", 0, nullptr, 0, "7", 4091},
        Damage{"sne cut short", "sixty_scenes.sne", 0, nullptr, 3000, nullptr, 3001},
        Damage{"sne fader reference 1", "sixty_scenes.sne", 1, "1", 0, nullptr, 1},
        Damage{"sne fade time not a number", "sixty_scenes.sne", 121, "1,5", 0, nullptr, 121},
        Damage{"sne value not a number", "sixty_scenes.sne", 300, "x", 0, nullptr, 300},
        Damage{"sne text after the end", "sixty_scenes.sne", 0, nullptr, 0, "1", 3841},
        Damage{"fdr cut short", "Fader4.fdr", 0, nullptr, 3000, nullptr, 3001},
        Damage{"fdr flag 3", "Fader4.fdr", 5, "3", 0, nullptr, 5},
        Damage{"fdr longer than the store", "Fader4.fdr", 0, nullptr, 0, "0", 3002}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.description); });

// Each of the three readers reports a missing file as FileError, just as it does damaged content.
TEST_F(SceneFilesTest, MissingFileIsAFileError)
{
    EXPECT_THROW(readSceneFile(dir / "none.sce"), FileError);
    EXPECT_THROW(readOlderSceneFile(dir / "none.sne"), FileError);
    EXPECT_THROW(readMembershipFile(dir / "none.fdr"), FileError);
}

} // namespace
} // namespace corvela
