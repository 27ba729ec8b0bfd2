/*
 * Reads fixture definitions in two formats (QXF XML and Open Fixture Library JSON) into one shared
 * `Fixture` model, and checks everything built on that model. `readFixtureFile` picks the reader,
 * and `fixtureRoles` and `modeFunctions` derive channel roles and named values from one mode of
 * the result. `planPatch` places copies of a fixture on desk channels, given a `Desk` and a
 * `DeviceRegistry`. `fixtureDevice` and `applyLibrary` turn that plan into a device setup and into
 * desk names. The remaining tests cover refusals that carry a fault kind, file and line, folding
 * text into Windows-1252 letters, catalogue scanning and search, the stored folder list, and a
 * sweep over an installed library.
 */
#include "files/closest_letters.h"
#include "files/text_file.h"
#include "fixtures/fixture.h"
#include "fixtures/fixture_catalogue.h"
#include "fixtures/fixture_patch.h"
#include "fixtures/fixture_texts.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>

namespace corvela {
namespace {

// The definitions folder comes from the `CORVELA_FIXTURES` build macro and holds the same three
// fixtures once as QXF and once as JSON, six files in all.
const std::filesystem::path kDefinitions = std::filesystem::path(CORVELA_FIXTURES) / "definitions";
// Only the library sweep at the end uses this path, and that test skips itself when the folder is
// absent.
const std::filesystem::path kInstalledLibrary = "/usr/share/qlcplus/fixtures";

// Follows the mode's channel indices into the fixture's channel list, so comparing two results
// checks both the names and their order within the mode.
std::vector<std::string> channelNames(const Fixture& fixture, const FixtureMode& mode)
{
    std::vector<std::string> names;
    for (int index : mode.channels)
        names.push_back(fixture.channels[static_cast<std::size_t>(index)].name);
    return names;
}

// The same three fixtures in both formats read into the same model.
TEST(FixtureReaders, BothFormatsGiveTheSameFixtures)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Acme/Acme-Dimmer-1.qxf", "ofl/acme/dimmer-1.json"},
        {"Acme/Acme-RGBW-Par.qxf", "ofl/acme/rgbw-par.json"},
        {"Acme/Acme-Spot-200.qxf", "ofl/acme/spot-200-moving-head.json"},
    };
    for (const auto& [qxf, json] : pairs) {
        SCOPED_TRACE(qxf);
        // The same call reads both files, and the format checks below show that each file went to
        // its own reader.
        const Fixture xml = readFixtureFile(kDefinitions / qxf);
        const Fixture ofl = readFixtureFile(kDefinitions / json);
        EXPECT_EQ(xml.format, FixtureFormat::Qxf);
        EXPECT_EQ(ofl.format, FixtureFormat::OpenFixtureLibrary);
        EXPECT_EQ(xml.manufacturer, "Acme");
        EXPECT_EQ(ofl.manufacturer, "Acme");
        EXPECT_EQ(xml.model, ofl.model);
        EXPECT_EQ(xml.type, ofl.type);
        ASSERT_EQ(xml.modes.size(), ofl.modes.size());
        for (std::size_t mode = 0; mode < xml.modes.size(); ++mode) {
            EXPECT_EQ(xml.modes[mode].name, ofl.modes[mode].name);
            EXPECT_EQ(channelNames(xml, xml.modes[mode]), channelNames(ofl, ofl.modes[mode]));
            // Roles are compared as coarse and fine channel offsets inside the mode, so both
            // readers must place pan, tilt, colour and dimmer at the same offsets.
            const FixtureRoles a = fixtureRoles(xml, xml.modes[mode]);
            const FixtureRoles b = fixtureRoles(ofl, ofl.modes[mode]);
            for (const auto& [x, y] : {std::pair{a.pan, b.pan}, {a.tilt, b.tilt}, {a.red, b.red}, {a.green, b.green},
                     {a.blue, b.blue}, {a.dimmer, b.dimmer}}) {
                EXPECT_EQ(x.coarse, y.coarse);
                EXPECT_EQ(x.fine, y.fine);
            }
        }
        EXPECT_EQ(xml.physical.widthMm, ofl.physical.widthMm);
        // Weight is a double, so it is compared with a tolerance of a few units in the last place
        // rather than exactly.
        EXPECT_DOUBLE_EQ(xml.physical.weightKg, ofl.physical.weightKg);
        EXPECT_EQ(xml.physical.powerW, ofl.physical.powerW);
    }
}

