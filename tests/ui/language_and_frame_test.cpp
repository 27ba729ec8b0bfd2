/*
 * Drives the running program through its main frame to check language switching, keyboard routing,
 * the manual, zoom, window tiling and the state of menu items. Each test calls start() to build
 * the program from the fixture's folder, so any file or environment variable a test needs is
 * prepared before that call. Questions the frame asks go to its prompt panel. Tests either queue
 * replies with answerNext or answerInOrder before the action that asks, or connect to the panel's
 * opened signal and reply from a zero-delay timer once the panel is up. Messages shown to the
 * operator are checked through the fixture's notices list.
 */
#include "program_fixture.h"
#include "url_recorder.h"

#include "app/menu_layout.h"
#include "files/text_file.h"
#include "console/led_par_window.h"
#include "console/libraries_window.h"
#include "console/pan_tilt16_window.h"
#include "console/universe_view.h"
#include "devices/device_window.h"
#include "scenes/membership_list.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_table_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <set>

namespace corvela::testing {
namespace {

using LanguageTest = ProgramTest;
using FrameCommandTest = ProgramTest;

QString expectedText(Language language, TextTarget target)
{
    // Returns a null QString rather than an empty one when the table has no text for the target,
    // so callers can tell a missing entry from an entry whose text is empty.
    const auto* assignment = findAssignment(language, target);
    return assignment ? QString::fromStdString(assignment->text) : QString();
}

QString menuText(MainFrame& frame, const std::string& key)
{
    // Submenus are found as QMenu children named by the key and report their title. Other keys go
    // to the frame's item lookup, and a missing item yields a marker string, so the comparison
    // fails with a readable value instead of dereferencing null.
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
            // There are three cases. A table entry must match. With no entry, the designed German
            // caption is expected in German mode and for items whose caption never comes from the
            // table. An item that takes its caption from the table but has no entry in another
            // language is not checked.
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
    // Serves both as the generated test name and as what PrintTo prints.
    const char* name;
    Language from;
    Language to;
    const char* fileMenu;
    // Text of status panel 1.
    const char* firstStatusPanel;
    const char* invertButton;
    const char* consoleCaption;
    const char* quitQuestion;
    const char* passwordItem; // the Spanish table leaves it as the language before had it
    // Caption of the prompt panel's first button after the switch.
    const char* yes;
    const char* sceneColumn; // a header of the sequence tables' grids
};

// Lets GoogleTest print the parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const Switch& languageSwitch, std::ostream* out) { *out << languageSwitch.name; }

class LanguageSwitch : public ProgramTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(LanguageSwitch, TextsOfTheFrameConsoleAndSlotsFollow)
{
    start();
    const Switch& expected = GetParam();
    // Switching from a set language, rather than only from the start language, shows that texts
    // the target table leaves out keep the earlier language's wording. After German the Spanish
    // password item reads &Neues Passwort; after English it reads &New password.
    frame().setLanguage(expected.from);
    frame().setLanguage(expected.to);

