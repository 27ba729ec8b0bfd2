/*
 * Checks how the operator's data folder is filled from the shipped data folder, and how the folder
 * to start in is chosen. prepareOperatorFolder runs on new, already prepared, partly filled and
 * blocked folders. Each test reads its FolderPreparation: ready, prepared, the added paths in
 * order and a fault text in the operator's language. Most tests build a small shipped folder
 * inside a per-test temporary folder; the locale cases use the real shipped data.
 * chooseStartFolder gets StartPlaces and must pick a current folder holding corvela.ini, else a
 * folder under the data home that it prepares there, else give a notice.
 */
#include "app/extra_texts.h"
#include "app/operator_folder.h"
#include "files/text_file.h"
#include "test_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace corvela {
namespace {

namespace fs = std::filesystem;

// The real shipped data folder, taken from the CORVELA_DATA macro.
const fs::path kShipped = CORVELA_DATA;

std::string contentOf(const fs::path& file)
{
    return readFileBytes(file);
}

void write(const fs::path& file, const std::string& text)
{
    // Missing parents are created first, so a file can be placed deep in a folder that does not
    // exist yet; binary mode keeps "\r\n" byte for byte.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every file below a folder, as paths relative to it.
std::vector<fs::path> filesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    // Folders appear as entries of their own. Sorting makes two listings comparable whatever order
    // the directory iterator yields.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(entry.path().lexically_relative(folder));
    std::sort(files.begin(), files.end());
    return files;
}

class OperatorFolder : public ::testing::Test {
protected:
    // Each test gets a folder named after it, and SetUp clears whatever an earlier run may have
    // left there.
    fs::path dir = fs::temp_directory_path() /
        ("corvela-operator-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A small shipped data folder of the same shape as data/.
    fs::path smallShipped()
    {
        // The templates end in "\r\n", so a byte-for-byte copy into corvela.ini can be checked.
        const fs::path shipped = dir / "shipped";
        for (const char* name : {"corvela.de", "corvela.uk", "corvela.fr", "corvela.es"})
            write(shipped / name, std::string("template ") + name + "\r\n");
        write(shipped / "DMX_Manual.htm", "manual");
        write(shipped / "Tavik.bmp", "default icon");
        write(shipped / "Fixtures" / "PAR 64.bmp", "par");
        write(shipped / "Stages" / "Club.jpg", "club");
        return shipped;
    }
};

struct LocaleCase {
    const char* locale;
    Language language;
    const char* settingsTemplate;
};

class NewOperatorFolder : public OperatorFolder, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(NewOperatorFolder, GetsTheShippedFilesAndTheTemplateOfTheOperatorsLanguage)
{
    const fs::path folder = dir / "home" / ".local" / "share" / "corvela"; // parents missing too
    // The locale is mapped on its own first, and the language it gives then chooses the settings
    // template.
    const Language language = languageOfLocale(GetParam().locale);
    EXPECT_EQ(language, GetParam().language);
    const FolderPreparation result = prepareOperatorFolder(kShipped, folder, language);