TEST(FixtureReaders, MovingHeadRolesAndColourWheel)
{
    for (const char* file : {"Acme/Acme-Spot-200.qxf", "ofl/acme/spot-200-moving-head.json"}) {
        SCOPED_TRACE(file);
        const Fixture head = readFixtureFile(kDefinitions / file);
        // `at(1)` is the second mode, and it throws if a reader produced fewer than two.
        const FixtureMode& extended = head.modes.at(1);
        const FixtureRoles roles = fixtureRoles(head, extended);
        // Pan and tilt are 16-bit here: coarse and fine sit on offsets 0/1 and 2/3.
        EXPECT_EQ(roles.pan.coarse, 0);
        EXPECT_EQ(roles.pan.fine, 1);
        EXPECT_EQ(roles.tilt.coarse, 2);
        EXPECT_EQ(roles.tilt.fine, 3);
        EXPECT_FALSE(roles.rgb());
        const auto functions = modeFunctions(head, extended);
        ASSERT_EQ(functions.size(), 6U);
        EXPECT_EQ(functions[4].name, "Colour wheel");
        ASSERT_GE(functions[4].values.size(), 5U);
        EXPECT_EQ(functions[4].values[0], (NamedValue{"White", 0}));
        EXPECT_EQ(functions[4].values[1], (NamedValue{"Red", 16}));
        EXPECT_EQ(functions[4].values[2], (NamedValue{"Green", 32}));
        EXPECT_EQ(functions[4].values[4], (NamedValue{"Rainbow", 64}));
        // 48-63, chosen at its middle where the definition says so.
        EXPECT_EQ(functions[4].values[3].value, head.format == FixtureFormat::Qxf ? 48 : 55);
        // Only the QXF file yields a pan range; the JSON reading of this head leaves it at 0.
        EXPECT_EQ(head.physical.panDegrees, head.format == FixtureFormat::Qxf ? 540 : 0);
    }
    const Fixture par = readFixtureFile(kDefinitions / "Acme/Acme-RGBW-Par.qxf");
    // In the par's second mode the dimmer comes first, then red at 1 and blue at 3.
    const FixtureRoles roles = fixtureRoles(par, par.modes.at(1));
    EXPECT_TRUE(roles.rgb());
    EXPECT_EQ(roles.dimmer.coarse, 0);
    EXPECT_EQ(roles.red.coarse, 1);
    EXPECT_EQ(roles.blue.coarse, 3);
}

// `what` labels the scoped trace, and a `line` of 0 means the fault's line is not compared.
struct RefusedCase {
    const char* what;
    const char* file; // its extension picks the reader
    std::string content;
    FixtureFaultKind kind;
    int line;
};

std::string qxfWith(const std::string& channels, const std::string& modes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FixtureDefinition>\n <Manufacturer>M</Manufacturer>\n"
           " <Model>X</Model>\n <Type>Other</Type>\n" + channels + modes + "</FixtureDefinition>\n";
}

std::string oflWith(const std::string& channels, const std::string& modes)
{
    return "{\n \"name\": \"X\",\n \"availableChannels\": {" + channels + "},\n \"modes\": [" + modes + "]\n}\n";
}