    EXPECT_EQ(menuText(frame(), "menuFile"), expected.fileMenu);
    EXPECT_EQ(frame().statusPanel(1)->text(), expected.firstStatusPanel);
    EXPECT_EQ(invertButton()->text(), expected.invertButton);
    EXPECT_EQ(console().windowTitle(), expected.consoleCaption);
    EXPECT_EQ(frame().text(Slot::QuitQuestion), expected.quitQuestion);
    EXPECT_EQ(menuText(frame(), "menuNewPassword"), expected.passwordItem);
    // Header of column 1 in the third sequence table's grid.
    EXPECT_EQ(program->sequenceWindows[2]->grid()->horizontalHeaderItem(1)->text(), expected.sceneColumn);
    // Spanish sets the SwitchedOn slot to an empty text and French to a single space, so the two
    // are checked separately.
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
    // The first button's caption is recorded as soon as the panel opens. The click on the second
    // button, which answers the question, is put off with a zero-delay timer so it happens after
    // the panel has finished opening.
    QObject::connect(panel, &PromptPanel::opened, panel, [&, panel] {
        yesCaption = panel->firstButton()->text();
        QTimer::singleShot(0, panel, [panel] { QTest::mouseClick(panel->secondButton(), Qt::LeftButton); });
    });
    // The check below relies on the reply having been given by the time ask returns.
    frame().ask(PromptType::YesNoTitled, frame().text(Slot::ConfirmationTitle), "?");
    EXPECT_EQ(yesCaption, expected.yes);
    const Language to = expected.to;
    // The language switched to must be the checked item in the menu. The nested conditional picks
    // that item's key.
    EXPECT_TRUE(frame().menuItem(to == Language::German    ? "menuGerman"
            : to == Language::English                      ? "menuEnglish"
            : to == Language::French                       ? "menuFrench"
                                                           : "menuSpanish")
                    ->isChecked());
}

// The name generator turns each Switch's name into the test name, giving for example
// Switches/LanguageSwitch.TextsOfTheFrameConsoleAndSlotsFollow/GermanToEnglish.
INSTANTIATE_TEST_SUITE_P(Switches, LanguageSwitch,
    ::testing::Values(
        Switch{"GermanToEnglish", Language::German, Language::English, "&File", "Current Scene: ", "&Invert Channel",
            "Velmora USB-DMX-Control", "Really quit the program?", "&New password", "&Yes", "Scene No.  "},
        Switch{"GermanToSpanish", Language::German, Language::Spanish, "&Archivo", "Escena Actual: ", "&Invertir Canal",
            "Velmora control USB-DMX", "¿Realmente desea salir del programa?", "&Neues Passwort", "&Si", "Nº de escena  "},
        Switch{"EnglishToSpanish", Language::English, Language::Spanish, "&Archivo", "Escena Actual: ", "&Invertir Canal",
            "Velmora control USB-DMX", "¿Realmente desea salir del programa?", "&New password", "&Si", "Nº de escena  "},
        Switch{"SpanishToFrench", Language::Spanish, Language::French, "&Fichier", "Scène actuelle: ", "&Inverser canal",
            "Velmora commande USB-DMX", "Voulez-vous vraiment quitter le programme ?", "&New password", "&Oui", "N° de scène  "}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LanguageTest, LanguageCodeOutsideTheTableFallsBackToGerman)
{
    // The settings file is changed before start() so the program reads the altered value on
    // start-up. The entry at index 60 gets 7, which this test treats as a code outside the
    // language table.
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
    // The digit is sent to a console fader to show that the level is chosen whichever control has
    // the keyboard.
    auto* fader = control<QSlider>("Fader2");
    fader->setFocus();
    QTest::keyClick(fader, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(frame().functionKeyLevel(), 7);
    // Status panel 10 shows the level as E followed by the digit.
    EXPECT_EQ(frame().statusPanel(10)->text(), "E7");
    // Keypad digits carry KeypadModifier and still count the same, so level 3 shows as E3.
    QTest::keyClick(fader, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(frame().statusPanel(10)->text(), "E3");

    // While a question is open the frame ignores keys.
    auto* panel = frame().promptPanel();
    // Ctrl+5 goes into the prompt's input line, then releasing Escape closes the prompt. The level
    // afterwards must still be 3.
    QObject::connect(panel, &PromptPanel::opened, panel, [panel] {
        QTimer::singleShot(0, panel, [panel] {
            QTest::keyClick(panel->inputLine(), Qt::Key_5, Qt::ControlModifier);
            QTest::keyRelease(panel->inputLine(), Qt::Key_Escape);
        });
    });
    frame().ask(PromptType::Input, "T", "Q");
    EXPECT_EQ(frame().functionKeyLevel(), 3);
}

TEST_F(FrameCommandTest, KeysTypedIntoATextEditorAreItsOwn)
{
    start();
    // Any question the frame's letter keys would ask is counted and cancelled.
    int questions = 0;
    bool cancelQuestions = true; // off while a question the test answers itself is due
    auto* panel = frame().promptPanel();
    // Each opened prompt is counted. Unless the test is answering one itself, the prompt is
    // cancelled with Escape from a zero-delay timer once the panel is up.
    QObject::connect(panel, &PromptPanel::opened, panel, [panel, &questions, &cancelQuestions] {
        ++questions;
        if (cancelQuestions)
            QTimer::singleShot(0, panel, [panel] { performReply(panel, Reply::Escape, {}); });
    });
    // Each letter goes to whichever widget has focus at that moment, because the first key moves
    // focus from the grid into the cell's editor.
    const auto typeIntoFocus = [](const QString& typed) {
        for (const QChar letter : typed)
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
    };
    auto* desk = program->sceneDesk;

    // A name cell of sequence table A: the first key opens the cell's editor.
    auto* table = program->sequenceWindows[0];
    frame().showChildWindow(table);
    // The scene desk is hidden so that a frame shortcut bringing it up would show.
    desk->parentWidget()->hide();
    auto* grid = table->findChild<QTableWidget*>("StringGrid1");
    grid->setCurrentCell(0, 2);
    table->activateWindow();
    grid->setFocus();
    // Processing events lets activation and focus settle before focus is asserted.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    typeIntoFocus("B");
    QApplication::processEvents();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the first key opens the cell's editor";
    // The rest of the name holds m, q and s, letters the checks below show the frame would
    // otherwise act on.
    typeIntoFocus("lue dim sq");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "Blue dim sq");
    // Return commits the cell editor's text.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(questions, 0) << "m and q asked for a macro or a sequence";
    EXPECT_FALSE(desk->isVisible()) << "s brought up the scene desk";

    // A channel field of an LED-PAR desk.
    answerNext(Reply::Enter, "Spot");
    // Counting goes on while the test's own queued reply names the desk, so exactly one question
    // is expected from these two commands.
    cancelQuestions = false;
    frame().menuItem("menuShowLedPar")->trigger();
    program->ledPar->menu()->findChild<QAction*>("menuNewDesk")->trigger();
    cancelQuestions = true;
    ASSERT_EQ(questions, 1); // the desk's name
    QLineEdit* field = program->ledPar->panel(0)->channelField(Green);
    field->setFocus();
    field->selectAll();
    // The letters q and s, which the frame acts on, are typed into a channel field. No question
    // and no scene desk may follow.
    typeIntoFocus("q7s");
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(desk->isVisible());
    // Ctrl with a digit is no typing: it still chooses the function-key level.
    QTest::keyClick(field, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(frame().functionKeyLevel(), 4);

    // The same letters on a control that is no editor still reach the frame.
    auto* fader = control<QSlider>("Fader2");
    frame().showChildWindow(&console());
    fader->setFocus();
    // On a fader, Q still reaches the frame and asks a question. The question is cancelled and
    // raises the count to 2.
    QTest::keyClick(fader, Qt::Key_Q);
    EXPECT_EQ(questions, 2);
}

// Every text the German table gives that English says otherwise: none may show in English mode.
std::set<QString> germanOnlyTexts()
{
    // Collects the German texts whose target also has an English text with other wording. Texts of
    // two characters or fewer are skipped, so short strings that differ never enter the set.
    std::set<QString> german;
    for (const auto& assignment : languageAssignments(Language::German)) {
        const auto* english = findAssignment(Language::English, assignment.target);
        if (english && english->text != assignment.text && assignment.text.size() > 2)
            german.insert(QString::fromStdString(assignment.text));
    }
    return german;
}

// What the operator reads in a window: captions, labels, menu items, list entries and headers.
QStringList shownTexts(QWidget* root)
{
    // Empty strings and repeats are gathered too. They only feed a containment check, and an empty
    // string cannot match because the length filter keeps it out of the German set.
    QStringList texts{root->windowTitle()};
    for (auto* widget : root->findChildren<QWidget*>()) {
        texts << widget->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            texts << box->placeholderText();
            for (int item = 0; item < box->count(); ++item)
                texts << box->itemText(item);
        }
        if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (auto* header = table->horizontalHeaderItem(column))
                    texts << header->text();
            }
        }
        for (auto* action : widget->actions())
            texts << action->text();
    }
    // Actions owned anywhere under the root are collected even when no widget lists them among its
    // actions.
    for (auto* action : root->findChildren<QAction*>())
        texts << action->text();
    return texts;
}

TEST_F(FrameCommandTest, EnglishModeShowsNoGermanText)
{
    start();
    frame().setLanguage(Language::English);
    // The questions' titles and presets as the operator sees them.
    QStringList titles, presets;
    auto* panel = frame().promptPanel();
    // Each prompt's title and preset input are appended in the order the prompts open, so presets
    // index 1 belongs to the second prompt.
    QObject::connect(panel, &PromptPanel::opened, panel, [panel, &titles, &presets] {
        titles << panel->findChild<QLabel*>("PromptTitle")->text();
        presets << panel->inputLine()->text();
    });

    // The first prompt asks for the LED-PAR desk's name.
    answerNext(Reply::Enter, "Spot");
    frame().menuItem("menuShowLedPar")->trigger();
    program->ledPar->menu()->findChild<QAction*>("menuNewDesk")->trigger();
    // The new device asks for a name, answered Wash, then channels are typed as 1-4.
    answerInOrder({{Reply::Enter, "Wash"}, {Reply::Type, "1-4"}});
    frame().menuItem("menuNewDevice")->trigger();
    ASSERT_FALSE(program->deviceWindows.empty());
    QWidget* device = program->deviceWindows.begin()->second;
    // value() yields an empty string if fewer than two prompts opened, so the check fails instead
    // of reading past the list.
    EXPECT_EQ(presets.value(1), "Device1");

    // The device is renamed as a device; the window takes sixty channels, not twenty.
    auto* rename = device->findChild<QAction*>("menuGroupName");
    EXPECT_EQ(rename->text(), "&Device name");
    answerNext(Reply::Escape);
    rename->trigger();
    EXPECT_EQ(titles.last(), "Device name");
    // 1-61 asks for 61 channels, one over the limit of 60 that the notice names.
    answerNext(Reply::Type, "1-61");
    device->findChild<QAction*>("menuChannelAssignment")->trigger();
    EXPECT_TRUE(notices.contains("Max. 60 channels and highest channel is 510")) << notices.join("|").toStdString();
    // A range with a non-digit is refused with its own notice.
    answerNext(Reply::Type, "1-x");
    device->findChild<QAction*>("menuChannelAssignment")->trigger();
    EXPECT_TRUE(notices.contains("Entry not taken: not a number")) << notices.join("|").toStdString();
    for (const QString& notice : notices)
        EXPECT_FALSE(notice.contains("nicht vorhanden")) << notice.toStdString();

    // The prompt's cancel button, and no German left in any window.
    answerNext(Reply::No);
    frame().ask(PromptType::OkCancel, "T", "Q");
    EXPECT_EQ(panel->secondButton()->text(), "&Cancel");
    const auto german = germanOnlyTexts();
    // Kanal must be in the set, so the loop below cannot pass just because the set came out empty.
    ASSERT_TRUE(german.contains("Kanal"));
    for (const QString& shown : shownTexts(&frame()))
        EXPECT_FALSE(german.contains(shown)) << shown.toStdString();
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
            // Each round starts with the desk hidden and the window in front, so only the key can
            // bring the desk up.
            desk->parentWidget()->hide();
            frame().showChildWindow(window);
            widget->setFocus();
            if (modifiers == Qt::ShiftModifier)
                answerNext(Reply::Escape); // Shift+Fn asks for the key's scene
            QTest::keyClick(widget, key, modifiers);
            // Function-key values are consecutive in Qt, so the key minus F1 plus 1 gives its
            // number for the message, for example 7 for F7.
            EXPECT_TRUE(desk->isVisible()) << name << " F" << key - Qt::Key_F1 + 1;
        }
    }
    // Other keys leave the desk where it is.
    desk->parentWidget()->hide();
    // F13 and a plain letter are the counter-examples.
    QTest::keyClick(control("Fader2"), Qt::Key_F13);
    QTest::keyClick(control("Fader2"), Qt::Key_A);
    EXPECT_FALSE(desk->isVisible());
}

