#include "files/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace corvela {
namespace {

class TextFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string raw(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(TextFileTest, WritesLatin1WithCrLfAndReadsItBack)
{
    const auto file = dir / "a.txt";
    writeTextLines(file, {"Übergang", "", "12"});
    EXPECT_EQ(raw(file), "\xDC" "bergang\r\n\r\n12\r\n");
    EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"Übergang", "", "12"}));
}

TEST_F(TextFileTest, ReadsBareLineFeedsAndALastLineWithoutEnd)
{
    const auto file = dir / "b.txt";
    std::ofstream(file, std::ios::binary) << "1\n2\r\n3";
    EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TextFileTest, FailedWriteKeepsTheOldFile)
{
    const auto file = dir / "keep.txt";
    writeTextLines(file, {"old"});
    // A directory where the temporary file must go makes the write fail, even for root.
    auto blocker = file;
    blocker += ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directory(blocker);
    EXPECT_THROW(writeTextLines(file, {"new"}), FileError);
    EXPECT_EQ(readTextLines(file), std::vector<std::string>{"old"});
}

TEST_F(TextFileTest, CursorNamesFileAndLineOfAFault)
{
    LineCursor cursor("x.ini", {"5", "abc", "300"});
    EXPECT_EQ(cursor.integer(), 5);
    try {
        cursor.integer();
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_NE(std::string(error.what()).find("x.ini, line 2"), std::string::npos);
    }
    EXPECT_THROW(cursor.integer(0, 255), FileError);
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_THROW(cursor.text(), FileError);
}

TEST(ParseInteger, AcceptsOnlyWholeNumbers)
{
    EXPECT_EQ(parseInteger(" 42 "), 42);
    EXPECT_EQ(parseInteger("-7"), -7);
    EXPECT_EQ(parseInteger("+3"), 3);
    EXPECT_FALSE(parseInteger(""));
    EXPECT_FALSE(parseInteger("4 2"));
    EXPECT_FALSE(parseInteger("1.5"));
    EXPECT_FALSE(parseInteger("x"));
}

} // namespace
} // namespace corvela