TEST(FixtureReaders, RefusedFilesNameTheReasonAndLine)
{
    const std::string dim = " <Channel Name=\"Dim\" Preset=\"IntensityDimmer\"/>\n";
    const std::string mode = " <Mode Name=\"M\">\n  <Channel Number=\"0\">Dim</Channel>\n </Mode>\n";
    const std::string full = qxfWith(dim, mode);
    const std::string oflDim = "\"Dim\": {\"capability\": {\"type\": \"Intensity\"}}";
    const std::string oflMode = "{\"name\": \"M\", \"channels\": [\"Dim\"]}";
    // Two hundred unclosed brackets after `"meta"` must be refused for depth, not reported as a
    // plain syntax fault.
    std::string deep(200, '[');
    const std::vector<RefusedCase> cases = {
        {"truncated xml", "a.qxf", full.substr(0, full.size() / 2), FixtureFaultKind::Malformed, 0},
        {"unknown element", "a.qxf", qxfWith(dim + " <Gadget/>\n", mode), FixtureFaultKind::UnknownElement, 7},
        {"undefined channel", "a.qxf", qxfWith(dim, " <Mode Name=\"M\">\n  <Channel Number=\"0\">Pan</Channel>\n </Mode>\n"),
            FixtureFaultKind::UndefinedChannel, 8},
        {"range past 255", "a.qxf",
            qxfWith(" <Channel Name=\"Dim\">\n  <Capability Min=\"0\" Max=\"300\">All</Capability>\n </Channel>\n",
                " <Mode Name=\"M\">\n  <Channel>Dim</Channel>\n </Mode>\n"),
            FixtureFaultKind::RangeOutside, 7},
        {"range backwards", "a.qxf",
            qxfWith(" <Channel Name=\"Dim\">\n  <Capability Min=\"20\" Max=\"10\">All</Capability>\n </Channel>\n",
                " <Mode Name=\"M\">\n  <Channel>Dim</Channel>\n </Mode>\n"),
            FixtureFaultKind::RangeOutside, 7},
        {"minimum not a number", "a.qxf",
            qxfWith(" <Channel Name=\"Dim\">\n  <Capability Min=\"x\" Max=\"10\">All</Capability>\n </Channel>\n",
                " <Mode Name=\"M\">\n  <Channel>Dim</Channel>\n </Mode>\n"),
            FixtureFaultKind::BadNumber, 7},
        {"no mode", "a.qxf", qxfWith(dim, ""), FixtureFaultKind::MissingPart, 2},
        {"channel twice", "a.qxf", qxfWith(dim + dim, mode), FixtureFaultKind::DuplicateChannel, 7},
        {"wrong root", "a.qxf", "<Fixture/>", FixtureFaultKind::UnknownElement, 1},
        {"truncated json", "a.json", oflWith(oflDim, oflMode).substr(0, 40), FixtureFaultKind::Malformed, 3},
        {"unknown key", "a.json", "{\"name\": \"X\", \"gadget\": 1}", FixtureFaultKind::UnknownElement, 0},
        {"json undefined channel", "a.json", oflWith(oflDim, "{\"name\": \"M\", \"channels\": [\"Pan\"]}"),
            FixtureFaultKind::UndefinedChannel, 0},
        {"json range past 255", "a.json",
            oflWith("\"Dim\": {\"capabilities\": [{\"dmxRange\": [0, 256], \"type\": \"Intensity\"}]}", oflMode),
            FixtureFaultKind::RangeOutside, 0},
        {"json negative range", "a.json",
            oflWith("\"Dim\": {\"capabilities\": [{\"dmxRange\": [-1, 20], \"type\": \"Intensity\"}]}", oflMode),
            FixtureFaultKind::RangeOutside, 0},
        {"json wrong type", "a.json", oflWith("\"Dim\": {\"capability\": {\"type\": 7}}", oflMode),
            FixtureFaultKind::Malformed, 0},
        {"json hostile nesting", "a.json", "{\"name\": \"X\", \"meta\": " + deep, FixtureFaultKind::TooDeep, 0},
        {"json channel key unknown", "a.json", oflWith("\"Dim\": {\"capability\": {\"type\": \"Intensity\"}, \"x\": 1}", oflMode),
            FixtureFaultKind::UnknownElement, 0},
    };
    // The parsers take the text and a name directly, so no file is written for these cases.
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.what);
        const std::filesystem::path name = refused.file;
        try {
            if (name.extension() == ".qxf")
                parseQxfFixture(refused.content, name);
            else
                parseOflFixture(refused.content, name);
            // Reached only if the parser returned normally, which counts as a failure.
            ADD_FAILURE() << "not refused";
        } catch (const FixtureRefused& error) {
            EXPECT_EQ(error.fault().kind, refused.kind);
            EXPECT_EQ(error.fault().file, name);
            if (refused.line > 0) {
                EXPECT_EQ(error.fault().line, refused.line);
            }
            // The English text must start with the file name (`rfind` at position 0 tests for a
            // prefix) and keep no unfilled `%` placeholder. The German text must differ from it,
            // which shows that it really is translated.
            const std::string english = fixtureFaultText(Language::English, error.fault());
            EXPECT_EQ(english.rfind(refused.file, 0), 0U) << english;
            EXPECT_EQ(english.find("%"), std::string::npos) << english;
            EXPECT_NE(fixtureFaultText(Language::German, error.fault()), english);
        }
    }
}