TEST_F(FrameCommandTest, ManualOpensThroughAFileUrlInTheLanguageOfTheDesk)
{
    // Both manuals exist before start(). German opens the plain file and French the _e one.
    writeTextLines(folder / "DMX_Manual.htm", {"<html>de</html>"});
    writeTextLines(folder / "DMX_Manual_e.htm", {"<html>en</html>"});
    UrlRecorder recorder;
    // URLs of the file scheme go to the recorder's open slot instead of the desktop, so nothing is
    // launched and each opened URL is kept in order.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QByteArray browserBefore = qgetenv("BROWSER");
    qputenv("BROWSER", "corvela-test-browser"); // a desktop that can show web pages
    start();
    const auto cwd = std::filesystem::current_path();
    frame().setLanguage(Language::German);
    frame().menuItem("menuManual")->trigger();
    frame().setLanguage(Language::French);
    frame().menuItem("menuManual")->trigger();
    // The handler and BROWSER are restored before the assertions, so a failed ASSERT does not
    // leave them set for later tests.
    QDesktopServices::unsetUrlHandler("file");
    qputenv("BROWSER", browserBefore);
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(QString::fromStdString((folder / "DMX_Manual.htm").string())));
    EXPECT_EQ(recorder.opened[1], QUrl::fromLocalFile(QString::fromStdString((folder / "DMX_Manual_e.htm").string())));
    // Opening the manual must not change the working directory.
    EXPECT_EQ(std::filesystem::current_path(), cwd);
}

