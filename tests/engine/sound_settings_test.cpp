/*
 * Exercises the sound control file and its store. The tests cover writing settings with a stored
 * password, reading them back, fallbacks for short or older files, the show-file form with no
 * password line, and the faults that stop a read. The fixture gives each test its own temporary
 * folder and clears it before and after. soundLines builds a complete file of ten header lines
 * plus three lines a band, with no password or beat section. Tests write such lines straight with
 * writeTextLines to reach layouts writeSoundControlFile would not produce, then check what
 * readSoundControlFile returns or which FileError it throws.
 */
#include "files/text_file.h"
#include "sound/sound_settings.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

class SoundControlFileTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests never share a file.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path file = dir / "sndctrl.ini";
    void SetUp() override
    {
        // Clearing first removes leftovers of an earlier run that stopped before TearDown.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::vector<std::string> soundLines()
    {
        // Index 9 is the sample rate index that a later test expects as 3; indices 4 to 8 are
        // TRUE/FALSE flags.
        std::vector<std::string> lines{"120", "80", "100", "-25", "TRUE", "FALSE", "TRUE", "FALSE", "FALSE", "3"};
        // Each band adds a frequency, a channel list and a fractional value, so band b starts at
        // index 10 + 3*b.
        for (int band = 0; band < kSoundBands; ++band)
            lines.insert(lines.end(), {"12500", "4,9,12", "0.100000001490116"});
        return lines;
    }
};

TEST_F(SoundControlFileTest, SettingsAndHashRoundTrip)
{
    SoundSettings sound;
    sound.left = 120;
    sound.threshold = -25;
    sound.autoThreshold = true;
    sound.tablesFollowingBeat = {false, true, false, true};
    sound.sampleRateIndex = 5;
    sound.bands[2] = {12500.0f, "4,9,12", 0.1f};
    // choose hashes the text with a salt, so the clear text never reaches the file.
    const auto password = StoredPassword::choose("secret");
    writeSoundControlFile(file, sound, password);

    const auto lines = readTextLines(file);
    // 34 sound lines, the password at index 34, then the beat marker at 35 and two beat values
    // make 38.
    ASSERT_EQ(lines.size(), 38u); // the beat section after the password
    EXPECT_EQ(lines[35], "BEAT");
    // Band 2 starts at index 10 + 3*2 = 16, the frequency 12500.
    EXPECT_EQ(lines[16], "12500");
    EXPECT_EQ(lines[18], "0.1"); // the float as it is, in fixed notation
    EXPECT_EQ(lines[34].find("secret"), std::string::npos);

    const auto read = readSoundControlFile(file, SoundSettings{});
    EXPECT_EQ(read.sound, sound);
    // Equality with the written password shows the hash line is read back unchanged.
    const auto stored = storedPasswordOf(read.password);
    EXPECT_EQ(stored, password);
    EXPECT_TRUE(stored.opens("secret"));
    // opens compares case-sensitively.
    EXPECT_FALSE(stored.opens("Secret"));
}

TEST_F(SoundControlFileTest, AChannelListWithAStrayCarriageReturnReadsAsItIsWritten)
{
    auto lines = soundLines();
    // Index 11 is band 0's channel list, at 10 + 3*0 + 1.
    lines[11] = "4,9\r12";
    writeTextLines(file, lines);
    const auto read = readSoundControlFile(file, SoundSettings{});
    EXPECT_EQ(read.sound.bands[0].channelList, "4,9 12");
    // Writing and rereading the cleaned list gives the same settings, so the replaced form is
    // stable.
    writeSoundControlFile(file, read.sound, StoredPassword::empty());
    EXPECT_EQ(readSoundControlFile(file, SoundSettings{}).sound, read.sound);
}

