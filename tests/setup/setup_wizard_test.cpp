/*
 * Drives SetupWizard the way a user would, by finding its child widgets by object name and
 * clicking them, while ScriptedAsker answers every confirm() call and records every question and
 * message. The fixture gives each test its own HOME, XDG_DATA_HOME and assembled distribution
 * folder, so the tests share no state. A test picks a language, presses Next twice and then checks
 * the installed files, the copied language ini and the menu entry's Exec and Path fields. Where
 * the tools exist, it also validates and launches that entry. Parameterised suites repeat the
 * install and exit flows for all four languages and both exit answers.
 */
#include "core/desktop_entry.h"
#include "core/install_steps.h"
#include "setup_test_support.h"
#include "setup_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

#include <functional>
#include <memory>

namespace corvela::setup {
namespace {

using namespace Qt::StringLiterals;
using testing::assembleDistribution;
using testing::desktopEntryFields;
using testing::desktopFileComplaints;
using testing::filesBelow;
using testing::hasProgram;
using testing::launchDesktopEntry;
using testing::readAll;
using testing::ScopedEnvironment;
using testing::writeFile;
using testing::writeStubCorvela;

// Answers the wizard's questions from a rule and records everything it asks and says.
class ScriptedAsker final : public SetupAsker {
public:
    // Stores the captions as "yes|no" so one string comparison checks both buttons, and delegates
    // the answer to the replaceable rule.
    bool confirm(QWidget* /*parent*/, const QString& question, const YesNoCaptions& buttons) override {
        questions.append(question);
        buttonCaptions.append(buttons.yes + u'|' + buttons.no);
        return answer(question);
    }
    void inform(QWidget* /*parent*/, const QString& message) override {
        messages.append(message);
    }

    // Answers yes by default, so a test that sets no rule installs and creates the menu entry.
    std::function<bool(const QString&)> answer = [](const QString&) { return true; };
    QStringList questions;
    QStringList buttonCaptions; // "yes|no" of each question
    QStringList messages;
};

// The trailing space is part of the text the wizard shows.
const QString kEnglishSuccess = u"Program installation succeded! "_s;
const QString kEnglishLinkQuestion = u"Create automatically a link item in the START MENU ?"_s;

// A fresh home, XDG data folder and distribution folder (assembled by the build's own script,
// with a stand-in corvela) for every test.
class SetupWizardTest : public ::testing::Test {
protected:
    // Fixture members are destroyed in reverse order. wizard_ goes first, before the asker_ it
    // holds, and temp_ goes last, after the environment has been restored.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        home_ = temp_.filePath(u"home"_s);
        dataHome_ = temp_.filePath(u"data-home"_s);
        dist_ = temp_.filePath(u"dist"_s);
        ASSERT_TRUE(QDir().mkpath(home_));
        environment_.set("HOME", home_);
        // The data folder is not created here. This lets tests see whether the wizard created it.
        environment_.set("XDG_DATA_HOME", dataHome_);

        ASSERT_TRUE(QDir().mkpath(temp_.filePath(u"build"_s)));
        const QString stub = temp_.filePath(u"build/corvela"_s);
        // The stub is written outside dist_ and passed to the assembly script as the main program.
        ASSERT_TRUE(writeStubCorvela(stub));
        QString failure;
        ASSERT_TRUE(assembleDistribution(dist_, stub, &failure)) << failure.toStdString();
        // Files for the data folders the assembly leaves empty, and two the installer skips.
        ASSERT_TRUE(writeFile(dist_ + u"/Stages/StageBack.stg"_s, "10\r\n10\r\n640\r\n480\r\n"));
        ASSERT_TRUE(writeFile(dist_ + u"/Images/logo.png"_s, "\x89PNG"));
        ASSERT_TRUE(writeFile(dist_ + u"/.hidden"_s, "not copied"));
        ASSERT_TRUE(QDir().mkpath(dist_ + u"/Extra"_s));
        ASSERT_TRUE(writeFile(dist_ + u"/Extra/notes.txt"_s, "not copied"));
    }