TEST(FixtureReaders, LargeFilesAreRefusedBeforeReading)
{
    const auto file = std::filesystem::temp_directory_path() / "corvela-huge.qxf";
    {
        // The file is one byte over the limit and holds only spaces, which is not valid XML.
        // Getting `TooLarge` instead of `Malformed` therefore shows that the size is checked
        // before parsing.
        std::ofstream out(file, std::ios::binary);
        out << std::string(kMaxFixtureFileBytes + 1, ' ');
    }
    try {
        readFixtureFile(file);
        ADD_FAILURE() << "not refused";
    } catch (const FixtureRefused& error) {
        EXPECT_EQ(error.fault().kind, FixtureFaultKind::TooLarge);
    }
    std::filesystem::remove(file);
}

// Letters outside Windows-1252 become the nearest letter inside it, and letters already inside (ó,
// Ç, Œ, €, curly quotes) stay. Cyrillic is spelled out, a combining accent is dropped, CR and LF
// each become a space, an arrow becomes `->`, and anything without a match becomes `_`.
TEST(ClosestLetters, NamesBecomeWindows1252Letters)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"łódź", "lódz"},
        {"Łukasz Żółć", "Lukasz Zólc"},
        {"Şişli Çay", "Sisli Çay"},
        {"Жёлтый", "Zheltyy"},
        {"e\xCC\x81te", "ete"},          // a combining accent
        {"Pan\r\nfine", "Pan  fine"},     // one line
        {"Gobo → Open", "Gobo -> Open"},
        {"Œuvre “quoted” – €5", "Œuvre “quoted” – €5"}, // already Windows-1252
        {"光", "_"},
        {"\xFF", "\xC3\xBF"},           // a stray byte reads as Windows-1252
    };
    for (const auto& [typed, stored] : cases) {
        // The stored text is still UTF-8, and converting it must lose nothing.
        EXPECT_EQ(closestWindows1252(typed), stored) << typed;
        // Nothing turns into "?" when the file is written.
        EXPECT_EQ(utf8ToWindows1252(stored).find('?'), std::string::npos) << typed;
    }
    // Surrounding spaces and the newline are trimmed as the letters are folded.
    EXPECT_EQ(windows1252Name("  RGBW Par Łódź \n"), "RGBW Par Lódz");
    // Names are cut to 255 bytes.
    EXPECT_EQ(windows1252Name(std::string(300, 'a')).size(), 255U);
}

// Each test gets a fresh desk, an empty device registry and the Spot 200 head read from QXF.
class FixturePatchTest : public ::testing::Test {
protected:
    Desk desk;
    DeviceRegistry devices;
    Fixture head = readFixtureFile(kDefinitions / "Acme/Acme-Spot-200.qxf");
};

