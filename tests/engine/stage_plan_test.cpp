/*
 * Exercises stage plan files: icon positions (.sgd, two whole numbers) and stage layouts (.stg,
 * four whole numbers). The tests also cover where new and arranged icons go, how device and stage
 * file names are built, how a picture's format is told from its name, and how icons are looked up
 * across roots. The fixture gives each test a temporary folder with Stages and Fixtures
 * subfolders, and write puts raw bytes there so line ends are under the test's control. Bad files
 * are a parameterised suite, and each must throw FileError naming its line, its fault and its
 * file.
 */
#include "devices/device_files.h"
#include "devices/stage_plan.h"
#include "files/text_file.h"
#include "test_name.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvela {
namespace {

// Fixture folder given by the build.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class StagePlanFiles : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-stage-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Stages");
        std::filesystem::create_directories(dir / "Fixtures");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path write(const std::filesystem::path& name, const std::string& text)
    {
        // Binary mode keeps the given CR LF or LF bytes exactly.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
};

TEST(StagePlanPlaces, NewIconsStepAlongAndArrangingStartsAfterTheTemplate)
{
    // Icon 1 is at x 40 and icon 3 at x 120, so each number steps 40 along at a fixed y of 100.
    EXPECT_EQ(initialIconPlace(1), (ControlPlace{40, 100}));
    EXPECT_EQ(initialIconPlace(3), (ControlPlace{120, 100}));
    // Arranged icons start at 180 and step 90 each.
    EXPECT_EQ(arrangedIconLeft(0), 180);
    EXPECT_EQ(arrangedIconLeft(1), 270);
    EXPECT_EQ(arrangedIconLeft(2), 360);
}

TEST_F(StagePlanFiles, HandWrittenFilesReadAndWrittenOnesReadBack)
{
    EXPECT_EQ(readIconPositionFile(kFixtures / "Spot.sgd"), (ControlPlace{180, 260}));
    WindowPlace layout = readStageLayoutFile(kFixtures / "show.stg");
    EXPECT_EQ(layout.left, 20);
    EXPECT_EQ(layout.top, 30);
    EXPECT_EQ(layout.width, 800);
    EXPECT_EQ(layout.height, 500);

    writeIconPositionFile(dir / "a.sgd", {-5, 700});
    // Files are written with CR LF line ends.
    EXPECT_EQ(readFileBytes(dir / "a.sgd"), "-5\r\n700\r\n");
    EXPECT_EQ(readIconPositionFile(dir / "a.sgd"), (ControlPlace{-5, 700}));
    writeStageLayoutFile(dir / "a.stg", layout);
    EXPECT_EQ(readFileBytes(dir / "a.stg"), "20\r\n30\r\n800\r\n500\r\n");
    EXPECT_EQ(readStageLayoutFile(dir / "a.stg"), layout);
    // LF line ends are read too.
    EXPECT_EQ(readIconPositionFile(write("lf.sgd", "1\n2\n")), (ControlPlace{1, 2}));
}

// One refused file: name labels the test, file's extension picks the reader, and line and fault
// are what the error must report.
struct BadStageFile {
    const char* name;
    const char* file;
    const char* text;
    int line;
    FileFault fault;
};

class BadStageFileTest : public StagePlanFiles, public ::testing::WithParamInterface<BadStageFile> {};

TEST_P(BadStageFileTest, IsRefusedNamingItsLine)
{
    const auto& bad = GetParam();
    const auto file = write(bad.file, bad.text);
    try {
        // The extension decides which reader parses the text.
        if (file.extension() == ".sgd")
            readIconPositionFile(file);
        else
            readStageLayoutFile(file);
        FAIL() << "taken";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), bad.line);
        EXPECT_EQ(error.fault(), bad.fault);
        // The error text must carry the file's name.
        EXPECT_NE(error.describe(1).find(bad.file), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadStageFileTest,
    ::testing::Values(BadStageFile{"position cut short", "p.sgd", "10\r\n", 2, FileFault::EndsTooEarly},
        BadStageFile{"position word", "p.sgd", "10\r\nlinks\r\n", 2, FileFault::NotAWholeNumber},
        BadStageFile{"position far off", "p.sgd", "9999999\r\n1\r\n", 1, FileFault::OutsideRange},
        BadStageFile{"position goes on", "p.sgd", "1\r\n2\r\n3\r\n", 3, FileFault::GoesOnAfterLastValue},
        BadStageFile{"layout cut short", "l.stg", "1\r\n2\r\n3\r\n", 4, FileFault::EndsTooEarly},
        BadStageFile{"layout zero width", "l.stg", "1\r\n2\r\n0\r\n4\r\n", 3, FileFault::OutsideRange},
        BadStageFile{"layout empty line", "l.stg", "1\r\n\r\n3\r\n4\r\n", 2, FileFault::NotAWholeNumber}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.name); });

