/*
 * Tests the layer that stores text files: lines go out as Windows-1252 bytes with CR LF ends and
 * come back as UTF-8, and a failed write leaves the old file as it was. The tests also cover
 * permissions, symbolic links, and what stands at a path where a file is expected. Line values are
 * read through a cursor and number parsers, and faults are told with their file and line in four
 * languages. Each fixture test gets its own temporary directory, which is created in SetUp and
 * removed in TearDown. raw() reads a file's exact bytes, so the tests can check the encoding.
 */
#include "files/line_text.h"
#include "files/real_number.h"
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace corvela {
namespace {

class TextFileTest : public ::testing::Test {
protected:
    // The run's random seed and the current test's name form the directory name, so each test of
    // the fixture writes into a directory of its own; this initializer runs before SetUp creates
    // the directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    // remove_all deletes links without following them, and it also deletes the read-only file,
    // since deleting depends on the directory's permissions, not the file's.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string raw(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        // Binary mode and a streambuf iterator give the bytes exactly as stored, so CR LF pairs
        // and single high bytes can be compared.
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(TextFileTest, WritesWindows1252WithCrLfAndReadsItBack)
{
    const auto file = dir / "a.txt";
    writeTextLines(file, {"Übergang", "", "12", "€ „Bühne“ – Spot‘s"});
    // Every character becomes one byte, and every line ends with CR LF, the empty one and the last
    // one too: "Übergang" takes 9 bytes in UTF-8 but 8 bytes plus CR LF in the file.
    EXPECT_EQ(raw(file), "\xDC" "bergang\r\n\r\n12\r\n\x80 \x84" "B\xFChne\x93 \x96 Spot\x91s\r\n");
    EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"Übergang", "", "12", "€ „Bühne“ – Spot‘s"}));
}

TEST(Windows1252, BytesFrom0x80To0x9FAreTheCodePagesCharacters)
{
    EXPECT_EQ(windows1252ToUtf8("\x80\x82\x83\x85\x8A\x8C\x8E\x92\x94\x95\x97\x99\x9F"),
        "€‚ƒ…ŠŒŽ’”•—™Ÿ");
    // The five undefined bytes stand for the control characters of the same number.
    EXPECT_EQ(windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    // From 0xA0 up, a byte maps to the Unicode code point of the same number, as 0xE9 maps to é.
    EXPECT_EQ(windows1252ToUtf8("A\xA0\xE9\xFF"), "A\u00A0éÿ");
}

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    std::string bytes;
    // The 255 bytes from 1 up include the five undefined ones, so the round trip also covers their
    // mapping to control characters.
    for (int byte = 1; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(bytes)), bytes);
}