TEST_F(FrameCommandTest, ManualWithoutABrowserSaysSoInTheDesksLanguage)
{
    writeTextLines(folder / "DMX_Manual.htm", {"<html>de</html>"});
    writeTextLines(folder / "DMX_Manual_e.htm", {"<html>en</html>"});
    // A desktop without any program for web pages.
    const QByteArray browserBefore = qgetenv("BROWSER");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    const QByteArray dataBefore = qgetenv("XDG_DATA_DIRS");
    // With BROWSER unset and the XDG configuration and data paths pointed into the test folder,
    // the desktop finds no program for web pages.
    qunsetenv("BROWSER");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((folder / "share").string()));
    start();
    frame().setLanguage(Language::English);
    frame().menuItem("menuManual")->trigger();
    frame().setLanguage(Language::German);
    frame().menuItem("menuManual")->trigger();
    // There is one notice per attempt, each in the language active when it was made. The English
    // notice ends with the file it tried.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].startsWith("The manual could not be opened")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].endsWith("DMX_Manual_e.htm"));
    EXPECT_TRUE(notices[1].startsWith("Die Anleitung konnte nicht geöffnet werden")) << notices[1].toStdString();
    qputenv("BROWSER", browserBefore);
    qputenv("XDG_CONFIG_HOME", configBefore);
    qputenv("XDG_DATA_DIRS", dataBefore);
}