    void startWizard(const QStringList& bases = {}) {
        // With no bases given, the home folder is the only volume offered.
        wizard_ = std::make_unique<SetupWizard>(dist_, bases.isEmpty() ? QStringList{home_} : bases,
                                                asker_);
        wizard_->show();
    }

    template <typename Control>
    Control* control(const char* name) const {
        auto* found = wizard_->findChild<Control*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT lets this return nullptr after recording the failure. click()
        // then stops on its own ASSERT_NE.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    bool shown(const char* name) const { return control<QWidget>(name)->isVisible(); }

    void click(const char* name) {
        auto* button = control<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << name << " is hidden";
        ASSERT_TRUE(button->isEnabled()) << name << " is disabled";
        // Clicks 8 pixels from the left edge and halfway down, a point inside the widget for both
        // push buttons and radio buttons.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    void typeFolder(const QString& text) {
        auto* edit = control<QLineEdit>("Edit1");
        edit->clear();
        // keyClicks sends real key events, so the field gets the same signals as typing.
        QTest::keyClicks(edit, text);
    }

    QString folderText() const { return control<QLineEdit>("Edit1")->text(); }
    QString defaultFolder() const { return home_ + u"/Harvex/Corvela"_s; }
    QString entryPath() const { return dataHome_ + u"/applications/corvela.desktop"_s; }

    // What an install must produce: the visible files of the distribution folder, the files
    // of its three data folders and corvela.ini.
    QStringList expectedInstall() const {
        // entryList without QDir::Hidden skips dot files. Only top-level files and the three named
        // data folders are counted, so Extra is never expected.
        QStringList files = QDir(dist_).entryList(QDir::Files, QDir::Name);
        for (const QString& subfolder : {u"Fixtures"_s, u"Images"_s, u"Stages"_s}) {
            for (const QString& file : QDir(dist_ + u'/' + subfolder).entryList(QDir::Files)) {
                files.append(subfolder + u'/' + file);
            }
        }
        files.append(u"corvela.ini"_s);
        files.sort();
        return files;
    }

    QTemporaryDir temp_;
    ScopedEnvironment environment_;
    QString home_;
    QString dataHome_;
    QString dist_;
    ScriptedAsker asker_;
    // A second startWizard() destroys the previous wizard when it replaces this pointer.
    std::unique_ptr<SetupWizard> wizard_;
};

struct LanguageCase {
    const char* button;
    const char* templateFile;
    QString title;
    QString next;
    QString directoryGroup;
    QString confirmationFirst;
    QString confirmationSecond;
    QString linkQuestion;
    QString success;
};

// gtest prints the parameter by its template file name instead of raw bytes.
void PrintTo(const LanguageCase& language, std::ostream* out) {
    *out << language.templateFile;
}

class LanguageInstall : public SetupWizardTest,
                        public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageInstall, InstallsFromAReadOnlyMediumInTheChosenLanguage) {
    const LanguageCase& language = GetParam();
    // As on a read-only medium.
    for (const QString& file : filesBelow(dist_)) {
        // Only the two programs keep an execute bit, so the install must restore write permission
        // itself.
        const bool program = file == u"corvela" || file == u"corvela-setup";
        ASSERT_TRUE(QFile::setPermissions(
            dist_ + u'/' + file,
            program ? QFileDevice::ReadOwner | QFileDevice::ExeOwner : QFileDevice::ReadOwner));
    }
    startWizard();
    EXPECT_TRUE(shown("LanguageFrame"));
    EXPECT_FALSE(shown("Button2"));
    EXPECT_FALSE(shown("Button3"));

    click(language.button);
    const auto* title = control<QLabel>("TitleLabel");
    EXPECT_EQ(title->text(), language.title);
    // Equal left and right margins within a pixel. For example, a 500 wide window and a 200 wide
    // label at x 150 give 300 + 200 - 500 = 0.
    EXPECT_LE(std::abs(2 * title->x() + title->width() - wizard_->width()), 1) << "not centred";
    EXPECT_EQ(control<QAbstractButton>("Button2")->text(), language.next);

    click("Button2");
    EXPECT_FALSE(shown("LanguageFrame"));
    EXPECT_TRUE(shown("DirectoryGroup"));
    EXPECT_EQ(control<QGroupBox>("DirectoryGroup")->title(), language.directoryGroup);
    // The default folder is offered with a trailing slash, which the confirmation question
    // repeats.
    EXPECT_EQ(folderText(), defaultFolder() + u'/');

    click("Button2");
    // The folder confirmation comes first and then the menu entry question. No exit question is
    // asked in between.
    EXPECT_EQ(asker_.questions,
              (QStringList{language.confirmationFirst + defaultFolder() + u'/'
                               + language.confirmationSecond,
                           language.linkQuestion}));
    EXPECT_EQ(asker_.messages, QStringList{language.success});
    EXPECT_FALSE(wizard_->isVisible()) << "the tool ends after a successful install";

    EXPECT_EQ(filesBelow(defaultFolder()), expectedInstall());
    // corvela.ini must be a byte-for-byte copy of the chosen language's template from the source
    // data folder.
    EXPECT_EQ(readAll(defaultFolder() + u"/corvela.ini"_s),
              readAll(u"" CORVELA_SOURCE_DIR "/data/"_s + QString::fromLatin1(language.templateFile)));
    for (const QString& file : expectedInstall()) {
        EXPECT_TRUE(QFileInfo(defaultFolder() + u'/' + file).permission(QFileDevice::WriteOwner))
            << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo(defaultFolder() + u"/corvela"_s).isExecutable());

    const auto fields = desktopEntryFields(entryPath());
    // An ordinary folder needs no escaping, so Exec is just the quoted program path.
    EXPECT_EQ(fields.value(u"Exec"_s), u'"' + defaultFolder() + u"/corvela\""_s);
    EXPECT_EQ(fields.value(u"Path"_s), defaultFolder());
    EXPECT_EQ(fields.value(u"Comment"_s), u"Corvela + Pellux Control"_s);
    if (hasProgram(u"desktop-file-validate"_s)) {
        EXPECT_EQ(desktopFileComplaints(entryPath()), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageInstall,
    ::testing::Values(
        LanguageCase{"RadioButton1", "corvela.de", u"Installations-Programm für Corvela/ Pellux"_s,
                     u"Weiter..."_s, u"Installations-Verzeichnis"_s, u"Ziel-Verzeichnis "_s,
                     u" erstellen und Programm hier installieren?"_s,
                     u"Eintrag im Start-Menü automatisch erstellen ?"_s,
                     u"Installation erfolgreich beendet! "_s},
        LanguageCase{"RadioButton2", "corvela.uk", u"Setup Tool for Corvela/ Pellux"_s,
                     u"Next..."_s, u"Installation directory"_s, u"Create destination directory "_s,
                     u" and install all program files ?"_s, kEnglishLinkQuestion,
                     kEnglishSuccess},
        LanguageCase{"RadioButton3", "corvela.fr",
                     u"Programme d'installation pour Corvela/ Pellux"_s, u"Continuer..."_s,
                     u"Répertoire pour l'installation"_s, u"Crier répertoire "_s,
                     u" pour l'installation du logiciel ?"_s,
                     u"Crier une association dans le menu START ?"_s,
                     u"Installation du programme est terminé avec succès! "_s},
        LanguageCase{"RadioButton4", "corvela.es",
                     u"Herramienta de Configuración para Corvela/ Pellux"_s, u"Siguiente..."_s,
                     u"Directorio de instalación"_s, u"¿Crear de directorio "_s,
                     u" de destino y instalar todos los archivos de programa?"_s,
                     u"¿Crear un icono de acceso en el MENÚ DE INICIO automáticamente?"_s,
                     u"¡Instalación del programa correcta! "_s}),
    [](const auto& testInfo) { return std::string(testInfo.param.templateFile + 8); });

struct ExitCase {
    const char* languageButton;  // nullptr: before any choice
    QString question;
    QString buttons;  // "yes|no"
};

// languages.at throws for a button not in the map.
std::string exitCaseName(const ExitCase& exitCase) {
    if (!exitCase.languageButton) return "BeforeAnyLanguage";
    static const std::map<std::string, std::string> languages{
        {"RadioButton1", "German"}, {"RadioButton2", "English"}, {"RadioButton3", "French"}, {"RadioButton4", "Spanish"}};
    return languages.at(exitCase.languageButton);
}

void PrintTo(const ExitCase& exitCase, std::ostream* out) {
    PrintTo(exitCase.question, out);
}

// The & marks each button's keyboard mnemonic.
const auto kExitCases = ::testing::Values(
    ExitCase{nullptr, u"Quit Setup Programme?"_s, u"&Yes|&No"_s},
    ExitCase{"RadioButton1", u"Setup-Programm beenden ?"_s, u"&Ja|&Nein"_s},
    ExitCase{"RadioButton2", u"Quit Setup Programme?"_s, u"&Yes|&No"_s},
    ExitCase{"RadioButton3", u"Quitter le programme Setup ?"_s, u"&Oui|&Non"_s},
    ExitCase{"RadioButton4", u"¿Salir del Programa de Configuración?"_s, u"&Sí|&No"_s});

class ExitQuestion : public SetupWizardTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitQuestion, EndsTheToolUnlessTheAnswerIsNo) {
    startWizard();
    if (GetParam().languageButton) click(GetParam().languageButton);

    // A No answer must leave the wizard open; only a later Yes closes it.
    asker_.answer = [](const QString&) { return false; };
    click("Button1");
    EXPECT_EQ(asker_.questions, QStringList{GetParam().question});
    EXPECT_EQ(asker_.buttonCaptions, QStringList{GetParam().buttons});
    EXPECT_TRUE(wizard_->isVisible());

    asker_.answer = [](const QString&) { return true; };
    click("Button1");
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_TRUE(QDir(home_).isEmpty()) << "nothing is installed";
}

INSTANTIATE_TEST_SUITE_P(Languages, ExitQuestion, kExitCases,
    [](const auto& testInfo) { return exitCaseName(testInfo.param); });

// The question box the program shows: its buttons speak the language of its question.
class QuestionBox : public SetupWizardTest, public ::testing::WithParamInterface<ExitCase> {};

// Uses the real MessageBoxAsker instead of ScriptedAsker, so a real QMessageBox is opened and
// inspected.
TEST_P(QuestionBox, ButtonsSpeakTheChosenLanguage) {
    MessageBoxAsker boxes;
    SetupWizard wizard(dist_, {home_}, boxes);
    wizard.show();
    if (GetParam().languageButton) {
        auto* button = wizard.findChild<QAbstractButton*>(QString::fromLatin1(GetParam().languageButton));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    QString shownQuestion;
    QStringList shownButtons;
    // The click below blocks in the modal box's event loop. This zero-time timer runs inside that
    // loop, while the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shownQuestion = box->text();
        for (auto* button : box->buttons()) shownButtons << button->text();
        // Answering No must leave the wizard open, as the last check requires.
        box->button(QMessageBox::No)->click();
    });
    // A box still open a second later is closed, so a wrong box fails the test instead of hanging it.
    QTimer::singleShot(1000, [] {
        if (auto* box = QApplication::activeModalWidget()) box->close();
    });
    auto* exit = wizard.findChild<QAbstractButton*>(u"Button1"_s);
    QTest::mouseClick(exit, Qt::LeftButton, {}, QPoint(8, exit->height() / 2));
    EXPECT_EQ(shownQuestion, GetParam().question);
    // Sorted so the check ignores the order in which the box lays out its buttons.
    shownButtons.sort();
    QStringList expected = GetParam().buttons.split(u'|');
    expected.sort();
    EXPECT_EQ(shownButtons, expected);
    EXPECT_TRUE(wizard.isVisible()) << "answered No";
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestionBox, kExitCases,
    [](const auto& testInfo) { return exitCaseName(testInfo.param); });

TEST_F(SetupWizardTest, DriveBoxReplacesTheFolderWithTheVolumesFolder) {
    const QString stick = temp_.filePath(u"media/STICK"_s);
    // The stick folder is never created; only its path is offered as a second volume.
    startWizard({home_, stick});
    click("RadioButton2");
    click("Button2");
    EXPECT_EQ(folderText(), home_ + u"/Harvex/Corvela/"_s);

    typeFolder(u"/somewhere/typed/"_s);
    auto* driveBox = control<QComboBox>("DriveComboBox1");
    QTest::keyClick(driveBox, Qt::Key_Down);
    // Choosing a volume discards the typed text and puts the default subfolder under that volume.
    EXPECT_EQ(folderText(), stick + u"/Harvex/Corvela/"_s);
    QTest::keyClick(driveBox, Qt::Key_Up);
    EXPECT_EQ(folderText(), home_ + u"/Harvex/Corvela/"_s);
}

TEST_F(SetupWizardTest, SecondInstallIntoTheSameFolderIsRefused) {
    startWizard();
    click("RadioButton2");
    click("Button2");
    click("Button2");
    ASSERT_EQ(asker_.messages, QStringList{kEnglishSuccess});
    // Marks the installed ini so the test can prove the second run left it untouched.
    ASSERT_TRUE(writeFile(defaultFolder() + u"/corvela.ini"_s, "the user's own settings"));

    // Clears the recorded questions and messages and restores the yes-to-all rule.
    asker_ = {};
    startWizard();
    click("RadioButton2");
    click("Button2");
    click("Button2");
    EXPECT_EQ(asker_.messages, QStringList{defaultFolder() + u"/ allready exist's"_s});
    EXPECT_EQ(readAll(defaultFolder() + u"/corvela.ini"_s), QByteArray("the user's own settings"));
    EXPECT_TRUE(wizard_->isVisible());
    EXPECT_TRUE(shown("DirectoryGroup"));
    // Step 1 is the directory page, the same page the Back test leaves as step 0.
    EXPECT_EQ(wizard_->installStep(), 1);

    // The user can pick another folder and go on.
    typeFolder(home_ + u"/Corvela2/"_s);
    click("Button2");
    EXPECT_EQ(asker_.messages.last(), kEnglishSuccess);
    EXPECT_EQ(filesBelow(home_ + u"/Corvela2"_s), expectedInstall());
}

TEST_F(SetupWizardTest, DecliningTheMenuEntryStillEndsWithSuccess) {
    startWizard();
    // Only the menu entry question is declined. The folder confirmation is still accepted.
    asker_.answer = [](const QString& question) { return question != kEnglishLinkQuestion; };
    click("RadioButton2");
    click("Button2");
    click("Button2");
    EXPECT_EQ(asker_.messages, QStringList{kEnglishSuccess});
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    // Declining must not even create the data folder.
    EXPECT_FALSE(QFileInfo::exists(dataHome_));
    EXPECT_EQ(filesBelow(defaultFolder()), expectedInstall());
    EXPECT_FALSE(wizard_->isVisible());
}

TEST_F(SetupWizardTest, FolderWithShellAndEntrySpecialCharactersStartsFromTheMenuEntry) {
    // Quotes, $, backticks, %, backslash, an apostrophe, & and parentheses would each break an
    // unescaped Exec or Path.
    const QString folder = home_ + uR"(/Show "Night" $HOME `x` 100% back\slash 'q' & (x))"_s;
    startWizard();
    click("RadioButton2");
    click("Button2");
    typeFolder(folder + u'/');
    click("Button2");
    ASSERT_EQ(asker_.messages, QStringList{kEnglishSuccess});
    EXPECT_EQ(filesBelow(folder), expectedInstall());

    const auto fields = desktopEntryFields(entryPath());
    // Path escapes only at the string level, so the single backslash is doubled.
    EXPECT_EQ(fields.value(u"Path"_s),
              home_ + uR"(/Show "Night" $HOME `x` 100% back\\slash 'q' & (x))"_s);
    // The folder goes to /bin/sh as $0. Each reserved character carries string-level escaping on
    // top of Exec quoting, so a double quote in the folder appears as \\" and a backslash as \\\\.
    // A percent sign is doubled to %%.
    EXPECT_EQ(fields.value(u"Exec"_s),
              uR"(/bin/sh -c "exec \\"\\$0\\"" ")"_s + home_
                  + uR"(/Show \\"Night\\" \\$HOME \\`x\\` 100%% back\\\\slash 'q' & (x)/corvela")"_s);

