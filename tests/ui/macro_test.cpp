/*
 * Opens the macro editor of the running console and checks figures drawn with the mouse, how they
 * play on the pan and tilt channels, their .mkr files, the slots, the M key, sequence rows, free
 * hand, and the texts that follow the language. The fixture reaches the editor and the MacroRunner
 * through program, finds the editor's controls by object name, and draws a circle by
 * double-clicking its centre and then clicking a point on its edge. A loaded file goes into a new
 * slot when the current one already holds a figure, and a file that cannot be read leaves the
 * slots as they were.
 */
#include "program_fixture.h"

#include "app/file_dialogs.h"
#include "effects/macro_editor.h"
#include "effects/macro_files.h"
#include "files/text_file.h"
#include "scenes/sequence_table_window.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <set>

namespace corvela::testing {
namespace {

class MacroEditorTest : public ProgramTest {
protected:
    // The editor window and the runner that plays the slots.
    MacroEditor& editor() { return *program->macroEditor; }
    MacroRunner& runner() { return program->macros; }
    template <typename T = QWidget>
    T* editorControl(const char* name)
    {
        // A missing control fails the test with its name, and null is returned.
        auto* found = editor().findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    QWidget* area() { return editorControl("drawingArea"); }
    // Menu commands are QActions found among the editor's children.
    void menuCommand(const char* name) { editorControl<QAction>(name)->trigger(); }
    static QString path(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

    void openEditor()
    {
        frame().menuItem("menuMacros")->trigger();
        // The menu item has to show the editor before any control is used.
        ASSERT_TRUE(editor().isVisible());
    }
    // A circle about (100, 100) through (150, 100) in the current slot.
    void drawCircle(int steps)
    {
        // The steps field sets how many points the next figure gets.
        auto* stepsField = editorControl<QLineEdit>("stepsField");
        stepsField->setText(QString::number(steps));
        // The double click sets the centre and the click sets the point the circle passes through,
        // giving a radius of 50.
        QTest::mouseDClick(area(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(150, 100));
    }
};

TEST_F(MacroEditorTest, ADrawnCircleMovesPanAndTiltOnTheOutputAndGoesThroughItsFile)
{
    start();
    openEditor();
    drawCircle(8);
    const MacroSlot& first = runner().slot(1);
    ASSERT_EQ(first.points.size(), 8u);
    // 100 + 50 × cos 45° ≈ 135.4, which is stored as 135 on both axes.
    EXPECT_EQ(first.points.front(), (MacroPoint{135, 135})); // at 45 degrees
    auto* table = editorControl<QTableWidget>("pointTable");
    // Eight points plus the empty row that ends the table.
    EXPECT_EQ(table->rowCount(), 9); // and the empty last row
    // 150 is 100 plus the radius of 50, one of the circle's coordinates.
    EXPECT_EQ(table->item(1, 1)->text(), "150");
    EXPECT_EQ(editorControl<QLabel>("secondPointLabel")->text(), "142-92");

    // Played by the output tick on the fields' channels 4 (PAN) and 5 (TILT).
    QTest::mouseClick(editorControl<QPushButton>("startButton"), Qt::LeftButton);
    std::set<int> panLevels;
    // Samples the pan channel every 10 ms for 300 ms; at least three different levels show that
    // the figure moves.
    for (int i = 0; i < 30; ++i) {
        runFor(10);
        panLevels.insert(program->desk.level[4]);
    }
    EXPECT_GE(panLevels.size(), 3u);
    // 255 - X for the circle's X values 50, 65, 100, 135 and 150.
    const std::set<int> circle{0, 205, 190, 155, 120, 105};
    for (const int level : panLevels)
        EXPECT_TRUE(circle.contains(level)) << level;
    QTest::mouseClick(editorControl<QPushButton>("stopButton"), Qt::LeftButton);
    EXPECT_FALSE(runner().running());
    // After stop the tilt level must stay where it was for another 100 ms.
    const auto stoppedAt = program->desk.level[5];
    runFor(100);
    EXPECT_EQ(program->desk.level[5], stoppedAt);

    chosenFiles << path(folder / "kreis.mkr");
    menuCommand("menuSaveMacro");
    ASSERT_EQ(dialogs.size(), 1u);
    // The save dialog proposes the slot's name and the macro filter.
    EXPECT_EQ(dialogs[0].proposedName, "Makro 1");
    EXPECT_EQ(dialogs[0].filter, "Makros (*.mkr) | *.mkr");
    const auto saved = readMacroFile(folder / "kreis.mkr");
    EXPECT_EQ(saved.points, first.points);
    EXPECT_EQ(saved.panText, "4");

    // Slot 1 holds a figure: the file goes into a new slot 2, which is drawn and plays too.
    editorControl<QLineEdit>("panChannelField")->clear();
    chosenFiles << path(folder / "kreis.mkr");
    menuCommand("menuLoadMacro");
    // Slot 1 already holds the circle, so the load makes slot 2, switches to it and enables its
    // radio.
    ASSERT_EQ(runner().createdSlots(), 2);
    EXPECT_EQ(editor().currentSlot(), 2);
    EXPECT_TRUE(editorControl<QRadioButton>("macro2Radio")->isEnabled());
    EXPECT_EQ(runner().slot(2).points, first.points);
    EXPECT_EQ(runner().slot(2).panChannels, (std::vector<int>{4}));
    EXPECT_EQ(editorControl<QLineEdit>("panChannelField")->text(), "4");

    // A damaged file is named with its line and changes nothing.
    auto lines = readTextLines(folder / "kreis.mkr");
    lines[6] = "4,999";
    writeTextLines(folder / "kaputt.mkr", lines);
    chosenFiles << path(folder / "kaputt.mkr");
    menuCommand("menuLoadMacro");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("kaputt.mkr")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("7")) << notices[0].toStdString();
    // Still two slots, and slot 2 keeps its pan channel.
    EXPECT_EQ(runner().createdSlots(), 2);
    EXPECT_EQ(runner().slot(2).panChannels, (std::vector<int>{4}));
}

TEST_F(MacroEditorTest, KeyMAndSequenceRowsSwitchSlotsAndTheCheckBoxesFollow)
{
    start();
    openEditor();
    auto* firstCheck = editorControl<QCheckBox>("macro1Check");
    EXPECT_TRUE(firstCheck->isChecked());

    // M on a focused fader asks for a macro number.
    auto pressM = [this] {
        auto* fader = control<QSlider>("Fader2");
        fader->setFocus();
        QTest::keyClick(fader, Qt::Key_M);
    };
    answerInOrder({{Reply::Type, "x"}});
    pressM();
    EXPECT_EQ(asked, QStringList{"Macro :"});
    EXPECT_TRUE(runner().running());
    // Slot 3 does not exist, so slot 1 keeps its state.
    answerInOrder({{Reply::Type, "3"}}); // only one slot exists
    pressM();
    EXPECT_TRUE(runner().slot(1).enabled);
    answerInOrder({{Reply::Type, "1"}});
    // Number 1 switches slot 1 off; with it off the runner stops and the check box clears.
    pressM();
    EXPECT_FALSE(runner().slot(1).enabled);
    EXPECT_FALSE(runner().running());
    EXPECT_FALSE(firstCheck->isChecked());

    // A sequence row "M1" named "Start" switches slot 1 on.
    auto& sequence = *program->sequenceWindows[0];
    // A row "M1" with the text "Start" is given to the sequence and stepped once.
    sequence.table().rows = {{"M1", "Start", "", ""}};
    sequence.showRows();
    sequence.stepOnce();
    runFor(100);
    EXPECT_TRUE(runner().slot(1).enabled);
    EXPECT_TRUE(runner().running());
    EXPECT_TRUE(firstCheck->isChecked());

    // The check box changes only the slot.
    QTest::mouseClick(firstCheck, Qt::LeftButton);
    EXPECT_FALSE(runner().slot(1).enabled);
    EXPECT_TRUE(runner().running());
}

TEST_F(MacroEditorTest, FreeHandIsChosenByItsOwnRadioAndKeepsItsPointsThroughLoadAndApply)
{
    start();
    openEditor();
    auto* freeHand = editorControl<QRadioButton>("freeHandRadio");
    auto* firstSlot = editorControl<QRadioButton>("macro1Radio");
    ASSERT_TRUE(firstSlot->isChecked());
    // Free hand has its own radio apart from the slot radios, which keep slot 1 checked.
    QTest::mouseClick(freeHand, Qt::LeftButton);
    EXPECT_TRUE(freeHand->isChecked());
    EXPECT_EQ(editor().chosenFigure(), MacroFigure::FreeHand);
    EXPECT_TRUE(firstSlot->isChecked()); // the slot radios are not the figure's

    // Clicks on the area draw free-hand segments, not a circle.
    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(60, 40));
    const auto drawn = runner().slot(1).points;
    ASSERT_FALSE(drawn.empty());
    for (const auto& point : drawn)
        EXPECT_EQ(point.y, drawn.front().y);

    // A free-hand file loaded into a new slot keeps its points when "Anwenden" is pressed.
    chosenFiles << path(folder / "frei.mkr");
    // The free-hand figure is saved from slot 1 and loaded back into a new slot 2.
    menuCommand("menuSaveMacro");
    chosenFiles << path(folder / "frei.mkr");
    menuCommand("menuLoadMacro");
    ASSERT_EQ(editor().currentSlot(), 2);
    EXPECT_TRUE(freeHand->isChecked());
    // Pressing apply must not redraw the loaded points as another figure.
    QTest::mouseClick(editorControl<QPushButton>("applyButton"), Qt::LeftButton);
    EXPECT_EQ(runner().slot(2).points, drawn);
}

TEST_F(MacroEditorTest, OpensWithItsTitleAndAHintThatFollowsTheFigure)
{
    start();
    openEditor();
    auto* hint = editorControl<QLabel>("hintLabel");
    EXPECT_EQ(editor().windowTitle(), "Makro-Editor");
    EXPECT_EQ(editor().parentWidget()->windowTitle(), "Makro-Editor");
    EXPECT_EQ(hint->text(), frame().text(Slot::MacroCentreHint)) << "the circle is chosen at the start";

    QTest::mouseDClick(area(), Qt::LeftButton, {}, QPoint(100, 100));
    // After the centre is set, the hint asks for the radius.
    EXPECT_EQ(hint->text(), frame().text(Slot::MacroRadiusHint));
    QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(150, 100));
    // Once the figure is complete, the hint tells how to play it and how to begin another.
    EXPECT_EQ(hint->text(), "Die Figur ist fertig: \"Start\" spielt sie ab, ein Doppelklick beginnt eine neue.");