TEST_F(SoundControlFileTest, TenLinesKeepTheBandsAndUnknownFlagsKeepTheirValue)
{
    auto lines = soundLines();
    // Only the ten header lines remain, so the bands must come from the settings passed in.
    lines.resize(10);
    // A word that is neither TRUE nor FALSE is not a fault; the reader keeps the value it was
    // given.
    lines[6] = "maybe";
    writeTextLines(file, lines);
    SoundSettings current;
    current.tablesFollowingBeat[1] = true;
    current.bands[0].channelList = "7";
    const auto read = readSoundControlFile(file, current);
    EXPECT_TRUE(read.sound.tablesFollowingBeat[1]);
    EXPECT_EQ(read.sound.bands[0].channelList, "7");
    EXPECT_EQ(read.sound.sampleRateIndex, 3);
    // A file that ends before any password line gives Kind::Empty, not the Kind::None of the coded
    // marker.
    EXPECT_EQ(read.password.kind, StoredPassword::Kind::Empty);
}

TEST_F(SoundControlFileTest, MarkerAndOlderClearTextLines)
{
    // The marker is written coded, one line a character, as older files hold any password.
    writeSoundControlFile(file, SoundSettings{}, StoredPassword{});
    // 34 sound lines, nine coded lines for the nine-character marker, and three beat lines.
    EXPECT_EQ(readTextLines(file).size(), 34u + 9u + 3u);
    // The coded marker reads as Kind::None, the kind that opens with any text.
    EXPECT_EQ(readSoundControlFile(file, {}).password.kind, StoredPassword::Kind::None);

    // An older file's password: coded the same way, read once and hashed.
    auto lines = readTextLines(file);
    // Cutting at 34 drops the marker and the beat section, so the appended lines are read as a
    // password.
    lines.resize(34);
    const std::string marker = "KEINPASSW";
    const auto markerLines = passwordLines(StoredPassword{});
    const std::string older = "desk";
    for (std::size_t position = 0; position < older.size(); ++position) {
        // Subtracting each marker character from its coded line gives that position's offset;
        // adding it to the older password's character codes "desk" the same way.
        const long long offset = std::stoll(markerLines[position]) - marker[position];
        lines.push_back(std::to_string(older[position] + offset));
    }
    writeTextLines(file, lines);
    const auto read = readSoundControlFile(file, {});
    // The older password is kept as clear text; storedPasswordOf hashes it into a Hashed password.
    EXPECT_EQ(read.password.clearText, older);
    const auto stored = storedPasswordOf(read.password);
    EXPECT_EQ(stored.kind(), StoredPassword::Kind::Hashed);
    EXPECT_TRUE(stored.opens("desk"));
    // Only the exact text opens it; a longer one with the same start does not.
    EXPECT_FALSE(stored.opens("desk2"));
}

TEST_F(SoundControlFileTest, BeatSettingsFollowThePasswordAndOlderFilesKeepTheThreshold)
{
    // New settings follow music and never fire on silence (level 1).
    EXPECT_EQ(SoundSettings{}.mode, BeatMode::Tracking);
    EXPECT_GT(std::abs(SoundSettings{}.threshold), 1);

    // Files made before beat tracking: the fixtures, a hash and no password at all.
    for (const char* older : {"sndctrl.ini", "sndctrl_older.ini"}) {
        // Fixture files written before beat tracking read as Threshold even though the passed
        // defaults are Tracking.
        const auto read = readSoundControlFile(std::filesystem::path(CORVELA_FIXTURES) / older, SoundSettings{});
        EXPECT_EQ(read.sound.mode, BeatMode::Threshold) << older;
    }
    auto lines = soundLines();
    writeTextLines(file, lines);
    // soundLines has no beat section either, so its mode falls back to Threshold.
    EXPECT_EQ(readSoundControlFile(file, SoundSettings{}).sound.mode, BeatMode::Threshold);

    // Covers all three password forms, so the beat section is found after nine coded lines, one
    // empty line or one hash.
    for (const StoredPassword& password : {StoredPassword{}, StoredPassword::empty(), StoredPassword::choose("x")}) {
        SoundSettings sound;
        // A hold other than the default proves the beat values are read rather than defaulted.
        sound.tracker.holdBars = 1;
        writeSoundControlFile(file, sound, password);
        const auto read = readSoundControlFile(file, SoundSettings{});
        EXPECT_EQ(read.sound, sound);
        EXPECT_EQ(storedPasswordOf(read.password).kind(), password.kind());
        sound.mode = BeatMode::Threshold;
        writeSoundControlFile(file, sound, password);
        EXPECT_EQ(readSoundControlFile(file, SoundSettings{}).sound.mode, BeatMode::Threshold);
    }

    // A bad beat line is named.
    lines = readTextLines(file);
    lines.back() = "many";
    writeTextLines(file, lines);
    try {
        readSoundControlFile(file, SoundSettings{});
        FAIL() << "a hold that is no number was taken";
    } catch (const FileError& error) {
        // The fault names the 1-based number of the last line, equal to the line count.
        EXPECT_EQ(error.line(), static_cast<int>(lines.size()));
    }
}