    if (!hasProgram(u"desktop-file-validate"_s) || !hasProgram(u"gio"_s)) {
        GTEST_SKIP() << "needs desktop-file-validate and gio (scripts/install-deps installs them)";
    }
    EXPECT_EQ(desktopFileComplaints(entryPath()), QString());
    QString failure;
    const auto report = launchDesktopEntry(entryPath(), temp_.filePath(u"report"_s), &failure);
    ASSERT_TRUE(report) << failure.toStdString();
    // The stub's pwd -P resolves symlinks, so the expected value is the canonical path.
    EXPECT_EQ(report->workingDirectory, QFileInfo(folder).canonicalFilePath());
    // $0 keeps the path exactly as the entry passed it.
    EXPECT_EQ(report->programPath, folder + u"/corvela"_s);
}

// Installed from a package: the data come from <prefix>/share/corvela, and the menu entry starts
// the packaged program in the new folder, which gets no copy of it.
TEST_F(SetupWizardTest, FromAPackageTheDataAreCopiedAndTheEntryStartsThePackagedProgram) {
    const QString prefix = temp_.filePath(u"usr"_s);
    const QString packageData = prefix + u"/share/corvela"_s;
    // Builds a share/corvela tree holding the distribution's files without the two programs.
    for (const QString& file : filesBelow(dist_)) {
        if (file == u"corvela" || file == u"corvela-setup") continue;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(packageData + u'/' + file).path()));
        ASSERT_TRUE(QFile::copy(dist_ + u'/' + file, packageData + u'/' + file)) << file.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(prefix + u"/bin"_s));
    ASSERT_TRUE(writeStubCorvela(prefix + u"/bin/corvela"_s));

    // Given the package's bin folder, installSource points at the sibling share/corvela and at the
    // installed program. Given a distribution folder, it returns that folder and no program.
    const InstallSource source = installSource(prefix + u"/bin"_s);
    EXPECT_EQ(source.folder, packageData);
    EXPECT_EQ(source.installedProgram, prefix + u"/bin/corvela"_s);
    EXPECT_EQ(installSource(dist_).folder, dist_) << "a distribution folder installs itself";
    EXPECT_EQ(installSource(dist_).installedProgram, QString());

    // The fourth argument makes the menu entry start the packaged program instead of a copy.
    wizard_ = std::make_unique<SetupWizard>(source.folder, QStringList{home_}, asker_,
                                            source.installedProgram);
    wizard_->show();
    click("RadioButton1");
    click("Button2");
    click("Button2");
    ASSERT_EQ(asker_.messages, QStringList{u"Installation erfolgreich beendet! "_s});

    QStringList expected = expectedInstall();
    // A package install copies no programs into the new folder.
    expected.removeAll(u"corvela"_s);
    expected.removeAll(u"corvela-setup"_s);
    EXPECT_EQ(filesBelow(defaultFolder()), expected);
    const auto fields = desktopEntryFields(entryPath());
    EXPECT_EQ(fields.value(u"Exec"_s), u'"' + prefix + u"/bin/corvela\""_s);
    EXPECT_EQ(fields.value(u"Path"_s), defaultFolder());

    if (!hasProgram(u"gio"_s)) GTEST_SKIP() << "needs gio (scripts/install-deps installs it)";
    QString failure;
    const auto report = launchDesktopEntry(entryPath(), temp_.filePath(u"report"_s), &failure);
    ASSERT_TRUE(report) << failure.toStdString();
    EXPECT_EQ(report->workingDirectory, QFileInfo(defaultFolder()).canonicalFilePath());
    EXPECT_EQ(report->programPath, prefix + u"/bin/corvela"_s);
}