TEST(Windows1252, CharactersWithoutAByteBecomeAQuestionMark)
{
    struct Case {
        std::string utf8;
        std::string expected;
    };
    // A character that is valid UTF-8 but has no byte becomes one "?" whatever its length, as the
    // four-byte 𝄞 does. Each byte of a broken sequence becomes a "?" of its own, so the overlong
    // pair gives two and the surrogate three. After the stray 0xFF, decoding picks up again at €.
    for (const auto& c : std::vector<Case>{
             {"Ā☃𝄞", "???"},          // no byte in the code page
             {"\u0080\u0098", "??"}, // control characters whose bytes hold € and ˜
             {"a\xC3", "a?"},         // cut sequence
             {"\xC0\xAF", "??"},     // overlong form
             {"\xED\xA0\x80", "???"}, // surrogate
             {"\xFF€", "?\x80"},
         })
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

TEST_F(TextFileTest, ReadsBareLineFeedsAndALastLineWithoutEnd)
{
    const auto file = dir / "b.txt";
    std::ofstream(file, std::ios::binary) << "1\n2\r\n3";
    // A bare LF ends a line as CR LF does, and the unended "3" still counts as a line, with no
    // empty line after it.
    EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TextFileTest, FailedWriteKeepsTheOldFile)
{
    const auto file = dir / "keep.txt";
    writeTextLines(file, {"old"});
    // A directory where the temporary file must go makes the write fail, even for root.
    auto blocker = file;
    // The directory must carry the exact name the writer gives its temporary file: the target's
    // path, ".tmp-" and this process's id.
    blocker += ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directory(blocker);
    // The failure surfaces as a FileError, not as a filesystem exception.
    EXPECT_THROW(writeTextLines(file, {"new"}), FileError);
    EXPECT_EQ(readTextLines(file), std::vector<std::string>{"old"});
}

// The reason a FileError gives, or "" when the call succeeds.
template <typename Call>
std::string refusal(Call call)
{
    try {
        // Any other exception passes through and fails the calling test.
        call();
    } catch (const FileError& error) {
        return error.reason();
    }
    return "";
}

TEST_F(TextFileTest, ReadOnlyFileIsRefusedAndStaysAsItWas)
{
    const auto file = dir / "show.sce";
    writeTextLines(file, {"old"});
    // Only read bits remain, for owner and group, so the file has no write permission for anyone.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_NE(refusal([&] { writeTextLines(file, {"new"}); }).find("read-only"), std::string::npos);
    EXPECT_EQ(readTextLines(file), std::vector<std::string>{"old"});
    // The mode is compared in full with what was set, so the refused write may not alter any bit
    // of it.
    EXPECT_EQ(std::filesystem::status(file).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST_F(TextFileTest, ReplacingAFileKeepsItsPermissions)
{
    const auto file = dir / "private.ini";
    writeTextLines(file, {"old"});
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // The mode is set after the first write, so the second write can only end with it by carrying
    // it over from the old file.
    std::filesystem::permissions(file, ownerOnly);
    writeTextLines(file, {"new"});
    EXPECT_EQ(std::filesystem::status(file).permissions(), ownerOnly);
    EXPECT_EQ(readTextLines(file), std::vector<std::string>{"new"});
}

TEST_F(TextFileTest, SavingThroughSymbolicLinksReplacesTheFileTheyName)
{
    std::filesystem::create_directories(dir / "shows");
    const auto target = dir / "shows" / "club.sce";
    writeTextLines(target, {"old"});
    // A relative link to an absolute link to the file, and a link to a file not there yet.
    std::filesystem::create_symlink(target, dir / "absolute.sce");
    std::filesystem::create_symlink("absolute.sce", dir / "relative.sce");
    // A relative link target resolves against the link's own directory, so this names
    // dir/shows/new.sce, which the write below must create.
    std::filesystem::create_symlink("shows/new.sce", dir / "dangling.sce");

    writeTextLines(dir / "relative.sce", {"new"});
    writeTextLines(dir / "dangling.sce", {"fresh"});
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "relative.sce"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "absolute.sce"));
    // All three are still links after the writes, so each write went to the file at the end of the
    // link chain rather than replacing the link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.sce"));
    EXPECT_EQ(readTextLines(target), std::vector<std::string>{"new"});
    EXPECT_EQ(readTextLines(dir / "shows" / "new.sce"), std::vector<std::string>{"fresh"});
    // No temporary file is left beside the links or the files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 4);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shows"), {}), 2);
}

TEST_F(TextFileTest, WhatStandsWhereAFileIsExpectedIsNamed)
{
    writeTextLines(dir / "plain.ini", {"1"});
    std::filesystem::create_directory(dir / "folder.ini");
    std::filesystem::create_symlink("plain.ini", dir / "link.ini");
    std::filesystem::create_symlink("nowhere.ini", dir / "dangling.ini");
    std::filesystem::create_symlink("loop-b.ini", dir / "loop-a.ini");
    std::filesystem::create_symlink("loop-a.ini", dir / "loop-b.ini");
    // A named pipe is neither folder nor link nor plain file; ASSERT stops the test if it cannot
    // be made, since one case below needs it.
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0644), 0);

    struct Case {
        const char* name;
        FileState state;
        const char* problem; // part of the reason
    };
    for (const auto& c : std::vector<Case>{
             {"missing.ini", FileState::Missing, ""},
             {"plain.ini", FileState::Present, ""},
             {"link.ini", FileState::Present, ""},
             {"folder.ini", FileState::Unusable, "folder"},
             {"dangling.ini", FileState::Unusable, "leads to no file"},
             {"loop-a.ini", FileState::Unusable, "loop"},
             {"pipe.ini", FileState::Unusable, "not a plain file"},
         }) {
        const auto file = dir / c.name;
        // checkFile reports the state instead of throwing, for a missing path too.
        const FileCheck check = checkFile(file);
        EXPECT_EQ(check.state, c.state) << c.name;
        if (c.state == FileState::Unusable) {
            // Only the problem's word is sought in the rendered text, so the check holds however
            // the rest is worded.
            EXPECT_NE(fileFaultText(check.problem, {check.detail}, 2).find(c.problem), std::string::npos) << c.name;
        }
        // Reading says the same and never throws anything but a FileError.
        if (c.state == FileState::Unusable) {
            EXPECT_NE(refusal([&] { readTextLines(file); }).find(c.problem), std::string::npos) << c.name;
        }
    }
    // checkFile counts a missing file as Missing, not Unusable, yet reading it still refuses, and
    // with this exact reason.
    EXPECT_EQ(refusal([&] { readTextLines(dir / "missing.ini"); }), "the file does not exist");
    // Writing is checked only for paths that stay unusable; the dangling link is left out because
    // writing through one creates its target, as the link test shows.
    EXPECT_NE(refusal([&] { writeTextLines(dir / "folder.ini", {"1"}); }).find("folder"), std::string::npos);
    EXPECT_NE(refusal([&] { writeTextLines(dir / "loop-a.ini", {"1"}); }).find("loop"), std::string::npos);
    EXPECT_NE(refusal([&] { writeTextLines(dir / "pipe.ini", {"1"}); }).find("not a plain file"), std::string::npos);
}

