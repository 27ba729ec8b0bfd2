/*
 * Checks the install core's pure helpers and its file steps. The folder text tests fix which typed
 * folders are refused and how an accepted one is resolved against the home folder. The base tests
 * fix which mounted volumes are offered and how the install folder is built on each. The file
 * tests run in a temporary folder and check byte-exact copies with their permissions, the failure
 * texts of copies and install steps, and the removal of folders an unfinished install created
 * without losing content that was there before.
 */
#include "test_name.h"
#include "core/install_folder.h"
#include "core/install_steps.h"
#include "setup_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvela::setup {
namespace {

using namespace Qt::StringLiterals;
using testing::readAll;
using testing::writeFile;

struct FolderTextCase {
    QString text;
    bool accepted;
};

void PrintTo(const FolderTextCase& testCase, std::ostream* out) {
    // Printed through visibleFolderText so that tabs, line breaks and other control characters
    // show readably in failure output.
    PrintTo(visibleFolderText(testCase.text), out);
}

class FolderText : public ::testing::TestWithParam<FolderTextCase> {};

TEST_P(FolderText, RefusesControlCharactersAndRelativePaths) {
    const FolderTextCase& testCase = GetParam();
    const auto problem = installFolderProblem(testCase.text);
    // A case counts as accepted exactly when installFolderProblem returns no text; the problem
    // text is printed to explain an unexpected refusal.
    EXPECT_EQ(!problem.has_value(), testCase.accepted) << problem.value_or(QString()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FolderText,
    ::testing::Values(FolderTextCase{u"/home/ana/Harvex/Corvela/"_s, true},
                      FolderTextCase{u"~/Harvex/Corvela/"_s, true},
                      FolderTextCase{uR"(/opt/"x" $y `z` 100% a=b \ 'q')"_s, true},
                      FolderTextCase{u"/opt/Bühne"_s, true},
                      FolderTextCase{u"/opt/tab\there"_s, false},
                      FolderTextCase{u"/opt/line\nbreak"_s, false},
                      FolderTextCase{u"/opt/return\r"_s, false},
                      FolderTextCase{QStringLiteral("/opt/bell\x07"), false},
                      FolderTextCase{QStringLiteral("/opt/delete\x7f"), false},
                      FolderTextCase{u"/opt/c1\u0085control"_s, false},
                      FolderTextCase{u"Harvex/Corvela"_s, false},
                      FolderTextCase{u"   "_s, false}),
    [](const auto& testInfo) { return (testInfo.param.accepted ? "Accepted" : "Refused") + std::to_string(testInfo.index) + "_" + corvela::testing::readableTestName(testInfo.param.text.toStdString()); });

TEST(FolderText, ControlCharacterMessageShowsTheFolderReadably) {
    const auto problem = installFolderProblem(u"/opt/a\tb"_s);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(u"control characters"_s));
    // The tab appears in the message as \x09, so the user can see which character was meant.
    EXPECT_TRUE(problem->contains(u"/opt/a\\x09b"_s)) << problem->toStdString();
}

TEST(FolderText, ResolvesHomeAndCleansThePath) {
    // A leading tilde becomes the home folder and the trailing slash is dropped.
    EXPECT_EQ(resolveInstallFolder(u"~/Harvex/Corvela/"_s, u"/home/ana"_s),
              u"/home/ana/Harvex/Corvela"_s);
    EXPECT_EQ(resolveInstallFolder(u"~"_s, u"/home/ana"_s), u"/home/ana"_s);
    // Surrounding spaces are trimmed, doubled slashes collapsed and "." parts removed.
    EXPECT_EQ(resolveInstallFolder(u" /media//stick/./Corvela/ "_s, u"/home/ana"_s),
              u"/media/stick/Corvela"_s);
    // A tilde anywhere but at the start stays literal.
    EXPECT_EQ(resolveInstallFolder(u"/opt/~/x"_s, u"/home/ana"_s), u"/opt/~/x"_s);
}

TEST(InstallBases, OfferHomeThenWritableRealVolumes) {
    const auto volume = [](const char* root, const char* type, bool writable) {
        return VolumeInfo{.rootPath = QString::fromLatin1(root),
                          .fileSystemType = type,
                          .ready = true,
                          .readOnly = false,
                          .writableByUser = writable};
    };
    VolumeInfo notReady = volume("/media/ana/CARD", "vfat", true);
    notReady.ready = false;
    VolumeInfo readOnly = volume("/media/ana/DVD", "iso9660", true);
    readOnly.readOnly = true;

    // Volumes are listed in mount order; the expected result keeps that order after home.
    const QList<VolumeInfo> volumes{
        volume("/", "ext4", false),                 // not the user's to write
        volume("/media/ana/STICK", "vfat", true),   // offered
        volume("/media/ana/STICK/", "vfat", true),  // the same volume again
        volume("/home/ana", "ext4", true),          // already offered as home
        volume("/tmp", "tmpfs", true),              // memory only
        volume("/run/user/1000", "tmpfs", true),
        volume("/boot/efi", "vfat", true),
        volume("/data", "xfs", true),               // offered
        notReady,
        readOnly,
    };
    // Home comes first, with its trailing slash dropped, followed by the volumes that pass the
    // filter.
    EXPECT_EQ(installBases(u"/home/ana/"_s, volumes),
              (QStringList{u"/home/ana"_s, u"/media/ana/STICK"_s, u"/data"_s}));
}

TEST(InstallBases, FolderOnAVolumeHasOneSeparator) {
    // On the root volume the result is "/Harvex/Corvela/" and not a path starting with "//".
    EXPECT_EQ(installFolderOn(u"/"_s), u"/Harvex/Corvela/"_s);
    EXPECT_EQ(installFolderOn(u"/media/ana/STICK"_s), u"/media/ana/STICK/Harvex/Corvela/"_s);
}

class InstallFileCopy : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString path(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

TEST_F(InstallFileCopy, CopiesBytesAndMakesTheCopyUserWritable) {
    QByteArray content;
    // The bytes run with a period of 251, which does not divide common buffer sizes, so a block
    // copied to the wrong place or dropped would change the content.
    for (int index = 0; index < 200000; ++index) content.append(static_cast<char>(index % 251));
    ASSERT_TRUE(writeFile(path(u"corvela"_s), content));
    // CRLF line ends and a byte above 127 would be changed by any text-mode or encoding
    // conversion, so the copy must keep bytes as they are.
    ASSERT_TRUE(writeFile(path(u"corvela.de"_s), "1000\r\n\xe4\r\n"));
    // As read from a read-only medium.
    ASSERT_TRUE(QFile::setPermissions(path(u"corvela"_s), QFileDevice::ReadOwner
                                                              | QFileDevice::ExeOwner
                                                              | QFileDevice::ReadOther
                                                              | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path(u"corvela.de"_s), QFileDevice::ReadOwner));
    // The destination already exists with longer content, so the copy must replace it entirely
    // rather than write over its start.
    ASSERT_TRUE(writeFile(path(u"old.ini"_s), "something longer than the template"));

    ASSERT_EQ(copyInstallFile(path(u"corvela"_s), path(u"corvela.copy"_s)), std::nullopt);
    ASSERT_EQ(copyInstallFile(path(u"corvela.de"_s), path(u"old.ini"_s)), std::nullopt);

    EXPECT_EQ(readAll(path(u"corvela.copy"_s)), content);
    EXPECT_EQ(readAll(path(u"old.ini"_s)), QByteArray("1000\r\n\xe4\r\n"));
    const auto program = QFile::permissions(path(u"corvela.copy"_s));
    const auto settings = QFile::permissions(path(u"old.ini"_s));
    // The program keeps its execute bits and gains write permission for its owner, although the
    // source had none.
    for (const auto permission : {QFileDevice::ReadOwner, QFileDevice::WriteOwner,
                                  QFileDevice::ExeOwner, QFileDevice::ExeOther}) {
        EXPECT_TRUE(program.testFlag(permission)) << int(permission);
    }
    EXPECT_TRUE(settings.testFlag(QFileDevice::WriteOwner));
    // The settings copy is expected to be readable by others and writable by its owner although
    // its source was readable only by its owner, and it must not become executable.
    EXPECT_TRUE(settings.testFlag(QFileDevice::ReadOther));
    EXPECT_FALSE(settings.testFlag(QFileDevice::ExeOwner));
}

TEST_F(InstallFileCopy, ReportsWhyACopyFailed) {
    ASSERT_TRUE(writeFile(path(u"present"_s), "x"));
    ASSERT_TRUE(QDir().mkdir(path(u"a folder"_s)));
    // Each reason is the system's error text for the failing call.
    const struct {
        QString source;
        QString destination;
        QString reason;
    } cases[] = {
        {path(u"missing"_s), path(u"copy"_s), u"No such file or directory"_s},
        {path(u"present"_s), path(u"no folder/copy"_s), u"No such file or directory"_s},
        {path(u"present"_s), path(u"a folder"_s), u"Is a directory"_s},
    };
    for (const auto& testCase : cases) {
        const auto reason = copyInstallFile(testCase.source, testCase.destination);
        ASSERT_TRUE(reason) << testCase.destination.toStdString();
        EXPECT_TRUE(reason->contains(testCase.reason)) << reason->toStdString();
    }
}

TEST_F(InstallFileCopy, FailedStepNamesTheFilesAndTheReason) {
    // The step's fields are its kind, its source and its destination.
    const InstallStep copy{InstallStep::Kind::CopyFile, path(u"gone.bmp"_s),
                           path(u"target.bmp"_s)};
    const auto copyFailure = runInstallStep(copy);
    ASSERT_TRUE(copyFailure);
    EXPECT_TRUE(copyFailure->contains(path(u"gone.bmp"_s)));
    EXPECT_TRUE(copyFailure->contains(path(u"target.bmp"_s)));
    EXPECT_TRUE(copyFailure->contains(u"No such file or directory"_s));

    ASSERT_TRUE(writeFile(path(u"Fixtures"_s), "a file where the folder belongs"));
    // A MakeFolder step has no source; a plain file already stands at its path.
    const auto folderFailure =
        runInstallStep({InstallStep::Kind::MakeFolder, {}, path(u"Fixtures"_s)});
    ASSERT_TRUE(folderFailure);
    EXPECT_TRUE(folderFailure->startsWith(u"Cannot create "_s + path(u"Fixtures"_s)))
        << folderFailure->toStdString();
}

TEST_F(InstallFileCopy, RemovingAnUnfinishedInstallKeepsWhatWasThereBefore) {
    ASSERT_TRUE(QDir().mkdir(path(u"home"_s)));
    const QString target = path(u"home/Harvex/Corvela"_s);
    // Only parents that did not exist yet are recorded: "home" already existed, so the list holds
    // just "home/Harvex".
    const FolderCreation creation = createFolderWithParents(target);
    ASSERT_TRUE(creation.folder) << creation.failureReason.toStdString();
    EXPECT_EQ(creation.folder->createdParents, QStringList{path(u"home/Harvex"_s)});
    // Content added after creation is removed with the folder, as an unfinished install leaves it.
    ASSERT_TRUE(QDir().mkpath(target + u"/Fixtures"_s));
    ASSERT_TRUE(writeFile(target + u"/Fixtures/PAR.bmp"_s, "BM"));

    EXPECT_EQ(removeCreatedFolder(*creation.folder), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path(u"home/Harvex"_s)));
    // The pre-existing parent survives the removal.
    EXPECT_TRUE(QFileInfo(path(u"home"_s)).isDir());
}

TEST_F(InstallFileCopy, RemovalLeavesAParentThatGainedOtherContent) {
    const QString target = path(u"Harvex/Corvela"_s);
    const FolderCreation creation = createFolderWithParents(target);
    ASSERT_TRUE(creation.folder);
    // The created parent gains a file the install did not write.
    ASSERT_TRUE(writeFile(path(u"Harvex/notes.txt"_s), "mine"));

    EXPECT_EQ(removeCreatedFolder(*creation.folder), std::nullopt);
    // The install folder itself is gone, but the parent with the foreign file is kept along with
    // that file.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(readAll(path(u"Harvex/notes.txt"_s)), QByteArray("mine"));
}

TEST_F(InstallFileCopy, FailedFolderCreationGivesTheReasonAndLeavesNothing) {
    // A 300-character component is longer than the usual 255-byte name limit, so creating it fails
    // with "File name too long".
    const QString overlongName(300, u'x');
    const FolderCreation tooLong =
        createFolderWithParents(path(u"new/"_s + overlongName + u"/Corvela"_s));
    EXPECT_FALSE(tooLong.folder);
    EXPECT_TRUE(tooLong.failureReason.contains(u"File name too long"_s))
        << tooLong.failureReason.toStdString();
    // "new" is created before the overlong component fails, and is expected to be removed again.
    EXPECT_FALSE(QFileInfo::exists(path(u"new"_s)));

    ASSERT_TRUE(writeFile(path(u"blocker"_s), "x"));
    // A plain file where a parent folder should be makes creation fail with "Not a directory".
    const FolderCreation blocked = createFolderWithParents(path(u"blocker/Corvela"_s));
    EXPECT_FALSE(blocked.folder);
    EXPECT_TRUE(blocked.failureReason.contains(u"Not a directory"_s))
        << blocked.failureReason.toStdString();
    // The blocking file is left in place as it was.
    EXPECT_TRUE(QFileInfo(path(u"blocker"_s)).isFile());
}

}  // namespace
}  // namespace corvela::setup
