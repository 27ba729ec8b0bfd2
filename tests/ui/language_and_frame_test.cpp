#include "program_fixture.h"
#include "url_recorder.h"

#include "app/menu_layout.h"
#include "files/text_file.h"
#include "console/libraries_window.h"
#include "console/pan_tilt16_window.h"
#include "console/universe_view.h"
#include "scenes/membership_list.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_table_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QTableWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace corvela::testing {
namespace {

using LanguageTest = ProgramTest;
using FrameCommandTest = ProgramTest;

QString expectedText(Language language, TextTarget target)
{
    const auto* assignment = findAssignment(language, target);
    return assignment ? QString::fromStdString(assignment->text) : QString();
}

QString menuText(MainFrame& frame, const std::string& key)
{
    if (auto* menu = frame.menuBar()->findChild<QMenu*>(QString::fromStdString(key)))
        return menu->title();
    auto* item = frame.menuItem(key);
    return item ? item->text() : QString("<missing>");
}

TEST_F(LanguageTest, EveryMenuItemExistsWithItsCaptionInEachLanguage)
{
    start();
    for (Language language : kAllLanguages) {
        frame().setLanguage(language);
        for (const MenuEntry* entry : frameMenuEntries()) {
            const QString caption = menuText(frame(), entry->key);
            const QString expected = expectedText(language, {TargetKind::ControlText, "DMXMDI", entry->key});
            if (!expected.isNull()) {
                EXPECT_EQ(caption, expected) << entry->key << " in language " << languageCode(language);
            } else if (language == Language::German || !entry->captionFromLanguageTable) {
                EXPECT_EQ(caption, QString::fromStdString(entry->germanCaption)) << entry->key;
            }
        }
    }
}

// What the operator reads after switching, written out here rather than taken from the table
// the program reads.
struct Switch {
    const char* name;
    Language from;
    Language to;
    const char* fileMenu;
    const char* firstStatusPanel;
    const char* invertButton;
    const char* consoleCaption;
    const char* quitQuestion;
    const char* passwordItem; // the Spanish table leaves it as the language before had it
    const char* yes;
    const char* sceneColumn; // a header of the sequence tables' grids
};

void PrintTo(const Switch& languageSwitch, std::ostream* out) { *out << languageSwitch.name; }

class LanguageSwitch : public ProgramTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(LanguageSwitch, TextsOfTheFrameConsoleAndSlotsFollow)
{
    start();
    const Switch& expected = GetParam();
    frame().setLanguage(expected.from);
    frame().setLanguage(expected.to);

    EXPECT_EQ(menuText(frame(), "menuFile"), expected.fileMenu);
    EXPECT_EQ(frame().statusPanel(1)->text(), expected.firstStatusPanel);
    EXPECT_EQ(invertButton()->text(), expected.invertButton);
    EXPECT_EQ(console().windowTitle(), expected.consoleCaption);
    EXPECT_EQ(frame().text(Slot::QuitQuestion), expected.quitQuestion);
    EXPECT_EQ(menuText(frame(), "menuNewPassword"), expected.passwordItem);
    EXPECT_EQ(program->sequenceWindows[2]->grid()->horizontalHeaderItem(1)->text(), expected.sceneColumn);
    if (expected.to == Language::Spanish) {
        EXPECT_EQ(frame().text(Slot::SwitchedOn), "");
    }
    if (expected.to == Language::French) {
        EXPECT_EQ(frame().text(Slot::SwitchedOn), " ");
        EXPECT_EQ(frame().text(Slot::NewPasswordTitle), "New password"); // French keeps the English text
    }