TEST_F(SetupWizardTest, FolderWithControlCharactersIsRefusedBeforeAnythingHappens) {
    startWizard();
    click("RadioButton2");
    click("Button2");
    // Typing cannot produce a tab in the field; pasting can.
    control<QLineEdit>("Edit1")->setText(home_ + u"/Show\tNight/"_s);
    click("Button2");
    ASSERT_EQ(asker_.messages.size(), 1);
    EXPECT_TRUE(asker_.messages.first().contains(u"control characters"_s));
    EXPECT_TRUE(asker_.questions.isEmpty()) << "no confirmation for a refused name";
    // The refusal comes before the confirmation, so no folder is created.
    EXPECT_TRUE(QDir(home_).isEmpty());
    EXPECT_TRUE(shown("Button2"));
    EXPECT_EQ(wizard_->installStep(), 1);
}

TEST_F(SetupWizardTest, FailedCopyIsReportedAndTheUnfinishedFolderRemoved) {
    startWizard();
    // The file vanishes after the wizard listed the distribution folder.
    const QString vanished = dist_ + u"/60-corvela.rules"_s;
    const QByteArray rule = readAll(vanished);
    ASSERT_TRUE(QFile::remove(vanished));

    click("RadioButton2");
    click("Button2");
    click("Button2");
    ASSERT_EQ(asker_.messages.size(), 1);
    const QString& report = asker_.messages.first();
    EXPECT_TRUE(report.contains(vanished)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"No such file or directory"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"was removed"_s)) << report.toStdString();
    // The only question was the folder confirmation. The failed copy stops the flow before the
    // menu question.
    EXPECT_EQ(asker_.questions.size(), 1) << "no menu entry question after a failed copy";
    EXPECT_TRUE(QDir(home_).isEmpty()) << "the install folder and its new parents are gone";
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    EXPECT_TRUE(wizard_->isVisible());
    EXPECT_FALSE(shown("ProgressBar"));

    // Once the file is back, Next installs.
    ASSERT_TRUE(writeFile(vanished, rule));
    // Next retries from the same directory page, with no need to go Back.
    click("Button2");
    EXPECT_EQ(asker_.messages.last(), kEnglishSuccess);
    EXPECT_EQ(filesBelow(defaultFolder()), expectedInstall());
}