    frame().setLanguage(Language::English);
    // Switching the language changes the title and the hint already shown.
    EXPECT_EQ(editor().windowTitle(), "Macro editor");
    EXPECT_EQ(hint->text(), "The figure is done: \"Start\" plays it, a double click begins a new one.");
    // A new figure begins with its own first hint.
    QTest::mouseDClick(area(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(hint->text(), frame().text(Slot::MacroRadiusHint));
}

TEST_F(MacroEditorTest, TextsFollowTheLanguage)
{
    start();
    frame().setLanguage(Language::English);
    EXPECT_EQ(editorControl<QPushButton>("applyButton")->text(), "Apply");
    EXPECT_EQ(editorControl<QPushButton>("refreshButton")->text(), "Refresh");
    EXPECT_EQ(editorControl<QRadioButton>("freeHandRadio")->text(), "Free hand");
    EXPECT_EQ(editorControl<QRadioButton>("macro8Radio")->text(), "Macro 8");
    EXPECT_EQ(editorControl<QLabel>("stepWidthLabel")->text(), "Step width");
    EXPECT_EQ(editorControl<QLabel>("menuHintLabel")->text(), "Right mouse button=Menu");
    EXPECT_EQ(editorControl<QAction>("menuDeleteMacro")->text(), "&Delete macro");
    // Choosing the rectangle puts that figure's first hint in the hint label.
    editorControl<QRadioButton>("rectangleRadio")->click();
    EXPECT_EQ(editorControl<QLabel>("hintLabel")->text(), "Hold the Shift key, set the first corner with the mouse and double-click...");
}

} // namespace
} // namespace corvela::testing