TEST_F(FrameCommandTest, ZoomScalesTheConsoleControlsOnlyWhileItIsOn)
{
    start();
    auto* window = console().parentWidget();
    auto* button = control<QPushButton>("StartBtn");
    // The button's geometry and the console's size are taken before any resize and serve as the
    // unscaled reference.
    const QRect before = button->geometry();
    const QSize size = console().size();

    // Grows the console's sub-window by half the console's size.
    window->resize(window->width() + size.width() / 2, window->height() + size.height() / 2);
    EXPECT_EQ(button->geometry(), before); // zoom off

    // The window goes back to its original size before zoom is switched on, so the factors below
    // are measured from the reference size.
    window->resize(window->width() - size.width() / 2, window->height() - size.height() / 2);
    frame().menuItem("menuZoom")->trigger();
    EXPECT_TRUE(frame().zoomOn());
    window->resize(window->width() + size.width() / 2, window->height() + size.height() / 2);
    // Each factor is the console's new size over its size before. For example, a console 800 wide
    // that takes all of a 400-pixel growth gives fx 1.5, and a button at x 100 must then sit at
    // 150.
    const double fx = static_cast<double>(console().width()) / size.width();
    const double fy = static_cast<double>(console().height()) / size.height();
    EXPECT_EQ(button->x(), static_cast<int>(std::nearbyint(before.x() * fx)));
    EXPECT_EQ(button->y(), static_cast<int>(std::nearbyint(before.y() * fy)));
    EXPECT_EQ(button->width(), static_cast<int>(std::nearbyint(before.width() * fx)));
    // A factor above 1.4 shows the console took most of the growth, so the scaling checked above
    // is not close to 1.
    EXPECT_GT(fx, 1.4);
}

