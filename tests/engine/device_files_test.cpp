/*
 * Checks reading and writing of device files (.grt) and group files, device file names, the device
 * registry and the trackball control. Files go into a per-test temporary folder or are read from
 * the fixture folder the build names in CORVELA_FIXTURES; each reader either returns parsed
 * content or throws a FileError carrying the line it stopped at and a FileFault. Parsed device
 * functions and group contents are then applied to a Desk and group setups, and the tests compare
 * what comes back with what went in.
 */
#include "devices/device_files.h"
#include "devices/device_registry.h"
#include "devices/group_files.h"
#include "devices/trackball_control.h"
#include "files/text_file.h"
#include "test_name.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvela {
namespace {

const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class DeviceFilesTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests never share files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-devices-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Desk desk;
    void SetUp() override
    {
        // Clears anything an earlier aborted run left before the folder is created afresh.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        // Binary mode writes the "\r\n" endings byte for byte, with no newline translation.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
};

TEST_F(DeviceFilesTest, HandWrittenDeviceFileReadsWhole)
{
    const auto content = readDeviceFile(kFixtures / "moving_head.grt");
    EXPECT_EQ(content.device.name, "Spot links");
    EXPECT_EQ(content.device.channels, (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(content.device.xChannel, 20);
    EXPECT_EQ(content.device.yChannel, 21);
    EXPECT_EQ(content.device.areaColour, 0x0000FFu); // red
    EXPECT_TRUE(content.device.areaVisible);
    ASSERT_EQ(content.functions.size(), 2u);
    EXPECT_EQ(content.functions[1].channel, 22);
    EXPECT_EQ(content.functions[1].function.name, "Farbrad");
    ASSERT_EQ(content.functions[1].function.values.size(), 3u);
    EXPECT_EQ(content.functions[1].function.values[2], (NamedValue{"Blau", 60}));
    ASSERT_TRUE(content.place);
    EXPECT_EQ(*content.place, (WindowPlace{517, 330, 10, 20, kWindowNormal}));

    // The channel's slots after its last value are cleared, also for the last block.
    desk.namedValues[22][5] = {"old", 9};
    // Applying the functions clears the channel's slots after its last value, so the old entry in
    // slot 5 disappears.
    applyDeviceFunctions(desk, content.functions);
    EXPECT_EQ(desk.namedValues[22][2].name, "Blau");
    EXPECT_TRUE(desk.namedValues[22][3].name.empty());
    EXPECT_TRUE(desk.namedValues[22][5].name.empty());
}

TEST_F(DeviceFilesTest, WrittenDeviceReadsBackExactly)
{
    DeviceSetup device{"Wash", {1, 2, 3}, 0, 0, 0x123456, false};
    desk.functionName.set(2, "Dimmer");
    desk.namedValues[2][0] = {"voll", 255};
    writeDeviceFile(dir / "wash.grt", device, desk, {229, 330, 5, 6});
    const auto read = readDeviceFile(dir / "wash.grt");
    // Functions come back one per device channel in order, so index 1 belongs to channel 2.
    EXPECT_EQ(read.device, device); // no trackball stays no trackball
    EXPECT_EQ(read.functions[1].function.values, (std::vector<NamedValue>{{"voll", 255}}));
    EXPECT_EQ(read.place, (WindowPlace{229, 330, 5, 6, kWindowNormal}));

    // A device without channels is saved as one, not as channel 1.
    writeDeviceFile(dir / "empty.grt", DeviceSetup{"Leer", {}, 0, 0, 0, true}, desk, {});
    EXPECT_EQ(readTextLines(dir / "empty.grt")[1], "0");
    EXPECT_TRUE(readDeviceFile(dir / "empty.grt").device.channels.empty());
    // A place written with width 0 reads back as no place.
    EXPECT_FALSE(readDeviceFile(dir / "empty.grt").place); // width 0: the default size
}

struct BadFile {
    const char* name;
    const char* text;
    int line;
    FileFault fault;
};

class BadDeviceFileTest : public DeviceFilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadDeviceFileTest, IsRefusedNamingItsLine)
{
    const auto& bad = GetParam();
    try {
        // Reaching FAIL means the bad file was accepted; every case must throw FileError.
        readDeviceFile(write("bad.grt", bad.text));
        FAIL() << "taken";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), bad.line);
        EXPECT_EQ(error.fault(), bad.fault);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadDeviceFileTest,
    ::testing::Values(BadFile{"cut short", "Spot\r\n1,2\r\n", 3, FileFault::EndsTooEarly},
        BadFile{"channel 600", "Spot\r\n1,600\r\n1\r\n2\r\n0\r\nTrue\r\nEnde\r\n", 2, FileFault::NotAChannelList},
        BadFile{"sixty one channels", "Spot\r\n1-61\r\n1\r\n2\r\n0\r\nTrue\r\nEnde\r\n", 2, FileFault::NotAChannelList},
        BadFile{"word for x", "Spot\r\n1\r\nx\r\n2\r\n0\r\nTrue\r\nEnde\r\n", 3, FileFault::NotAWholeNumber},
        BadFile{"visible not a boolean", "Spot\r\n1\r\n1\r\n2\r\n0\r\nja\r\nEnde\r\n", 6, FileFault::NotTrueOrFalse},
        BadFile{"value 300", "Spot\r\n1\r\n1\r\n2\r\n0\r\nTrue\r\nChannel 1\r\nDim\r\nvoll\r\n300\r\nEnde\r\n", 10,
            FileFault::OutsideRange},
        BadFile{"channel block 0", "Spot\r\n1\r\n1\r\n2\r\n0\r\nTrue\r\nChannel 0\r\nDim\r\nEnde\r\n", 7,
            FileFault::NotAChannelBlock},
        BadFile{"stray line", "Spot\r\n1\r\n1\r\n2\r\n0\r\nTrue\r\nHallo\r\nEnde\r\n", 7, FileFault::NotAChannelBlock},
        BadFile{"more after the place", "Spot\r\n1\r\n1\r\n2\r\n0\r\nFalse\r\nEnde\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", 12,
            FileFault::GoesOnAfterLastValue}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.name); });