TEST_F(SoundControlFileTest, ThePasswordAloneIsRereadAndUnsavedSoundSettingsStay)
{
    SoundSettings saved;
    saved.threshold = -40;
    writeSoundControlFile(file, saved, StoredPassword::choose("lock"));
    SoundControlStore store(file);
    // changed is set only after this reload, so this first load is not counted.
    ASSERT_TRUE(store.reload());
    int told = 0;
    store.changed = [&told] { ++told; };
    store.sound.threshold = -90; // the operator's, not yet saved
    store.sound.tablesFollowingBeat = {false, false, false, true};
    writeSoundControlFile(file, saved, StoredPassword::choose("other"));
    // reloadPassword replaces only the password, keeps the unsaved sound edits and does not call
    // changed.
    ASSERT_TRUE(store.reloadPassword());
    EXPECT_TRUE(store.password.opens("other"));
    EXPECT_EQ(store.sound.threshold, -90);
    EXPECT_TRUE(store.sound.tablesFollowingBeat[3]);
    EXPECT_EQ(told, 0);
    // A full reload replaces the edits with the file's -40 and calls changed once.
    ASSERT_TRUE(store.reload());
    EXPECT_EQ(store.sound.threshold, -40);
    EXPECT_EQ(told, 1);
}

TEST_F(SoundControlFileTest, AShowKeepsTheSoundSettingsWithoutThePasswordAndTheStoreKnowsWhatIsUnsaved)
{
    SoundSettings shown;
    shown.threshold = -60;
    shown.bands[4] = {800.0f, "20-24", 2.5f};
    shown.mode = BeatMode::Threshold;
    shown.tracker.holdBars = 3;
    const auto showFile = dir / "show-sndctrl.ini";
    writeShowSoundSettings(showFile, shown);
    const auto lines = readTextLines(showFile);
    // The sound lines, then at once the beat section: no password line at all.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSoundSettingsLines) + 3);
    EXPECT_EQ(lines[kSoundSettingsLines], kBeatSectionMarker);
    EXPECT_EQ(readShowSoundSettings(showFile, {}), shown);

    // A show file that does carry a password (made by hand) gives only its sound settings.
    writeSoundControlFile(showFile, shown, StoredPassword::choose("theirs"));
    // Reading a show file skips a password line, so the result equals the plain show file's.
    EXPECT_EQ(readShowSoundSettings(showFile, {}), shown);

    // The desk's store: the show's settings replace its own, its password stays, and they count
    // as unsaved until the store's file holds them.
    writeSoundControlFile(file, SoundSettings{}, StoredPassword::choose("ours"));
    SoundControlStore store(file);
    // A store that has not yet loaded counts as saved.
    EXPECT_FALSE(store.unsaved());
    ASSERT_TRUE(store.reload());
    EXPECT_FALSE(store.unsaved());
    int told = 0;
    store.changed = [&told] { ++told; };
    // takeSettings replaces the sound settings, calls changed once and keeps the store's password.
    store.takeSettings(readShowSoundSettings(showFile, store.sound));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.sound, shown);
    EXPECT_TRUE(store.unsaved());
    EXPECT_TRUE(store.password.opens("ours"));
    // After save the file holds the store's settings, so nothing is unsaved.
    store.save(store.password);
    EXPECT_FALSE(store.unsaved());
    EXPECT_TRUE(storedPasswordOf(readSoundControlFile(file, {}).password).opens("ours"));
    // Setting a field directly, with no call on the store, still shows as unsaved.
    store.sound.minimumBeatInterval = 400; // a change in the window
    EXPECT_TRUE(store.unsaved());
    ASSERT_TRUE(store.reload());
    EXPECT_FALSE(store.unsaved());
}