TEST_F(TextFileTest, CursorNamesFileAndLineOfAFault)
{
    LineCursor cursor("x.ini", {"5", "abc", "300"});
    EXPECT_EQ(cursor.integer(), 5);
    try {
        // The second line, "abc", is no integer, and the error carries its 1-based line number.
        cursor.integer();
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_NE(std::string(error.what()).find("x.ini, line 2"), std::string::npos);
    }
    // The failed read still moved the cursor on, so this reads "300", which lies outside 0 to 255;
    // that failed read consumes the last line too, hence atEnd.
    EXPECT_THROW(cursor.integer(0, 255), FileError);
    EXPECT_TRUE(cursor.atEnd());
    // Reading past the end throws a FileError rather than returning an empty text.
    EXPECT_THROW(cursor.text(), FileError);
}

TEST(ParseInteger, AcceptsOnlyWholeNumbers)
{
    EXPECT_EQ(parseInteger(" 42 "), 42);
    EXPECT_EQ(parseInteger("-7"), -7);
    // A leading plus sign is accepted here, unlike in parseRealNumber, which refuses "+4".
    EXPECT_EQ(parseInteger("+3"), 3);
    // An empty text gives no value rather than zero.
    EXPECT_FALSE(parseInteger(""));
    EXPECT_FALSE(parseInteger("4 2"));
    EXPECT_FALSE(parseInteger("1.5"));
    EXPECT_FALSE(parseInteger("x"));
}

TEST(FileFaults, EveryFaultIsToldInEachLanguageWithItsDetails)
{
    const std::vector<std::string> details{"D1", "D2", "D3", "D4"};
    // Each fault from the one after FileFault::Other through kLastFileFault is checked; Other
    // itself is left out.
    for (int fault = static_cast<int>(FileFault::Other) + 1; fault <= static_cast<int>(kLastFileFault); ++fault) {
        std::vector<std::string> texts;
        for (int language = 1; language <= 4; ++language) {
            const std::string text = fileFaultText(static_cast<FileFault>(fault), details, language);
            EXPECT_FALSE(text.empty()) << fault << " in " << language;
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            texts.push_back(text);
        }
        EXPECT_NE(texts[0], texts[1]) << "German repeats English: " << texts[1];
    }
    const FileError error("show.sce", 12, FileFault::OutsideRange, {"300", "0", "255"});
    // The details fill the text in order: value, lower bound, upper bound. describe(1) gives the
    // German text and what() the English one.
    EXPECT_EQ(error.describe(1), "show.sce, Zeile 12: 300 liegt außerhalb von 0 bis 255");
    EXPECT_STREQ(error.what(), "show.sce, line 12: 300 is outside 0 to 255");
}

} // namespace
} // namespace corvela