TEST(DeviceFileNames, NamesNeverLeaveTheirFolder)
{
    // Separators and dots are removed, so no stem can climb out of its folder; a name left empty
    // becomes "Geraet", and leading spaces and dots go too, giving "hidden".
    EXPECT_EQ(deviceFileStem("../../x"), "x");
    EXPECT_EQ(deviceFileStem("..\\..\\etc\\passwd"), "etcpasswd");
    EXPECT_EQ(deviceFileStem("...."), "Geraet");
    EXPECT_EQ(deviceFileStem(" .hidden"), "hidden");
    EXPECT_EQ(deviceFileStem("Spot 1"), "Spot 1");
    // The Windows-1252 form: a device group file then names the file as it is.
    EXPECT_EQ(deviceFileStem("Reflektor ł"), "Reflektor _");
    EXPECT_EQ(deviceFileStem("Bühne €"), "Bühne €");
}

TEST(DeviceRegistry, DevicesOfOneNameNeverShareTheirFiles)
{
    DeviceRegistry registry;
    DeviceSetup spot;
    spot.name = "Spot";
    // Stems stay unique among live devices: repeated names get " (2)" and " (3)", whether loaded
    // from the same file or made fresh, so their icon-position files differ.
    const auto first = registry.add(spot, "/show/Spot.grt");
    const auto second = registry.add(spot, "/show/Spot.grt"); // one fixture file loaded twice
    const auto third = registry.add(spot);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(registry.fileStem(*first), "Spot");
    EXPECT_EQ(registry.fileStem(*second), "Spot (2)");
    EXPECT_EQ(registry.fileStem(*third), "Spot (3)");
    EXPECT_NE(deviceFileOf("/s", registry.fileStem(*first), DeviceFileKind::IconPosition),
        deviceFileOf("/s", registry.fileStem(*second), DeviceFileKind::IconPosition));
    EXPECT_EQ(registry.sourceFile(*second), "/show/Spot.grt");

    // Saved elsewhere it keeps its stem; the first's is free again after removal.
    registry.savedTo(*second, "/show/other.grt");
    EXPECT_EQ(registry.fileStem(*second), "Spot (2)");
    EXPECT_EQ(registry.sourceFile(*second), "/show/other.grt");
    registry.remove(*first);
    // Removing the first freed "Spot", so the next device of that name takes it.
    const auto reloaded = registry.add(spot, "/show/Spot.grt");
    EXPECT_EQ(registry.fileStem(*reloaded), "Spot");
    // A renamed device's files follow its name.
    registry.find(*third)->name = "Wash";
    registry.renamed(*third);
    EXPECT_EQ(registry.fileStem(*third), "Wash");
}

TEST(DeviceRegistry, NumbersOnlyGrowAndStopAtAHundred)
{
    DeviceRegistry registry;
    // Numbers start at 1 and are never handed out again, so after removing 3 the next is 4.
    for (int made = 1; made <= 3; ++made)
        EXPECT_EQ(registry.add({}), made);
    registry.remove(3);
    EXPECT_EQ(registry.find(3), nullptr);
    EXPECT_EQ(registry.add({}), 4);
    // Once made() reaches kMostDevices, add returns an empty result.
    while (registry.made() < kMostDevices)
        registry.add({});
    EXPECT_FALSE(registry.add({}));
}

