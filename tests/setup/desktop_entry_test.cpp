/*
 * Checks the desktop entry that the setup writes for the installed program. One suite compares the
 * Exec and Path lines written for install folders with spaces, quotes, shell characters,
 * backslashes, percent signs and equals signs. A second suite, when desktop-file-validate and gio
 * are present, creates such folders, validates the entry and launches it to see the stub start in
 * the right folder. A third suite checks where the applications folder is taken from for different
 * XDG_DATA_HOME values.
 */
#include "test_name.h"
#include "core/desktop_entry.h"
#include "setup_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvela::setup {
namespace {

using namespace Qt::StringLiterals;

using testing::desktopEntryFields;
using testing::desktopFileComplaints;
using testing::hasProgram;
using testing::launchDesktopEntry;
using testing::ScopedEnvironment;
using testing::writeStubCorvela;

// The link an install writes: no extra arguments, the install folder as working directory and the
// program "corvela" inside it.
DesktopLink linkFor(const QString& installFolder) {
    return DesktopLink{
        .arguments = {},
        .workingDirectory = installFolder,
        .targetPath = installFolder + QStringLiteral("/corvela"),
        .description = kMenuEntryDescription.toString(),
    };
}

struct EntryLines {
    QString installFolder;
    // Exec holds two layers of escaping: the quoting of the command line and then the desktop
    // entry's string escaping, which doubles each backslash once more.
    QString exec;  // as written in the file
    // Path is only string-escaped, never quoted.
    QString path;
};

// Prints only the install folder, so a failing case is reported by the folder it was written for.
void PrintTo(const EntryLines& lines, std::ostream* out) {
    PrintTo(lines.installFolder, out);
}

class DesktopEntryLines : public ::testing::TestWithParam<EntryLines> {};

TEST_P(DesktopEntryLines, QuoteTheProgramAndEscapeTheStrings) {
    const EntryLines& expected = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString entryPath = folder.filePath(QStringLiteral("corvela.desktop"));

    ASSERT_EQ(writeDesktopEntry(linkFor(expected.installFolder), entryPath), std::nullopt);

    const auto fields = desktopEntryFields(entryPath);
    EXPECT_EQ(fields.value(QStringLiteral("Exec")), expected.exec);
    EXPECT_EQ(fields.value(QStringLiteral("Path")), expected.path);
    // The menu description given in linkFor is expected back unchanged in the Comment line.
    EXPECT_EQ(fields.value(QStringLiteral("Comment")), QStringLiteral("Corvela + Pellux Control"));
    EXPECT_EQ(fields.value(QStringLiteral("Type")), QStringLiteral("Application"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DesktopEntryLines,
    ::testing::Values(
        EntryLines{u"/home/ana/Harvex/Corvela"_s, uR"("/home/ana/Harvex/Corvela/corvela")"_s,
                   u"/home/ana/Harvex/Corvela"_s},
        EntryLines{u"/home/ana/Light Show"_s, uR"("/home/ana/Light Show/corvela")"_s,
                   u"/home/ana/Light Show"_s},
        EntryLines{uR"(/opt/"Club" $HOME `id`)"_s,
                   uR"("/opt/\\"Club\\" \\$HOME \\`id\\`/corvela")"_s,
                   uR"(/opt/"Club" $HOME `id`)"_s},
        EntryLines{uR"(/opt/back\slash)"_s, uR"("/opt/back\\\\slash/corvela")"_s,
                   uR"(/opt/back\\slash)"_s},
        EntryLines{u"/opt/100%"_s, uR"(/bin/sh -c "exec \\"\\$0\\"" "/opt/100%%/corvela")"_s,
                   u"/opt/100%"_s},
        EntryLines{u"/opt/a=b"_s, uR"(/bin/sh -c "exec \\"\\$0\\"" "/opt/a=b/corvela")"_s,
                   u"/opt/a=b"_s}),
    [](const auto& testInfo) { return corvela::testing::readableTestName(testInfo.param.installFolder.toStdString()); });

// Folder names with every character a desktop entry treats specially: the entry must be valid
// and a desktop must start the installed program from the install folder.
class DesktopEntryLaunch : public ::testing::TestWithParam<QString> {};

TEST_P(DesktopEntryLaunch, StartsTheProgramInTheInstallFolder) {
    if (!hasProgram(QStringLiteral("desktop-file-validate")) || !hasProgram(QStringLiteral("gio"))) {
        GTEST_SKIP() << "needs desktop-file-validate and gio (scripts/install-deps installs them)";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each parameter is a folder name below the temporary folder, so the launched program's folder
    // contains exactly these characters.
    const QString installFolder = folder.filePath(GetParam());
    ASSERT_TRUE(QDir().mkpath(installFolder));
    ASSERT_TRUE(writeStubCorvela(installFolder + QStringLiteral("/corvela")));
    const QString entryPath = folder.filePath(QStringLiteral("corvela.desktop"));
    ASSERT_EQ(writeDesktopEntry(linkFor(installFolder), entryPath), std::nullopt);

    // An empty complaint text means the validator accepted the entry.
    EXPECT_EQ(desktopFileComplaints(entryPath), QString());
    QString failure;
    const auto report =
        launchDesktopEntry(entryPath, folder.filePath(QStringLiteral("report")), &failure);
    ASSERT_TRUE(report) << failure.toStdString();
    // The working directory is compared with the canonical path because the report gives the
    // resolved folder, while the temporary folder's path may pass through symbolic links.
    EXPECT_EQ(report->workingDirectory, QFileInfo(installFolder).canonicalFilePath());
    // The program path, by contrast, is expected exactly as written in the entry.
    EXPECT_EQ(report->programPath, installFolder + QStringLiteral("/corvela"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DesktopEntryLaunch,
    ::testing::Values(u"Harvex/Corvela"_s, u"Light Show 2"_s, uR"(say "hi")"_s,
                      uR"(cost $HOME `id`)"_s, uR"(back\slash\)"_s, uR"(it's ~ #1 & (x); a|b)"_s,
                      u"100% %f %%u"_s, u"key=value"_s, u"Bühne * ? < >"_s),
    [](const auto& testInfo) { return corvela::testing::readableTestName(testInfo.param.toStdString()) + std::to_string(testInfo.index); });

struct ApplicationsFolderCase {
    const char* name;
    std::optional<QString> dataHome;
    // Only the "set" case leaves this empty, so dereferencing dataHome there is valid.
    QString expectedBelowHome;  // empty when the expected folder is dataHome/applications
};

void PrintTo(const ApplicationsFolderCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ApplicationsFolder : public ::testing::TestWithParam<ApplicationsFolderCase> {};

TEST_P(ApplicationsFolder, FollowsXdgDataHome) {
    const ApplicationsFolderCase& testCase = GetParam();
    ScopedEnvironment environment;
    // HOME is fixed so that the fallback folder is the same on every machine.
    environment.set("HOME", QStringLiteral("/home/ana"));
    if (testCase.dataHome) {
        environment.set("XDG_DATA_HOME", *testCase.dataHome);
    } else {
        environment.unset("XDG_DATA_HOME");
    }
    // The set case expects XDG_DATA_HOME with "/applications" added; every other case expects the
    // folder below HOME.
    const QString expected = testCase.expectedBelowHome.isEmpty()
        ? *testCase.dataHome + QStringLiteral("/applications")
        : QStringLiteral("/home/ana") + testCase.expectedBelowHome;
    EXPECT_EQ(applicationsFolder(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ApplicationsFolder,
    ::testing::Values(
        ApplicationsFolderCase{"set", u"/data/ana"_s, {}},
        ApplicationsFolderCase{"unset", std::nullopt, u"/.local/share/applications"_s},
        ApplicationsFolderCase{"empty", u""_s, u"/.local/share/applications"_s},
        ApplicationsFolderCase{"relative", u"data/ana"_s, u"/.local/share/applications"_s}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace corvela::setup
