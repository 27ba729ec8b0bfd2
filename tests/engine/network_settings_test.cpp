/*
 * Checks how network settings are read, parsed, validated and written; the settings file holds one
 * field per line in NetworkField order. Each test works in its own temporary directory, named
 * after the test and cleared before and after it, and many cases start from a hand-written
 * fixture. Parsing the field texts yields either settings or a fault that names the field and its
 * kind. Reading a file turns such a fault into a FileError carrying the line number and a reason
 * that begins with the field's English label. Smaller tests cover dotted-quad addresses, the sACN
 * multicast group and localized problem texts.
 */
#include "files/text_file.h"
#include "output/network_settings.h"
#include "output/network_texts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvela {
namespace {

// A field's enumerator value is both its index in the texts and its zero-based file line, so its
// line number is at(field) + 1.
constexpr std::size_t at(NetworkField field) { return static_cast<std::size_t>(field); }

class NetworkSettingsTest : public ::testing::Test {
protected:
    // Named after the running test so that tests never share files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-network-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path fixture = std::filesystem::path(CORVELA_FIXTURES) / "network.ini";

    void SetUp() override
    {
        // Clears anything left by an earlier run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Always writes the same name in dir, so each call replaces the previous file.
    std::filesystem::path write(const std::vector<std::string>& lines)
    {
        writeTextLines(dir / "network.ini", lines);
        return dir / "network.ini";
    }
};

TEST_F(NetworkSettingsTest, HandWrittenFileReadsFieldByFieldAndWritesBackByteForByte)
{
    const auto settings = readNetworkSettings(fixture);
    EXPECT_TRUE(settings.sacn.enabled);
    EXPECT_EQ(settings.sacn.universe, 7);
    EXPECT_FALSE(settings.sacn.multicast);
    EXPECT_EQ(settings.sacn.unicastAddress, (Ipv4Address{127, 0, 0, 1}));
    EXPECT_FALSE(settings.sacn.multicastInterface);
    EXPECT_EQ(settings.sacn.priority, 150);
    EXPECT_EQ(settings.sacn.sourceName, "B\xC3\xBChne links"); // Windows-1252 in the file, UTF-8 inside
    EXPECT_EQ(formatCid(settings.sacn.cid), "6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    EXPECT_TRUE(settings.artNet.enabled);
    // The port address packs net 1 into bits 8 and up, sub-net 2 into bits 4 to 7 and universe 3
    // into bits 0 to 3; the fault cases allow a net up to 127 and sub-net and universe up to 15.
    EXPECT_EQ(settings.artNet.portAddress(), (1 << 8) | (2 << 4) | 3);
    EXPECT_TRUE(settings.artNet.broadcast);
    EXPECT_EQ(settings.artNet.address, (Ipv4Address{10, 255, 255, 255}));
    EXPECT_FALSE(settings.ola.enabled);
    EXPECT_EQ(settings.ola.universe, 42);

    // Writing the parsed settings back must reproduce the fixture exactly, so the writer's field
    // order, number format and text encoding all match the hand-written file.
    writeNetworkSettings(dir / "network.ini", settings);
    std::ifstream written(dir / "network.ini", std::ios::binary);
    std::ifstream original(fixture, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
        std::string(std::istreambuf_iterator<char>(original), {}));
}

TEST_F(NetworkSettingsTest, DefaultsAreOffWithAFreshVersion4CidThatSurvivesASave)
{
    const auto first = defaultNetworkSettings();
    const auto second = defaultNetworkSettings();
    EXPECT_FALSE(first.sacn.enabled || first.artNet.enabled || first.ola.enabled);
    // Each call makes a new CID, so two defaults differ.
    EXPECT_NE(first.sacn.cid, second.sacn.cid);
    // The high nibble of byte 6 is the UUID version, 4, and the top two bits of byte 8 are 10, the
    // RFC 4122 variant.
    EXPECT_EQ(first.sacn.cid[6] >> 4, 4);
    EXPECT_EQ(first.sacn.cid[8] & 0xC0, 0x80);
    writeNetworkSettings(dir / "network.ini", first);
    // The read-back must equal the saved settings as a whole, CID included.
    EXPECT_EQ(readNetworkSettings(dir / "network.ini"), first);
}

TEST_F(NetworkSettingsTest, SourceNamesKeepEveryWindows1252CharacterThroughTheFile)
{
    auto settings = defaultNetworkSettings();
    // Non-ASCII characters that Windows-1252 can hold, checked both through the field texts and
    // through a file.
    settings.sacn.sourceName = "€ „Bühne“ – links";
    auto texts = networkSettingsTexts(settings);
    ASSERT_TRUE(std::holds_alternative<NetworkSettings>(parseNetworkSettings(texts)));
    writeNetworkSettings(dir / "network.ini", settings);
    EXPECT_EQ(readNetworkSettings(dir / "network.ini").sacn.sourceName, settings.sacn.sourceName);
}

TEST_F(NetworkSettingsTest, EveryFaultNamesItsFieldAndTheFileLine)
{
    struct Case {
        NetworkField field;
        std::string text;
        NetworkFault fault;
        bool fileCanHoldIt = true; // a Windows-1252 file turns other characters into '?'
    };
    // One character over kSacnSourceNameMax.
    const std::string longName(kSacnSourceNameMax + 1, 'x');
    const Case cases[] = {
        {NetworkField::SacnEnabled, "yes", NetworkFault::NotASwitch},
        {NetworkField::SacnEnabled, "2", NetworkFault::NotASwitch},
        {NetworkField::SacnUniverse, "0", NetworkFault::OutOfRange},
        {NetworkField::SacnUniverse, "64000", NetworkFault::OutOfRange},
        {NetworkField::SacnUniverse, "7a", NetworkFault::NotANumber},
        {NetworkField::SacnUnicastAddress, "127.0.0.256", NetworkFault::NotAnAddress},
        {NetworkField::SacnUnicastAddress, "", NetworkFault::AddressNeeded}, // unicast while on
        {NetworkField::SacnMulticastInterface, "localhost", NetworkFault::NotAnAddress},
        {NetworkField::SacnPriority, "201", NetworkFault::OutOfRange},
        {NetworkField::SacnPriority, "-1", NetworkFault::OutOfRange},
        {NetworkField::SacnSourceName, longName, NetworkFault::NameTooLong},
        {NetworkField::SacnSourceName, "tab\there", NetworkFault::NameNotPrintable},
        {NetworkField::SacnSourceName, "\xCE\xA9", NetworkFault::NameNotPrintable, false}, // omega
        {NetworkField::SacnCid, "6b1f2c3d4e5f4a6b8c7d9e0f1a2b3c4d", NetworkFault::NotACid},
        {NetworkField::SacnCid, "6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4g", NetworkFault::NotACid},
        {NetworkField::ArtNetNet, "128", NetworkFault::OutOfRange},
        {NetworkField::ArtNetSubNet, "16", NetworkFault::OutOfRange},
        {NetworkField::ArtNetUniverse, "16", NetworkFault::OutOfRange},
        {NetworkField::ArtNetBroadcast, "", NetworkFault::NotASwitch},
        {NetworkField::ArtNetAddress, "10.0.0", NetworkFault::NotAnAddress},
        {NetworkField::ArtNetAddress, " ", NetworkFault::AddressNeeded},
        {NetworkField::OlaUniverse, "65536", NetworkFault::OutOfRange},
        {NetworkField::OlaUniverse, "", NetworkFault::NotANumber},
    };
    // The fixture's lines are all valid; each case swaps in one bad text.
    const auto good = readTextLines(fixture);
    for (const auto& c : cases) {
        NetworkFieldTexts texts;
        std::copy(good.begin(), good.end(), texts.begin());
        texts[at(c.field)] = c.text;
        const auto result = parseNetworkSettings(texts);
        const auto* fault = std::get_if<NetworkSettingsFault>(&result);
        // Each bad text must be refused by parsing alone, before any file is involved.
        ASSERT_NE(fault, nullptr) << "accepted \"" << c.text << "\"";
        EXPECT_EQ(fault->field, c.field) << c.text;
        EXPECT_EQ(fault->fault, c.fault) << c.text;

        if (!c.fileCanHoldIt)
            continue;
        auto lines = good;
        lines[at(c.field)] = c.text;
        try {
            readNetworkSettings(write(lines));
            ADD_FAILURE() << "file with \"" << c.text << "\" accepted";
        } catch (const FileError& error) {
            // Line numbers are one-based, so a fault in field i is reported at line i + 1. rfind
            // at position 0 tests that the reason starts with the English label and a colon.
            EXPECT_EQ(error.line(), static_cast<int>(at(c.field)) + 1) << error.what();
            EXPECT_EQ(error.reason().rfind(networkFieldLabel(Language::English, c.field) + ":", 0), 0u) << error.what();
        }
    }
}

TEST_F(NetworkSettingsTest, AddressesAreOnlyNeededWhereTheOutputUsesThem)
{
    // Starts from defaults, where all outputs are off.
    auto texts = networkSettingsTexts(defaultNetworkSettings());
    texts[at(NetworkField::SacnMulticast)] = "0";
    texts[at(NetworkField::ArtNetBroadcast)] = "1";
    EXPECT_TRUE(std::holds_alternative<NetworkSettings>(parseNetworkSettings(texts))); // both off
    texts[at(NetworkField::SacnEnabled)] = "1";
    texts[at(NetworkField::SacnMulticast)] = "1";
    EXPECT_TRUE(std::holds_alternative<NetworkSettings>(parseNetworkSettings(texts))); // multicast needs none
}

TEST_F(NetworkSettingsTest, TruncatedOrOverlongFilesAreRefusedAtTheLineThatIsWrong)
{
    auto lines = readTextLines(fixture);
    lines.resize(9);
    try {
        readNetworkSettings(write(lines));
        ADD_FAILURE() << "truncated file accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 10);
        EXPECT_EQ(error.fault(), FileFault::EndsTooEarly);
    }
    lines = readTextLines(fixture);
    lines.push_back("1");
    try {
        readNetworkSettings(write(lines));
        ADD_FAILURE() << "overlong file accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 17);
        EXPECT_EQ(error.fault(), FileFault::GoesOnAfterLastValue);
    }
    // A missing file raises a FileError as well.
    EXPECT_THROW(readNetworkSettings(dir / "missing.ini"), FileError);
}

TEST(Ipv4Test, OnlyPlainDottedQuadsAreAddresses)
{
    EXPECT_EQ(parseIpv4("127.0.0.1"), (Ipv4Address{127, 0, 0, 1}));
    EXPECT_EQ(parseIpv4("255.255.255.255"), (Ipv4Address{255, 255, 255, 255}));
    EXPECT_EQ(parseIpv4("0.0.0.0"), (Ipv4Address{0, 0, 0, 0}));
    // Refused: wrong part counts, spaces at either end, leading zeros, empty parts, signs,
    // trailing text, parts over 255, hex, and IPv6.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "1.2.3.4 ", " 1.2.3.4", "01.2.3.4", "1..3.4", "1.2.3.-4",
             "1.2.3.4x", "256.1.1.1", "1.2.3.0x1", "1.2.3.1234", "::1"}) {
        EXPECT_FALSE(parseIpv4(text)) << '"' << text << '"';
    }
    EXPECT_EQ(formatIpv4({10, 0, 200, 7}), "10.0.200.7");
}

TEST(SacnMulticastTest, GroupCarriesTheUniverseInItsLastTwoBytes)
{
    EXPECT_EQ(sacnMulticastGroup(1), (Ipv4Address{239, 255, 0, 1}));
    // 63999 is 249 × 256 + 255, so the universe's high and low bytes fill the last two bytes;
    // universe 1 gives 0 and 1.
    EXPECT_EQ(sacnMulticastGroup(63999), (Ipv4Address{239, 255, 249, 255}));
}

TEST(NetworkProblemTextTest, AMissingOlaModuleIsWordedInEachLanguageAndOtherProblemsStayAsReported)
{
    // What the loader says for each place it tried, one line each, ends up on one status line.
    const std::string problem = olaModuleMissingProblem("/a/corvela-ola.so: cannot open\n/b/corvela-ola.so: libola.so.1: not found");
    const struct {
        Language language;
        std::string shown;
    } cases[] = {
        {Language::German, "Das OLA-Modul (corvela-ola.so) lässt sich nicht laden: "},
        {Language::English, "The OLA module (corvela-ola.so) cannot be loaded: "},
        {Language::French, "Le module OLA (corvela-ola.so) ne peut pas être chargé : "},
        {Language::Spanish, "No se puede cargar el módulo OLA (corvela-ola.so): "},
    };
    for (const auto& [language, start] : cases) {
        // In every language the localized start is followed by the loader's lines joined with ";
        // ".
        EXPECT_EQ(networkProblemText(language, problem),
            start + "/a/corvela-ola.so: cannot open; /b/corvela-ola.so: libola.so.1: not found")
            << languageCode(language);
        // A problem that is not a missing module passes through unchanged.
        EXPECT_EQ(networkProblemText(language, "olad is not reachable on port 9010"), "olad is not reachable on port 9010");
    }
}

} // namespace
} // namespace corvela