TEST_F(StagePlanFiles, FileNamesComeFromCleanedDeviceNamesAndStayInTheirFolder)
{
    // Parent steps and separators are dropped, so "../../etc/Spot" becomes "etcSpot" and stays
    // inside Stages.
    EXPECT_EQ(deviceFileOf(dir / "Stages", "../../etc/Spot", DeviceFileKind::IconPosition), dir / "Stages" / "etcSpot.sgd");
    EXPECT_EQ(deviceFileOf(dir / "Stages", "..\\Wash", DeviceFileKind::IconPicture), dir / "Stages" / "Wash.bmp");
    // Spaces and parentheses are kept.
    EXPECT_EQ(deviceFileOf(dir, "Spot (2)", DeviceFileKind::Device), dir / "Spot (2).grt");
    // The picture's extension is replaced by .stg, for both .jpg and .jpeg.
    EXPECT_EQ(stageLayoutFileFor("/x/show.jpg"), "/x/show.stg");
    EXPECT_EQ(stageLayoutFileFor("/x/show.jpeg"), "/x/show.stg");
    // The group file's stem names both files inside the stage folder; the group file's own folder
    // plays no part.
    const StageFiles files = stageFilesOfGroup("/somewhere/Club.grg", dir / "Stages");
    EXPECT_EQ(files.layout, dir / "Stages" / "Club.stg");
    EXPECT_EQ(files.background, dir / "Stages" / "Club.jpg");
}

TEST(StagePictureFormats, NameSaysTheFormat)
{
    EXPECT_EQ(pictureFormatOf("a.jpg"), PictureFormat::Jpeg);
    EXPECT_EQ(pictureFormatOf("a.JPEG"), PictureFormat::Jpeg);
    EXPECT_EQ(pictureFormatOf("a.Bmp"), PictureFormat::Bmp);
    EXPECT_EQ(pictureFormatOf("a.png"), std::nullopt);
    // A recognised picture name is kept whatever its case; any other gets .jpg appended, even
    // after .png.
    EXPECT_EQ(backgroundFileName("show.BMP"), "show.BMP");
    EXPECT_EQ(backgroundFileName("show"), "show.jpg");
    EXPECT_EQ(backgroundFileName("show.png"), "show.png.jpg");
}

TEST_F(StagePlanFiles, IconsAreFoundInStagesBeforeFixturesAndOnlyAsRegularFiles)
{
    // Each root holds its own Stages and Fixtures folders.
    const std::vector<std::filesystem::path> roots{dir};
    EXPECT_EQ(findIconPicture(roots, {"Spot"}), std::nullopt);
    write("Fixtures/Spot.bmp", "x");
    EXPECT_EQ(findIconPicture(roots, {"Spot"}), dir / "Fixtures" / "Spot.bmp");
    write("Stages/Spot.bmp", "x");
    // A picture in Stages wins over one in Fixtures.
    EXPECT_EQ(findIconPicture(roots, {"Spot"}), dir / "Stages" / "Spot.bmp");
    // A folder or a dangling link of the name is passed over.
    std::filesystem::create_directories(dir / "Stages" / "Wash.bmp");
    // A directory and a dangling link with the right name are both passed over, so nothing is
    // found.
    std::filesystem::create_symlink(dir / "nowhere", dir / "Fixtures" / "Wash.bmp");
    EXPECT_EQ(findIconPicture(roots, {"Wash"}), std::nullopt);
    std::filesystem::create_directories(dir / "Stages" / "Wash.sgd");
    EXPECT_EQ(findIconPositionFile(roots, {"Wash"}), std::nullopt);
    write("Stages/Spot.sgd", "1\r\n2\r\n");
    // The first root has no such folders and "Spot (2)" has no file, so the plain "Spot" under the
    // second root is returned.
    EXPECT_EQ(findIconPositionFile({dir / "elsewhere", dir}, {"Spot (2)", "Spot"}), dir / "Stages" / "Spot.sgd");
}

} // namespace
} // namespace corvela