    EXPECT_TRUE(result.fault.empty()) << result.fault;
    EXPECT_TRUE(result.ready);
    EXPECT_TRUE(result.prepared);
    // The start settings are the language's template, copied under the name corvela.ini.
    EXPECT_EQ(contentOf(folder / "corvela.ini"), contentOf(kShipped / GetParam().settingsTemplate));
    for (const char* shipped : {"Tavik.bmp", "DMX_Manual_e.htm", "corvela.de", "Fixtures/Moving Head.bmp",
             "Stages/Theatre.jpg"})
        EXPECT_EQ(contentOf(folder / shipped), contentOf(kShipped / shipped)) << shipped;
    EXPECT_TRUE(fs::is_directory(folder / "Images"));
    // Shipped files that are not for the operator, such as the udev folder, are expected to stay
    // out.
    EXPECT_FALSE(fs::exists(folder / "udev")) << "the converter's rule is no operator file";
    EXPECT_EQ(result.added.back(), folder / "corvela.ini") << "the start settings come last";
    // Nothing of the building is left beside the folder.
    EXPECT_EQ(filesBelow(folder.parent_path()).front(), fs::path("corvela"));
}

// Each case pairs a locale with the language it must map to and the template that must then be
// copied. Suffixes such as ".UTF-8" and "@euro", and a Canadian French locale, still pick their
// language; "C", an empty locale and Dutch all fall back to English.
INSTANTIATE_TEST_SUITE_P(Locales, NewOperatorFolder,
    ::testing::Values(LocaleCase{"de_DE.UTF-8", Language::German, "corvela.de"},
        LocaleCase{"en_GB.UTF-8", Language::English, "corvela.uk"},
        LocaleCase{"fr_CA", Language::French, "corvela.fr"}, LocaleCase{"es_ES@euro", Language::Spanish, "corvela.es"},
        LocaleCase{"C", Language::English, "corvela.uk"}, LocaleCase{"", Language::English, "corvela.uk"},
        LocaleCase{"nl_NL.UTF-8", Language::English, "corvela.uk"}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.locale); });

TEST_F(OperatorFolder, APreparedFolderKeepsTheOperatorsFilesAndGetsOnlyMissingPictures)
{
    const fs::path shipped = smallShipped();
    const fs::path folder = dir / "corvela";
    // A corvela.ini that is already there marks the folder as prepared, so everything else the
    // operator has must stay untouched.
    write(folder / "corvela.ini", "operator's settings");
    write(folder / "Fixtures" / "PAR 64.bmp", "operator's own PAR picture");
    write(folder / "show.sce", "operator's scenes");

    const FolderPreparation result = prepareOperatorFolder(shipped, folder, Language::English);

    EXPECT_TRUE(result.fault.empty()) << result.fault;
    EXPECT_TRUE(result.ready);
    // prepared is false because nothing was prepared anew; only pictures that were missing were
    // added.
    EXPECT_FALSE(result.prepared);
    EXPECT_EQ(contentOf(folder / "corvela.ini"), "operator's settings");
    EXPECT_EQ(contentOf(folder / "Fixtures" / "PAR 64.bmp"), "operator's own PAR picture");
    EXPECT_EQ(contentOf(folder / "show.sce"), "operator's scenes");
    EXPECT_EQ(contentOf(folder / "Stages" / "Club.jpg"), "club");
    EXPECT_EQ(contentOf(folder / "Tavik.bmp"), "default icon");
    EXPECT_FALSE(fs::exists(folder / "corvela.de")) << "a prepared folder gets pictures only";
    // Only the two missing pictures appear in added, in this order; the operator's own PAR picture
    // is not replaced.
    EXPECT_EQ(result.added, (std::vector<fs::path>{folder / "Stages" / "Club.jpg", folder / "Tavik.bmp"}));

    // Started again, there is nothing more to add.
    EXPECT_TRUE(prepareOperatorFolder(shipped, folder, Language::English).added.empty());
}

TEST_F(OperatorFolder, AFolderWithoutStartSettingsIsCompletedAroundTheOperatorsFiles)
{
    const fs::path shipped = smallShipped();
    const fs::path folder = dir / "corvela";
    write(folder / "Tavik.bmp", "operator's icon");
    write(folder / "show.sce", "operator's scenes");

    // Without corvela.ini the folder is completed from the French template, while files that are
    // already there, such as the operator's icon, are kept.
    const FolderPreparation result = prepareOperatorFolder(shipped, folder, Language::French);

    EXPECT_TRUE(result.fault.empty()) << result.fault;
    EXPECT_TRUE(result.prepared);
    EXPECT_EQ(contentOf(folder / "corvela.ini"), "template corvela.fr\r\n");
    EXPECT_EQ(contentOf(folder / "Tavik.bmp"), "operator's icon");
    EXPECT_EQ(contentOf(folder / "show.sce"), "operator's scenes");
    EXPECT_EQ(contentOf(folder / "Fixtures" / "PAR 64.bmp"), "par");
}

// A folder that cannot be filled is left exactly as it was, and says why in the operator's language.
TEST_F(OperatorFolder, AFailedPreparationTakesBackWhatItAddedAndNamesTheFault)
{
    const fs::path shipped = smallShipped();
    const fs::path folder = dir / "corvela";
    write(folder / "show.sce", "operator's scenes");
    // A plain file named Stages blocks copying the Stages folder. The whole preparation must be
    // undone, so the listing and the file compare equal afterwards.
    write(folder / "Stages", "a file where the Stages folder belongs");
    const auto before = filesBelow(folder);

    const FolderPreparation result = prepareOperatorFolder(shipped, folder, Language::German);

    EXPECT_FALSE(result.ready);
    EXPECT_FALSE(result.prepared);
    // The fault is in German and names both the data folder and the path that blocked it.
    EXPECT_NE(result.fault.find("Der Datenordner " + folder.string()), std::string::npos) << result.fault;
    EXPECT_NE(result.fault.find((folder / "Stages").string()), std::string::npos) << result.fault;
    EXPECT_NE(result.fault.find("Corvela startet nicht"), std::string::npos) << result.fault;
    EXPECT_EQ(filesBelow(folder), before);
    EXPECT_EQ(contentOf(folder / "Stages"), "a file where the Stages folder belongs");
}

TEST_F(OperatorFolder, ANewFolderThatCannotBeFinishedIsNotLeftHalfMade)
{
    const fs::path shipped = smallShipped();
    // The settings template is copied last, so its absence makes the preparation fail only after
    // everything else was copied.
    fs::remove(shipped / "corvela.es"); // the last step fails
    const fs::path folder = dir / "share" / "corvela";

    const FolderPreparation result = prepareOperatorFolder(shipped, folder, Language::Spanish);

    EXPECT_FALSE(result.ready);
    EXPECT_NE(result.fault.find("No se ha podido preparar la carpeta de datos"), std::string::npos) << result.fault;
    EXPECT_NE(result.fault.find("corvela.es"), std::string::npos) << result.fault;
    // Only the share folder itself remains, and it is empty: the new folder and anything used to
    // build it are gone.
    EXPECT_TRUE(fs::is_empty(dir / "share")) << "neither the folder nor its building is left";
}

TEST_F(OperatorFolder, AFolderThatCannotBeMadeIsReported)
{
    const fs::path shipped = smallShipped();
    // A file where a parent folder belongs makes creating the data folder fail.
    write(dir / "home", "a file where the home folder belongs");

    const FolderPreparation result = prepareOperatorFolder(shipped, dir / "home" / "corvela", Language::English);

    EXPECT_FALSE(result.ready);
    EXPECT_NE(result.fault.find("The data folder " + (dir / "home" / "corvela").string() + " could not be prepared"),
        std::string::npos)
        << result.fault;
    // The blocking file is left as it was.
    EXPECT_EQ(contentOf(dir / "home"), "a file where the home folder belongs");
}

TEST_F(OperatorFolder, PicturesThatCannotBeAddedLeaveThePreparedFolderUsable)
{
    const fs::path shipped = smallShipped();
    const fs::path folder = dir / "corvela";
    write(folder / "corvela.ini", "operator's settings");
    // A file where Fixtures belongs blocks only the pictures; the prepared folder stays ready.
    write(folder / "Fixtures", "a file where the Fixtures folder belongs");

    const FolderPreparation result = prepareOperatorFolder(shipped, folder, Language::English);

    EXPECT_TRUE(result.ready);
    // rfind with position 0 can match only at the start, so comparing its result with 0 checks
    // that the fault begins with this text.
    EXPECT_EQ(result.fault.rfind("New pictures could not be copied into the data folder " + folder.string(), 0), 0u)
        << result.fault;
    EXPECT_EQ(contentOf(folder / "corvela.ini"), "operator's settings");
}

TEST_F(OperatorFolder, TheStartFolderIsTheCurrentOneWithSettingsElseTheOperatorsPreparedFolder)
{
    const fs::path shipped = smallShipped();
    // A current folder with corvela.ini in it, as a separate setup program would leave it.
    const fs::path setupFolder = dir / "Harvex" / "Corvela";
    write(setupFolder / "corvela.ini", "made by corvela-setup");
    const std::string dataHome = (dir / "data").string();
    const std::string home = (dir / "home").string();

    // de_AT maps to German. The first shipped candidate does not exist, so the second one is used
    // once preparing is needed.
    StartPlaces places{.current = setupFolder,
        .xdgDataHome = dataHome.c_str(),
        .home = home.c_str(),
        .locale = "de_AT.UTF-8",
        .shippedCandidates = {dir / "nowhere", shipped}};
    StartFolder start = chooseStartFolder(places);
    EXPECT_EQ(start.folder, setupFolder);
    EXPECT_FALSE(start.prepared);
    // Choosing the current folder prepares nothing anywhere else.
    EXPECT_FALSE(fs::exists(dir / "data"));

    places.current = dir; // no start settings here
    start = chooseStartFolder(places);
    // The data home's corvela folder is made and prepared with the German template.
    EXPECT_EQ(start.folder, dir / "data" / "corvela");
    EXPECT_TRUE(start.prepared);
    EXPECT_TRUE(start.notice.empty()) << start.notice;
    EXPECT_EQ(contentOf(dir / "data" / "corvela" / "corvela.ini"), "template corvela.de\r\n");

    places.xdgDataHome = "relative/data"; // not absolute: ignored, as the base directory rules say
    start = chooseStartFolder(places);
    // With the data home ignored, the choice falls back to .local/share under home.
    EXPECT_EQ(start.folder, dir / "home" / ".local" / "share" / "corvela");

    places.home = nullptr;
    places.xdgDataHome = nullptr;
    start = chooseStartFolder(places);
    // With neither a data home nor a home there is no folder, and the notice comes in the locale's
    // language.
    EXPECT_FALSE(start.folder);
    EXPECT_EQ(start.notice, extraText(Language::German, ExtraText::OperatorFolderUnknown));
}

TEST_F(OperatorFolder, WithoutShippedDataOnlyAPreparedFolderStarts)
{
    const std::string dataHome = (dir / "data").string();
    StartPlaces places{.current = dir,
        .xdgDataHome = dataHome.c_str(),
        .home = nullptr,
        .locale = "fr_FR.UTF-8",
        .shippedCandidates = {dir / "usr" / "share" / "corvela"}};
    // No shipped candidate exists and nothing is prepared yet, so no folder is chosen and nothing
    // is created; the notice names the candidate it looked for.
    StartFolder start = chooseStartFolder(places);
    EXPECT_FALSE(start.folder);
    EXPECT_EQ(start.notice,
        extraText(Language::French, ExtraText::ShippedDataMissing, {(dir / "usr" / "share" / "corvela").string()}));
    EXPECT_FALSE(fs::exists(dir / "data"));

    // A folder prepared earlier starts even without shipped data.
    write(dir / "data" / "corvela" / "corvela.ini", "prepared before");
    start = chooseStartFolder(places);
    EXPECT_EQ(start.folder, dir / "data" / "corvela");
    EXPECT_TRUE(start.notice.empty());
}

} // namespace
} // namespace corvela