TEST_F(DeviceFilesTest, GroupFileKeepsEveryGroupAndChannel)
{
    GroupSetups groups = initialGroupSetups();
    groups[0].name = "Spots";
    groups[0].channels = {5, 6, 7};
    groups[0].xChannel = 0; // no trackball stays none
    groups[0].yChannel = 0;
    // Group 9 reaches up to channels 500 and 510 to cover the far end of the desk.
    groups[9].channels = {500};
    groups[9].xChannel = 510;
    groups[9].yChannel = 1;
    groups[9].areaColour = 0xABCDEF;
    groups[9].areaVisible = false;
    groups[9].place = {800, 640, 40, 54, kWindowMinimised};
    desk.mode[510] = ChannelMode::GlobalLinked;
    // A 300-character name tests the length limit on reading.
    desk.functionName.set(7, std::string(300, 'n'));
    writeGroupFile(dir / "show.gpf", groups, desk);
    // The whole file is pinned at 1130 lines.
    EXPECT_EQ(readTextLines(dir / "show.gpf").size(), 1130u);

    const auto content = readGroupFile(dir / "show.gpf", GroupFileKind::Current);
    GroupSetups loaded = initialGroupSetups();
    Desk target;
    GroupChoice all;
    all.fill(true);
    applyGroupFile(loaded, target, content, all);
    EXPECT_EQ(loaded, groups);
    EXPECT_EQ(target.mode[510], ChannelMode::GlobalLinked);
    // Function names come back cut to 255 characters.
    EXPECT_EQ(target.functionName[7], std::string(255, 'n'));

    // Nothing chosen: only area visibility, modes and names.
    GroupSetups kept = initialGroupSetups();
    kept[9].channels = {1};
    // With nothing chosen, the group keeps its channels but takes area visibility from the file.
    applyGroupFile(kept, target, content, GroupChoice{});
    EXPECT_EQ(kept[9].channels, (std::vector<int>{1}));
    EXPECT_FALSE(kept[9].areaVisible);
}

TEST_F(DeviceFilesTest, OlderGroupFileAndTheWrongLayout)
{
    // The older layout holds four groups, modes for 60 channels and no function names; read as the
    // current layout it raises NotAGroupFile.
    const auto older = readGroupFile(kFixtures / "four_groups.grd", GroupFileKind::Older);
    ASSERT_EQ(older.groups.size(), 4u);
    EXPECT_EQ(older.groups[1].channels, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(older.modes.size(), 60u);
    EXPECT_EQ(older.modes[1], ChannelMode::Mastered);
    EXPECT_TRUE(older.functionNames.empty());
    try {
        readGroupFile(kFixtures / "four_groups.grd", GroupFileKind::Current);
        FAIL() << "an older file taken as a current one";
    } catch (const FileError& error) {
        EXPECT_EQ(error.fault(), FileFault::NotAGroupFile);
    }
    std::vector<std::string> lines = readTextLines(kFixtures / "four_groups.grd");
    lines[1] = "1-25";
    writeTextLines(dir / "bad.grd", lines);
    try {
        readGroupFile(dir / "bad.grd", GroupFileKind::Older);
        FAIL() << "taken";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_EQ(error.fault(), FileFault::NotAChannelList);
    }
}

TEST(TrackballControl, KeysAndMouseDriveAllItsChannels)
{
    Desk desk;
    TrackballControl control;
    // With no x or y channel assigned, a key moves nothing and returns false.
    EXPECT_FALSE(control.moveByKey(desk, ArrowKey::Right, false)); // nothing assigned
    control.xChannel = 1;
    control.yChannel = 2;
    control.extraX = {1, 13, 25};
    // Mouse at (8, 19) is the area's top-left corner: the x channel, its extra x channels and the
    // y channel all go to 255.
    ASSERT_TRUE(control.moveByMouse(desk, 8, 19)); // top-left corner
    EXPECT_EQ(desk.level[1], 255);
    EXPECT_EQ(desk.level[13], 255);
    EXPECT_EQ(desk.level[2], 255);

    control.ball.left = 250;
    // A fast key steps ten; from 250 only one more fits, so left stops at 251.
    control.moveByKey(desk, ArrowKey::Right, true);
    EXPECT_EQ(control.ball.left, 251); // the nine more do not fit
    control.ball.left = 100;
    control.moveByKey(desk, ArrowKey::Right, true);
    EXPECT_EQ(control.ball.left, 110);
    // Level follows 255 - left: left 110 gives 145 on extra x channel 25.
    EXPECT_EQ(desk.level[25], 145);
    // A slow Down key lowers the y level by one, from 255 to 254.
    control.moveByKey(desk, ArrowKey::Down, false);
    EXPECT_EQ(desk.level[2], 254);

    control.dragging = false;
    desk.level[1] = 0;
    // Without a drag, followLevels moves the ball to the levels: level 0 on the x channel puts
    // left at 255.
    control.followLevels(desk);
    EXPECT_EQ(control.ball.left, 255);
}

} // namespace
} // namespace corvela