TEST_F(SetupWizardTest, FailedMenuEntryIsReportedInsteadOfSuccess) {
    ASSERT_TRUE(QDir().mkpath(dataHome_));
    // A plain file where the applications folder belongs makes the entry's folder impossible to
    // create. The test accepts either errno message for that case.
    ASSERT_TRUE(writeFile(dataHome_ + u"/applications"_s, "a file where the folder belongs"));
    startWizard();
    click("RadioButton2");
    click("Button2");
    click("Button2");
    ASSERT_EQ(asker_.messages.size(), 1);
    const QString& report = asker_.messages.first();
    EXPECT_NE(report, kEnglishSuccess);
    EXPECT_TRUE(report.contains(entryPath())) << report.toStdString();
    EXPECT_TRUE(report.contains(u"File exists"_s) || report.contains(u"Not a directory"_s))
        << report.toStdString();
    // The copy has already succeeded, so only the success message is replaced, and the wizard
    // still closes.
    EXPECT_EQ(filesBelow(defaultFolder()), expectedInstall()) << "the program itself is installed";
    EXPECT_FALSE(wizard_->isVisible());
}

TEST_F(SetupWizardTest, BackAfterAFailedFolderCreationNeverInstalls) {
    // A file named blocker makes every folder path below it impossible to create.
    ASSERT_TRUE(writeFile(home_ + u"/blocker"_s, "x"));
    const QString blocked = home_ + u"/blocker/Corvela/"_s;
    startWizard();
    click("RadioButton2");
    click("Button2");
    typeFolder(blocked);
    click("Button2");
    EXPECT_EQ(asker_.messages, QStringList{u"Cannot create "_s + blocked});
    EXPECT_EQ(asker_.questions.size(), 1);
    EXPECT_TRUE(shown("DirectoryGroup"));

    // Back must return to the language page without starting an install, and without asking or
    // showing anything new.
    click("Button3");
    EXPECT_EQ(asker_.questions.size(), 1) << "Back asked for an install";
    EXPECT_EQ(asker_.messages.size(), 1);
    EXPECT_TRUE(shown("LanguageFrame"));
    EXPECT_FALSE(shown("DirectoryGroup"));
    EXPECT_EQ(wizard_->installStep(), 0);
    // Only the blocker remains, so the failed attempt created nothing.
    EXPECT_EQ(QDir(home_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{u"blocker"_s});

    click("Button2");
    typeFolder(home_ + u"/Harvex/Corvela/"_s);
    click("Button2");
    EXPECT_EQ(asker_.messages.last(), kEnglishSuccess);
}

class ExitDuringCopy : public SetupWizardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExitDuringCopy, AsksAndOnYesRemovesTheUnfinishedFolder) {
    const bool quit = GetParam();
    const QString quitQuestion = u"Quit Setup Programme?"_s;
    startWizard();
    // Only the quit question follows the parameter; every other question is answered yes.
    asker_.answer = [&](const QString& question) { return question != quitQuestion || quit; };
    bool exitClicked = false;
    // Fires as the progress bar first reaches 1, in the middle of the copy. exitClicked makes Exit
    // be clicked only once, even though the bar keeps changing.
    QObject::connect(control<QProgressBar>("ProgressBar"), &QProgressBar::valueChanged,
                     [&](int value) {
                         if (value != 1 || exitClicked) return;
                         exitClicked = true;
                         // Next and Back are hidden while copying, so Exit is the only way out.
                         EXPECT_FALSE(shown("Button2"));
                         EXPECT_FALSE(shown("Button3"));
                         click("Button1");
                     });
    click("RadioButton2");
    click("Button2");
    click("Button2");
    ASSERT_TRUE(exitClicked);
    // Question 0 is the folder confirmation, and question 1 must be the quit question asked during
    // the copy.
    ASSERT_GE(asker_.questions.size(), 2);
    EXPECT_EQ(asker_.questions.at(1), quitQuestion);

    if (quit) {
        ASSERT_EQ(asker_.messages.size(), 1);
        EXPECT_TRUE(asker_.messages.first().contains(u"stopped"_s));
        EXPECT_TRUE(asker_.messages.first().contains(defaultFolder() + u" was removed"_s))
            << asker_.messages.first().toStdString();
        EXPECT_TRUE(QDir(home_).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(entryPath()));
        EXPECT_FALSE(wizard_->isVisible());
    } else {
        // Declining the quit lets the copy go on to a full install with its menu entry.
        EXPECT_EQ(asker_.messages, QStringList{kEnglishSuccess});
        EXPECT_EQ(filesBelow(defaultFolder()), expectedInstall());
        EXPECT_TRUE(QFileInfo::exists(entryPath()));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitDuringCopy, ::testing::Values(true, false),
                         [](const auto& testInfo) { return testInfo.param ? "Yes" : "No"; });

}  // namespace
}  // namespace corvela::setup