TEST_F(SoundControlFileTest, FaultsNameTheLine)
{
    // Each case lists the file's lines and the expected 1-based line and fault.
    const std::vector<std::pair<std::vector<std::string>, std::pair<int, FileFault>>> cases{
        {{"1", "2", "40"}, {3, FileFault::OutsideRange}},
        {{"1", "x"}, {2, FileFault::NotAWholeNumber}},
        {{"1", "2", "50", "0", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "6"}, {10, FileFault::OutsideRange}},
        {{"1", "2", "50"}, {4, FileFault::EndsTooEarly}},
    };
    for (const auto& [lines, expected] : cases) {
        writeTextLines(file, lines);
        try {
            readSoundControlFile(file, {});
            ADD_FAILURE() << "read " << lines.size() << " lines";
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), expected.first);
            EXPECT_EQ(error.fault(), expected.second);
        }
    }
    auto lines = soundLines();
    // Band 0's frequency overflows a float.
    lines[10] = "1e999";
    writeTextLines(file, lines);
    EXPECT_THROW(readSoundControlFile(file, {}), FileError);
    lines = soundLines();
    // A 41-character channel list is refused.
    lines[11] = std::string(41, '1');
    writeTextLines(file, lines);
    EXPECT_THROW(readSoundControlFile(file, {}), FileError);
    lines = soundLines();
    // A line that starts like an argon2id hash but does not parse as one is refused.
    lines.push_back("$argon2id$broken hash");
    writeTextLines(file, lines);
    EXPECT_THROW(readSoundControlFile(file, {}), FileError);
    lines = soundLines();
    // Eleven numeric lines where the password goes are refused.
    lines.insert(lines.end(), 11, "70");
    writeTextLines(file, lines);
    EXPECT_THROW(readSoundControlFile(file, {}), FileError);
}

TEST(PasswordTest, KindsAndTheReservedMarker)
{
    // A default-constructed password opens with any text.
    EXPECT_TRUE(StoredPassword{}.opens("anything"));
    EXPECT_TRUE(StoredPassword::empty().opens(""));
    EXPECT_FALSE(StoredPassword::empty().opens("x"));
    // Choosing an empty text gives Kind::Empty rather than a hash of nothing.
    EXPECT_EQ(StoredPassword::choose("").kind(), StoredPassword::Kind::Empty);
    const auto twelve = StoredPassword::choose("abcdefghijkl");
    // Only the first ten characters count: the ten-character start opens, the full twelve does
    // not.
    EXPECT_TRUE(twelve.opens("abcdefghij"));
    EXPECT_FALSE(twelve.opens("abcdefghijkl"));
    EXPECT_NE(StoredPassword::choose("same").hash(), StoredPassword::choose("same").hash()); // salted
    // The marker text is reserved case-sensitively.
    EXPECT_TRUE(isReservedPassword("KEINPASSW"));
    EXPECT_FALSE(isReservedPassword("keinpassw"));
}

} // namespace
} // namespace corvela