namespace corvela {
namespace {

TEST(RealNumbers, WrittenInFixedNotationAndReadBackByTheOneParser)
{
    const struct {
        double value;
        const char* text;
    } written[]{{100.0, "100"}, {33.3, "33.3"}, {0.0001, "0.0001"}, {-2.5, "-2.5"}, {0.0, "0"}, {-0.0, "0"},
        {1e20, "100000000000000000000"}, {1e-7, "0.0000001"}};
    for (const auto& [value, text] : written) {
        EXPECT_EQ(realNumberText(value), text);
        EXPECT_EQ(parseRealNumber(text), value) << text;
    }
    // Widened to double, 0.1f is about 0.100000001490116, so the text has to come from the float's
    // own shortest form to read "0.1".
    EXPECT_EQ(realNumberText(0.1f), "0.1"); // a float as it is, not its widened double
    EXPECT_EQ(realNumberText(12500.0f), "12500");
    EXPECT_EQ(parseSingleReal(realNumberText(0.1f)), 0.1f);

    // Blanks are trimmed, and a comma is read as the decimal point.
    EXPECT_EQ(parseRealNumber(" 1,5 "), 1.5);
    EXPECT_EQ(parseRealNumber("-25"), -25.0);
    EXPECT_EQ(parseRealNumber("1E-5"), 1e-5); // as older files may hold it
    EXPECT_EQ(parseRealNumber(".5"), 0.5);
    // No plus sign, no hex, no infinity or NaN is accepted, and 1e999, which overflows a double,
    // is refused rather than made infinite.
    for (const char* bad : {"", " ", "abc", "inf", "nan", "-", ".", "1e", "1-2", "--1", "1.2.3", "+4", "0x10", "1e999"})
        EXPECT_FALSE(parseRealNumber(bad)) << bad;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the single-precision
    // parser refuses it.
    EXPECT_FALSE(parseSingleReal("1e39"));
}

} // namespace
} // namespace corvela

namespace corvela {
namespace {

TEST(Windows1252, TheCharactersItCannotHoldAreNamedOnceEach)
{
    EXPECT_EQ(charactersWithoutWindows1252("Bühne € 1"), "");
    // ó has a byte in the code page and drops out; ł, ź and Ł are named in order of first
    // appearance, and the second ź is not repeated.
    EXPECT_EQ(charactersWithoutWindows1252("łódź Łódź"), "łźŁ");
    EXPECT_EQ(charactersWithoutWindows1252("Spot 🎭"), "🎭");
    // A byte that is no valid UTF-8 is named as the replacement character U+FFFD.
    EXPECT_EQ(charactersWithoutWindows1252(std::string("a\xFF", 2)), "\uFFFD"); // no UTF-8
    // The form a file reads back: the lost characters stand out, typed "?" stay.
    EXPECT_EQ(windows1252Form("Reflektor ł?", '_'), "Reflektor _?");
    // Without a replacement argument, text that fits the code page comes back unchanged.
    EXPECT_EQ(windows1252Form("Bühne"), "Bühne");
}

TEST(Blanks, OneRuleTrimsSpacesAndTabs)
{
    EXPECT_EQ(trimmedBlanks(" \t12 a\t "), "12 a");
    EXPECT_EQ(trimmedBlanks(" \t "), "");
    EXPECT_TRUE(isBlank(" \t"));
    EXPECT_TRUE(isBlank(""));
    EXPECT_FALSE(isBlank(" x"));
    // parseInteger trims by the same rule, so a leading tab is accepted.
    EXPECT_EQ(parseInteger("\t42 "), 42);
}

} // namespace
} // namespace corvela