    // The prompt panel asks with the new language's buttons.
    QString yesCaption;
    auto* panel = frame().promptPanel();
    QObject::connect(panel, &PromptPanel::opened, panel, [&, panel] {
        yesCaption = panel->firstButton()->text();
        QTimer::singleShot(0, panel, [panel] { QTest::mouseClick(panel->secondButton(), Qt::LeftButton); });
    });
    frame().ask(PromptType::YesNoTitled, frame().text(Slot::ConfirmationTitle), "?");
    EXPECT_EQ(yesCaption, expected.yes);
    const Language to = expected.to;
    EXPECT_TRUE(frame().menuItem(to == Language::German    ? "menuGerman"
            : to == Language::English                      ? "menuEnglish"
            : to == Language::French                       ? "menuFrench"
                                                           : "menuSpanish")
                    ->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Switches, LanguageSwitch,
    ::testing::Values(
        Switch{"GermanToEnglish", Language::German, Language::English, "&File", "Current Scene: ", "&Invert Channel",
            "Velmora USB-DMX-Control", "Really quit the program?", "&New password", "&Yes", "Scene No.  "},
        Switch{"GermanToSpanish", Language::German, Language::Spanish, "&Archivo", "Escena Actual: ", "&Invertir Canal",
            "Velmora control USB-DMX", "¿Realmente desea salir del programa?", "&Neues Passwort", "&Si", "Nº de escena  "},
        Switch{"EnglishToSpanish", Language::English, Language::Spanish, "&Archivo", "Escena Actual: ", "&Invertir Canal",
            "Velmora control USB-DMX", "¿Realmente desea salir del programa?", "&New password", "&Si", "Nº de escena  "},
        Switch{"SpanishToFrench", Language::Spanish, Language::French, "&Fichier", "Scène actuelle: ", "&Inverser canal",
            "Velmora commande USB-DMX", "Voulez-vous vraiment quitter le programme ?", "&New password", "&Qui", "N° de scène  "}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LanguageTest, LanguageCodeOutsideTheTableFallsBackToGerman)
{
    auto lines = readTextLines(folder / "corvela.ini");
    lines[60] = "7";
    writeTextLines(folder / "corvela.ini", lines);
    start();
    EXPECT_EQ(frame().language(), Language::German);
    EXPECT_EQ(menuText(frame(), "menuFile"), "&Datei");
    EXPECT_EQ(frame().text(Slot::No), "&Nein");
}

TEST_F(FrameCommandTest, CtrlDigitSetsTheFunctionKeyLevelFromAnyWindow)
{
    start();
    auto* fader = control<QSlider>("Fader2");
    fader->setFocus();
    QTest::keyClick(fader, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(frame().functionKeyLevel(), 7);
    EXPECT_EQ(frame().statusPanel(10)->text(), "E7");
    QTest::keyClick(fader, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(frame().statusPanel(10)->text(), "E3");

    // While a question is open the frame ignores keys.
    auto* panel = frame().promptPanel();
    QObject::connect(panel, &PromptPanel::opened, panel, [panel] {
        QTimer::singleShot(0, panel, [panel] {
            QTest::keyClick(panel->inputLine(), Qt::Key_5, Qt::ControlModifier);
            QTest::keyRelease(panel->inputLine(), Qt::Key_Escape);
        });
    });
    frame().ask(PromptType::Input, "T", "Q");
    EXPECT_EQ(frame().functionKeyLevel(), 3);
}

TEST_F(FrameCommandTest, FunctionKeysBringUpTheSceneDeskFromAnyWindow)
{
    start();
    // A control with the keyboard in each window the operator may be working in.
    const std::vector<std::pair<QWidget*, const char*>> focused{
        {&console(), "Fader2"}, {program->panTilt16, "TrackBar1"}, {program->libraries, "bib_grid"}};
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{{Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_F7, Qt::NoModifier}, {Qt::Key_F12, Qt::NoModifier}, {Qt::Key_F3, Qt::ShiftModifier}};
    auto* desk = program->sceneDesk;
    for (const auto& [window, name] : focused) {
        auto* widget = control(name);
        for (const auto& [key, modifiers] : keys) {
            desk->parentWidget()->hide();
            frame().showChildWindow(window);
            widget->setFocus();
            if (modifiers == Qt::ShiftModifier)
                answerNext(Reply::Escape); // Shift+Fn asks for the key's scene
            QTest::keyClick(widget, key, modifiers);
            EXPECT_TRUE(desk->isVisible()) << name << " F" << key - Qt::Key_F1 + 1;
        }
    }
    // Other keys leave the desk where it is.
    desk->parentWidget()->hide();
    QTest::keyClick(control("Fader2"), Qt::Key_F13);
    QTest::keyClick(control("Fader2"), Qt::Key_A);
    EXPECT_FALSE(desk->isVisible());
}

TEST_F(FrameCommandTest, ManualOpensThroughAFileUrlInTheLanguageOfTheDesk)
{
    writeTextLines(folder / "DMX_Manual.htm", {"<html>de</html>"});
    writeTextLines(folder / "DMX_Manual_e.htm", {"<html>en</html>"});
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    start();
    const auto cwd = std::filesystem::current_path();
    frame().setLanguage(Language::German);
    frame().menuItem("menuManual")->trigger();
    frame().setLanguage(Language::French);
    frame().menuItem("menuManual")->trigger();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(QString::fromStdString((folder / "DMX_Manual.htm").string())));
    EXPECT_EQ(recorder.opened[1], QUrl::fromLocalFile(QString::fromStdString((folder / "DMX_Manual_e.htm").string())));
    EXPECT_EQ(std::filesystem::current_path(), cwd);
}

TEST_F(FrameCommandTest, ZoomScalesTheConsoleControlsOnlyWhileItIsOn)
{
    start();
    auto* window = console().parentWidget();
    auto* button = control<QPushButton>("StartBtn");
    const QRect before = button->geometry();
    const QSize size = console().size();

    window->resize(window->width() + size.width() / 2, window->height() + size.height() / 2);
    EXPECT_EQ(button->geometry(), before); // zoom off

    window->resize(window->width() - size.width() / 2, window->height() - size.height() / 2);
    frame().menuItem("menuZoom")->trigger();
    EXPECT_TRUE(frame().zoomOn());
    window->resize(window->width() + size.width() / 2, window->height() + size.height() / 2);
    const double fx = static_cast<double>(console().width()) / size.width();
    const double fy = static_cast<double>(console().height()) / size.height();
    EXPECT_EQ(button->x(), static_cast<int>(std::nearbyint(before.x() * fx)));
    EXPECT_EQ(button->y(), static_cast<int>(std::nearbyint(before.y() * fy)));
    EXPECT_EQ(button->width(), static_cast<int>(std::nearbyint(before.width() * fx)));
    EXPECT_GT(fx, 1.4);
}

TEST_F(FrameCommandTest, TilingSideBySideAndStacked)
{
    start();
    const QRect area = frame().mdiArea()->viewport()->rect();
    const auto visible = [this] {
        QList<QRect> shown;
        for (auto* child : frame().mdiArea()->subWindowList()) {
            if (child->isVisible())
                shown << child->geometry();
        }
        return shown;
    };
    ASSERT_EQ(visible().size(), 2); // the console and the scene desk

    frame().menuItem("menuTileSideBySide")->trigger();
    auto tiles = visible();
    EXPECT_EQ(tiles[0], QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(tiles[1], QRect(area.width() / 2, 0, area.width() / 2, area.height()));

    frame().menuItem("menuTileStacked")->trigger();
    tiles = visible();
    EXPECT_EQ(tiles[0], QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(tiles[1], QRect(0, area.height() / 2, area.width(), area.height() / 2));

    frame().menuItem("menuMinimizeAll")->trigger();
    EXPECT_TRUE(console().parentWidget()->isMinimized());
    frame().menuItem("menuShowConsole")->trigger();
    EXPECT_FALSE(console().parentWidget()->isMinimized());
}

TEST_F(FrameCommandTest, MinimiseAllLeavesHiddenWindowsHidden)
{
    start();
    const std::vector<QWidget*> hidden{program->membershipList, program->libraries, program->universe, program->panTilt16};
    for (QWidget* window : hidden)
        ASSERT_FALSE(window->parentWidget()->isVisible()) << window->objectName().toStdString();
    frame().menuItem("menuMinimizeAll")->trigger();
    for (QWidget* window : hidden)
        EXPECT_FALSE(window->parentWidget()->isVisible()) << window->objectName().toStdString();
    EXPECT_TRUE(console().parentWidget()->isMinimized());
    EXPECT_TRUE(program->sceneDesk->parentWidget()->isMinimized());

    // A window shown later is minimised with the others.
    frame().menuItem("menuShowConsole")->trigger();
    frame().showChildWindow(program->libraries);
    frame().menuItem("menuMinimizeAll")->trigger();
    EXPECT_TRUE(program->libraries->parentWidget()->isMinimized());
    EXPECT_TRUE(console().parentWidget()->isMinimized());
    EXPECT_FALSE(program->universe->parentWidget()->isVisible());
}

TEST_F(FrameCommandTest, ItemsOfWindowsNotBuiltYetAreVisibleButDisabled)
{
    start();
    // Every designed item of a part not built yet, whichever parts those are.
    for (const MenuEntry* entry : frameMenuEntries()) {
        if (entry->kind != MenuEntryKind::Command || !entry->visible || MainFrame::featureBuilt(entry->feature))
            continue;
        EXPECT_TRUE(frame().menuItem(entry->key)->isVisible()) << entry->key;
        EXPECT_FALSE(frame().menuItem(entry->key)->isEnabled()) << entry->key;
    }
    EXPECT_TRUE(frame().menuItem("menuShowStage")->isEnabled());
    EXPECT_TRUE(frame().menuItem("menuSaveStartSettings")->isEnabled());
    EXPECT_FALSE(frame().menuItem("menuChannels255")->isVisible());
}

} // namespace
} // namespace corvela::testing