TEST_F(FixturePatchTest, TwoHeadsBackToBackWithTheirTrackballChannels)
{
    // The request holds mode index 1, start channel 101, 2 fixtures and step 0; with step 0 the
    // fixtures follow back to back.
    const PatchPlan plan = planPatch(head, {1, 101, 2, 0}, desk, devices);
    ASSERT_EQ(plan.problem, PatchProblem::None);
    ASSERT_EQ(plan.fixtures.size(), 2U);
    EXPECT_EQ(plan.fixtures[0].name, "Spot 200 Moving Head 1");
    EXPECT_EQ(plan.fixtures[1].name, "Spot 200 Moving Head 2");
    // The mode has six channels, so the first head takes 101–106 and the second starts at 107.
    EXPECT_EQ(plan.fixtures[0].channels, (std::vector<int>{101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(plan.fixtures[1].channels.front(), 107);
    // Nothing at 101–112 is named, given values or owned by a device on a fresh desk.
    EXPECT_TRUE(plan.taken.empty());
    const DeviceSetup second = fixtureDevice(plan.fixtures[1], plan.roles);
    // The trackball axes are the pan and tilt coarse offsets (0 and 2) added to the base 107.
    EXPECT_EQ(second.xChannel, 107);
    EXPECT_EQ(second.yChannel, 109);
    EXPECT_EQ(second.channels.size(), 6U);

    // The colour wheel is function 4 of the mode, so with base 107 its name and values land on
    // channel 111.
    const auto written = applyLibrary(desk, plan.functions, 107);
    EXPECT_EQ(written.front(), 107);
    EXPECT_EQ(desk.functionName[111], "Colour wheel");
    EXPECT_EQ(desk.namedValues[111][1], (NamedValue{"Red", 16}));
}

TEST_F(FixturePatchTest, PlacesAndProblems)
{
    struct Case {
        PatchRequest request;
        PatchProblem problem;
        int lastChannel;
    };
    // The six-channel mode shows where each case ends. 505 ends at 510, and 506 would need 511,
    // past the last usable channel. Step 10 from 1 gives 1, 11 and 21, ending at 26, while step 5
    // is shorter than a fixture. 85 × 6 = 510 fits exactly and 86 does not. Start 0 also counts as
    // out of range, and mode 7 does not exist.
    const std::vector<Case> cases = {
        {{1, 505, 1, 0}, PatchProblem::None, 510},
        {{1, 506, 1, 0}, PatchProblem::PastLastChannel, 0},
        {{1, 1, 3, 10}, PatchProblem::None, 26},
        {{1, 1, 3, 5}, PatchProblem::StepTooSmall, 0},
        {{1, 400, 20, 0}, PatchProblem::PastLastChannel, 0},
        {{1, 0, 1, 0}, PatchProblem::PastLastChannel, 0},
        {{1, 1, 0, 0}, PatchProblem::BadCount, 0},
        {{7, 1, 1, 0}, PatchProblem::NoSuchMode, 0},
        {{1, 1, 85, 0}, PatchProblem::None, 510},
        {{1, 1, 86, 0}, PatchProblem::PastLastChannel, 0},
    };
    for (const auto& [request, problem, lastChannel] : cases) {
        SCOPED_TRACE(std::to_string(request.start) + " x" + std::to_string(request.count));
        const PatchPlan plan = planPatch(head, request, desk, devices);
        EXPECT_EQ(plan.problem, problem);
        if (problem == PatchProblem::None) {
            EXPECT_EQ(plan.fixtures.back().channels.back(), lastChannel);
        } else {
            // A failed plan holds no fixtures at all, not a partial list.
            EXPECT_TRUE(plan.fixtures.empty());
        }
    }
}

TEST_F(FixturePatchTest, ChannelsNamedOrOfADeviceAreTaken)
{
    // A channel counts as taken when it has a name, a named value or a device.
    desk.functionName.set(102, "Smoke");
    desk.namedValues[104][0] = NamedValue{"On", 255};
    // 103 is named but stays free because its name equals the default.
    desk.functionName.set(103, "Fader103"); // the name every channel starts with
    DeviceSetup device;
    // 200 lies outside 101–106, so only 106 of this device matters.
    device.channels = {106, 200};
    ASSERT_TRUE(devices.add(device));
    const PatchPlan plan = planPatch(head, {1, 101, 1, 0}, desk, devices);
    EXPECT_EQ(plan.taken, (std::vector<int>{102, 104, 106}));
}

TEST(FixtureCatalogueTest, ListsSearchesAndRefuses)
{
    // Any leftover folder from an earlier run is removed first, so the counts below start clean.
    const auto broken = std::filesystem::temp_directory_path() / "corvela-broken-definitions";
    std::filesystem::remove_all(broken);
    std::filesystem::create_directories(broken / "deep");
    {
        std::ofstream out(broken / "deep" / "Broken.qxf");
        out << qxfWith(" <Channel Name=\"Dim\"/>\n", " <Mode Name=\"M\">\n  <Channel>Nothing</Channel>\n </Mode>\n");
    }
    {
        std::ofstream out(broken / "notes.txt");
        out << "not a definition";
    }
    // A missing folder adds neither entries nor refusals, and `notes.txt` is skipped because it is
    // not a definition. That leaves the six good definitions and one refusal.
    const FixtureCatalogue catalogue = scanFixtureFolders({kDefinitions, broken, broken / "missing"});
    ASSERT_EQ(catalogue.entries.size(), 6U);
    ASSERT_EQ(catalogue.refused.size(), 1U);
    EXPECT_EQ(catalogue.refused[0].file, broken / "deep" / "Broken.qxf");
    EXPECT_EQ(catalogue.refused[0].line, 8);
    EXPECT_EQ(catalogue.refused[0].kind, FixtureFaultKind::UndefinedChannel);

    // An empty query matches every entry.
    EXPECT_EQ(searchFixtures(catalogue, "").size(), 6U);
    // Case, surrounding spaces and word order do not matter. The QXF and JSON versions of the head
    // are the two matches.
    const auto heads = searchFixtures(catalogue, "  MOVING spot ");
    ASSERT_EQ(heads.size(), 2U);
    for (int index : heads)
        EXPECT_EQ(catalogue.entries[static_cast<std::size_t>(index)].model, "Spot 200 Moving Head");
    // Letters are folded before comparing, so all three spellings find the same two entries.
    EXPECT_EQ(searchFixtures(catalogue, "lódz").size(), 2U);
    EXPECT_EQ(searchFixtures(catalogue, "łódź").size(), 2U);
    EXPECT_EQ(searchFixtures(catalogue, "LODZ").size(), 2U);
    // Every word must match; one unknown word empties the result.
    EXPECT_TRUE(searchFixtures(catalogue, "acme zzz").empty());
    std::filesystem::remove_all(broken);
}

TEST(FixtureCatalogueTest, AddedFoldersAreKept)
{
    const auto file = std::filesystem::temp_directory_path() / "corvela-fixtures.ini";
    const std::vector<std::filesystem::path> folders{"/srv/rig/fixtures", "/home/op/Gerät"};
    writeFixtureFolders(file, folders);
    // The folders, including one with a non-ASCII letter, come back unchanged.
    EXPECT_EQ(readFixtureFolders(file), folders);
    writeTextLines(file, {"/srv/rig", "relative/folder"});
    try {
        readFixtureFolders(file);
        ADD_FAILURE() << "not refused";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 2);
    }
    // A folder can be stored only if it is absolute and every letter fits Windows-1252. ä fits, ł
    // does not.
    EXPECT_TRUE(isStorableFolder("/home/op/Gerät"));
    EXPECT_FALSE(isStorableFolder("/home/op/łódź"));
    EXPECT_FALSE(isStorableFolder("relative"));
    std::filesystem::remove(file);
}

// Every definition the installed library holds is read or refused with a reason; each mode
// read has exactly the channels its file lists.
TEST(InstalledFixtureLibrary, EveryDefinitionReadsOrIsRefused)
{
    if (!std::filesystem::is_directory(kInstalledLibrary))
        GTEST_SKIP() << "qlcplus-data is not installed (scripts/install-deps installs it)";
    int read = 0;
    int refused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kInstalledLibrary)) {
        if (entry.path().extension() != ".qxf")
            continue;
        SCOPED_TRACE(entry.path().string());
        try {
            const Fixture fixture = readFixtureFile(entry.path());
            ++read;
            // The same file is parsed again with pugixml, separately from the reader, to count the
            // `Mode` and `Channel` elements actually written in it.
            pugi::xml_document document;
            ASSERT_TRUE(document.load_file(entry.path().c_str()));
            std::size_t mode = 0;
            for (const pugi::xml_node written : document.document_element().children("Mode")) {
                // This guards the indexing below in case the file lists more modes than were read.
                ASSERT_LT(mode, fixture.modes.size());
                const auto listed = static_cast<std::size_t>(std::distance(
                    written.children("Channel").begin(), written.children("Channel").end()));
                EXPECT_EQ(fixture.modes[mode].channels.size(), listed);
                EXPECT_EQ(fixture.modes[mode].name, written.attribute("Name").as_string());
                for (int index : fixture.modes[mode].channels)
                    ASSERT_LT(static_cast<std::size_t>(index), fixture.channels.size());
                ++mode;
            }
            EXPECT_EQ(mode, fixture.modes.size());
            EXPECT_FALSE(fixture.manufacturer.empty());
            EXPECT_FALSE(fixture.model.empty());
        } catch (const FixtureRefused& error) {
            ++refused;
            EXPECT_FALSE(fixtureFaultText(Language::English, error.fault()).empty());
            // Each refusal is printed, so a run shows which library files are refused and why.
            std::cout << fixtureFaultText(Language::English, error.fault()) << "\n";
        }
    }
    std::cout << read << " read, " << refused << " refused\n";
    // More than 1000 files read shows that the folder holds a real library and not a few stray
    // files.
    EXPECT_GT(read, 1000);
}

} // namespace
} // namespace corvela