TEST_F(FrameCommandTest, TilingSideBySideAndStacked)
{
    start();
    const QRect area = frame().mdiArea()->viewport()->rect();
    // Geometry of the sub-windows now visible, in the MDI area's list order.
    const auto visible = [this] {
        QList<QRect> shown;
        for (auto* child : frame().mdiArea()->subWindowList()) {
            if (child->isVisible())
                shown << child->geometry();
        }
        return shown;
    };
    ASSERT_EQ(visible().size(), 2); // the console and the scene desk

    // Two small windows fill the area in two equal tiles; the console and the scene desk keep the
    // sizes their controls need, inside the area (on this small screen they overlap).
    for (const char* item : {"menuTileSideBySide", "menuTileStacked"}) {
        frame().menuItem(item)->trigger();
        const auto tiles = visible();
        // For the console and scene desk, only the first tile's corner and that every tile stays
        // inside the viewport are checked.
        EXPECT_EQ(tiles[0].topLeft(), QPoint(0, 0)) << item;
        for (const QRect& tile : tiles)
            EXPECT_TRUE(area.contains(tile)) << item << " " << tile.x() << "," << tile.y() << " " << tile.width() << "x"
                                             << tile.height();
    }
    console().parentWidget()->hide();
    program->sceneDesk->parentWidget()->hide();
    frame().showChildWindow(program->sequenceWindows[0]);
    frame().showChildWindow(program->sequenceWindows[1]);
    frame().menuItem("menuTileSideBySide")->trigger();
    auto tiles = visible();
    ASSERT_EQ(tiles.size(), 2);
    // Side by side halves the width with integer division. A 1001×600 area, for example, gives
    // 500-wide tiles at x 0 and x 500.
    EXPECT_EQ(tiles[0], QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(tiles[1], QRect(area.width() / 2, 0, area.width() / 2, area.height()));
    frame().menuItem("menuTileStacked")->trigger();
    tiles = visible();
    EXPECT_EQ(tiles[0], QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(tiles[1], QRect(0, area.height() / 2, area.width(), area.height() / 2));
    frame().showChildWindow(&console());

    // After minimise-all, the console's Window-menu item brings it back out of its minimised
    // state.
    frame().menuItem("menuMinimizeAll")->trigger();
    EXPECT_TRUE(console().parentWidget()->isMinimized());
    frame().menuItem("menuShowConsole")->trigger();
    EXPECT_FALSE(console().parentWidget()->isMinimized());
}

TEST_F(FrameCommandTest, TilingArrangesOnlyShownWindowsNeverSmallerThanTheyCanBeUsed)
{
    start();
    const QRect area = frame().mdiArea()->viewport()->rect();
    // Ten windows are shown on top of the console and scene desk that start visible.
    for (const char* item : {"menuShowSequenceA", "menuShowSequenceB", "menuShowSequenceC", "menuShowSequenceD",
             "menuLoadedLibraries", "menuShowSyncGroups", "menuShowFunctionKeys", "menuMacros", "menuShowLedPar",
             "menuShowTrackball"})
        frame().menuItem(item)->trigger();
    auto* libraries = qobject_cast<QMdiSubWindow*>(program->libraries->parentWidget());
    // The libraries window is minimised after being shown. Its icon geometry is kept for
    // comparison after tiling.
    libraries->showMinimized();
    const QRect minimisedAt = libraries->geometry();
    // The membership list is never shown, so tiling must leave it hidden.
    ASSERT_FALSE(program->membershipList->parentWidget()->isVisible());

    for (const char* item : {"menuTileSideBySide", "menuTileStacked"}) {
        frame().menuItem(item)->trigger();
        int arranged = 0;
        for (auto* child : frame().mdiArea()->subWindowList()) {
            // Hidden and minimised windows are skipped, because tiling must not touch them.
            if (!child->isVisible() || child->isMinimized())
                continue;
            ++arranged;
            const QRect placed = child->geometry();
            const QString name = child->objectName();
            EXPECT_TRUE(area.contains(placed)) << item << " " << name.toStdString();
            // A usable tile, and never smaller than the controls of a window without a layout need.
            EXPECT_GE(placed.width(), std::min(320, area.width())) << item << " " << name.toStdString();
            EXPECT_GE(placed.height(), std::min(200, area.height())) << item << " " << name.toStdString();
            if (!child->widget()->layout()) {
                // For content without a layout, the content must be at least its size hint, capped
                // at the area size less 20 by 40.
                const QSize needed = child->widget()->sizeHint().boundedTo(area.size() - QSize(20, 40));
                EXPECT_GE(child->widget()->width(), needed.width()) << item << " " << name.toStdString();
                EXPECT_GE(child->widget()->height(), needed.height()) << item << " " << name.toStdString();
            }
        }
        // The console and scene desk plus ten shown windows make twelve. The minimised libraries
        // window is left out, so 11 are arranged.
        EXPECT_EQ(arranged, 11) << item;
        EXPECT_TRUE(libraries->isMinimized()) << "a minimised window is not shown and stays an icon";
        EXPECT_EQ(libraries->geometry(), minimisedAt);
        EXPECT_FALSE(program->membershipList->parentWidget()->isVisible()) << "a hidden window stays hidden";
    }

    // Brought back from the Window menu, a window has its last normal size.
    auto* consoleWindow = console().parentWidget();
    const QSize normal = consoleWindow->size();
    frame().menuItem("menuMinimizeAll")->trigger();
    frame().menuItem("menuShowConsole")->trigger();
    EXPECT_FALSE(consoleWindow->isMinimized());
    EXPECT_EQ(consoleWindow->size(), normal);
    // The console is at least as wide as its size hint, or as the area width less 20 when that is
    // smaller.
    EXPECT_GE(console().width(), std::min(console().sizeHint().width(), area.width() - 20));
}

TEST_F(FrameCommandTest, MinimiseAllLeavesHiddenWindowsHidden)
{
    start();
    // None of these four windows has been shown since start().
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
    // A window shown after the first minimise-all is caught by the next one. The universe window,
    // never shown, stays hidden.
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
        // Only command entries designed as visible whose feature MainFrame reports as not built
        // are checked, so the loop follows whichever features exist.
        if (entry->kind != MenuEntryKind::Command || !entry->visible || MainFrame::featureBuilt(entry->feature))
            continue;
        EXPECT_TRUE(frame().menuItem(entry->key)->isVisible()) << entry->key;
        EXPECT_FALSE(frame().menuItem(entry->key)->isEnabled()) << entry->key;
    }
    // Commands of built features stay enabled, and menuChannels255 must not be shown at all.
    EXPECT_TRUE(frame().menuItem("menuShowStage")->isEnabled());
    EXPECT_TRUE(frame().menuItem("menuSaveStartSettings")->isEnabled());
    EXPECT_FALSE(frame().menuItem("menuChannels255")->isVisible());
}

} // namespace
} // namespace corvela::testing
