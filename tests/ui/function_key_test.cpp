/*
 * Drives the function key table and F-key presses through the whole program. Scenes and sequences
 * are dropped or typed into table rows, and keys pressed on a focused fader then call them from
 * their files. The table is also saved, cleared, loaded and printed. The scene and sequence files
 * that rows point to are copies of the fixtures, so a test may delete or change them freely. The
 * notices, asked, chosenFiles and dialogs lists and the reply queue belong to the ProgramTest
 * fixture, and each count of notices here includes only the notices raised in that test.
 */
#include "program_fixture.h"

#include "app/file_dialogs.h"
#include "app/print_dialog.h"
#include "scenes/function_key_table.h"
#include "scenes/function_key_table_window.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_desk.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_table_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

namespace corvela::testing {
namespace {

class FunctionKeyTest : public ProgramTest {
protected:
    // Runs the base SetUp first because folder is used right after it, then copies both fixture
    // files into that folder.
    void SetUp() override
    {
        ProgramTest::SetUp();
        for (const char* name : {"three_scenes.sce", "show.squ"})
            std::filesystem::copy_file(std::filesystem::path(CORVELA_FIXTURES) / name, folder / name);
    }

    FunctionKeyTableWindow& table() { return functionKeyTableOf(*program); }
    // Grid rows are zero-based, so key K is in row K-1 and key 27 reads row 26. As the tests read
    // them, column 0 holds the key name, 1 the level, 2 the scene, 3 the sequence letter, 4 the
    // name and 5 the file.
    QString cell(int key, int column) { return table().grid()->item(key - 1, column)->text(); }
    QListWidget* sceneList() { return program->sceneDesk->findChild<QListWidget*>("ListBox1"); }
    QWidget* fader() { return control<QSlider>("Fader2"); }

    // After loading, the scene desk's list is refreshed so that it shows the loaded scenes for
    // setCurrentRow to pick.
    void loadScenes()
    {
        loadSceneFile(program->scenes, program->desk, folder / "three_scenes.sce", SceneFileFormat::Scenes,
            SceneFileCommand::Load);
        program->sceneDesk->listChanged();
    }
};

TEST_F(FunctionKeyTest, F3OnLevel2CallsTheDraggedSceneFreshFromItsFile)
{
    start();
    loadScenes();
    frame().menuItem("menuShowFunctionKeys")->trigger();
    EXPECT_TRUE(table().isVisible());
    // Row 27 belongs to F3 on level 2, as its key cell and level cell show.
    EXPECT_EQ(cell(27, 0), "F3");
    EXPECT_EQ(cell(27, 1), "2");

    // Row 0 of the scene list is scene 1, and the drop fills key 27's row with that scene's
    // number, name and source file.
    sceneList()->setCurrentRow(0);
    table().dropChosenSceneEntry(27);
    EXPECT_EQ(cell(27, 2), " 1");
    EXPECT_EQ(cell(27, 4), " Übergang für Bühne");
    EXPECT_EQ(cell(27, 5), QString::fromStdString((folder / "three_scenes.sce").string()));
    // For a scene row, functionKeys stores the key's own number (27 here), not the scene number 1.
    EXPECT_EQ(program->functionKeys[27], 27);

    // The store's scene changed since; the key takes it fresh from the file.
    program->scenes.scene(1).fadeTime = 5;
    program->scenes.scene(1).name = "changed";
    // Row 2 is chosen first so that the later check, which expects the chosen entry back on scene
    // 1, means something.
    sceneList()->setCurrentRow(2);
    fader()->setFocus();
    // Ctrl+2 switches the function key level to 2, shown as E2, so the plain F3 press that follows
    // calls key 27.
    QTest::keyClick(fader(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(frame().statusPanel(MainFrame::kFunctionKeyLevelPanel)->text(), "E2");
    QTest::keyClick(fader(), Qt::Key_F3);
    // The 2000 and the name are read back from the file, which replaces the 5 and "changed"
    // written into the store above.
    EXPECT_EQ(program->scenes.scene(1).fadeTime, 2000);
    EXPECT_EQ(program->scenes.scene(1).name, "Übergang für Bühne");
    EXPECT_EQ(program->sceneDesk->chosenEntryText(), " 1) Übergang für Bühne");
    EXPECT_TRUE(program->sceneCommands->fadeTimer()->isActive());
    EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();

    // A file that is gone is named, and nothing changes.
    program->sceneCommands->fadeTimer()->stop();
    program->scenes.scene(1).fadeTime = 5;
    std::filesystem::remove(folder / "three_scenes.sce");
    fader()->setFocus();
    QTest::keyClick(fader(), Qt::Key_F3);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("F3 (Ebene 2)")) << notices[0].toStdString();
    EXPECT_EQ(program->scenes.scene(1).fadeTime, 5);
    EXPECT_FALSE(program->sceneCommands->fadeTimer()->isActive());
}

TEST_F(FunctionKeyTest, TheTableMadeWhenFirstOpenedShowsTheLanguageChosenAndTheDesksRows)
{
    start();
    // Made only when first needed: most starts never show it.
    EXPECT_EQ(program->functionKeyTable, nullptr);
    // The row is written into the desk before the table exists, so the table built on first open
    // must fill itself from it. The third field, the name, lands in column 4.
    program->functionKeyRows[27] = {" 1", "", "Wash", "wash.sce"};
    // English is chosen before the first open, so the new table has to take up that choice. The
    // later switch to French shows that a table already built retranslates its header.
    frame().setLanguage(Language::English);
    frame().menuItem("menuShowFunctionKeys")->trigger();
    ASSERT_TRUE(table().isVisible());
    EXPECT_EQ(table().grid()->horizontalHeaderItem(0)->text(), " Function key  ");
    EXPECT_EQ(table().windowTitle(), "Function key settings");
    EXPECT_EQ(table().parentWidget()->windowTitle(), "Function key settings");
    EXPECT_EQ(cell(27, 4), "Wash");
    frame().setLanguage(Language::French);
    EXPECT_EQ(table().grid()->horizontalHeaderItem(0)->text(), " Touche de fonction  ");
}

TEST_F(FunctionKeyTest, F5StartsTheSequenceOfItsRowAndAFileOfTheOldPlatformIsFoundByName)
{
    start();
    // A dropped sequence file starts on table A. Its row stores 10000 plus the key: 10005 here,
    // and 10120 for key 120 in the last test.
    table().dropSequenceFile(5, QString::fromStdString((folder / "show.squ").string()));
    EXPECT_EQ(cell(5, 3), "A");
    EXPECT_EQ(program->functionKeys[5], 10005);
    // The choice box of the sequence column picks table B.
    frame().showChildWindow(&table());
    const QRect rect = table().grid()->visualItemRect(table().grid()->item(4, 3));
    QTest::mouseClick(table().grid()->viewport(), Qt::LeftButton, {}, rect.center());
    table().chooseSequenceLetter("B");
    EXPECT_EQ(cell(5, 3), "B");
    // A path written on the old platform: the file of that name in the data folder.
    program->functionKeyRows[5].file = "C:\\Shows\\show.squ";

    fader()->setFocus();
    QTest::keyClick(fader(), Qt::Key_F5);
    // sequenceWindows is zero-based, so index 1 is table B, the table the row now names.
    auto& tableB = *program->sequenceWindows[1];
    EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();
    EXPECT_FALSE(tableB.table().rows.empty());
    EXPECT_TRUE(tableB.table().running());

    // A row whose file is gone says so and leaves table A alone.
    table().dropSequenceFile(6, QString::fromStdString((folder / "show.squ").string()));
    // This row keeps table A from its drop but points at a missing file. The press must raise
    // exactly one notice and leave table A stopped.
    program->functionKeyRows[6].file = (folder / "gone.squ").string();
    fader()->setFocus();
    QTest::keyClick(fader(), Qt::Key_F6);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(program->sequenceWindows[0]->table().running());
}

TEST_F(FunctionKeyTest, ShiftKeyAssignsATypedScene)
{
    start();
    loadScenes();
    fader()->setFocus();
    // Both replies are queued before the first press: "3" answers this Shift+F3 and "2501" answers
    // the second one.
    answerInOrder({{Reply::Type, "3"}, {Reply::Type, "2501"}});
    QTest::keyClick(fader(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(asked.value(0), "Bitte geben Sie die Szenen-Nr. für F3ein : ");
    // Shift+F3 assigns key 3, stored like any scene row under its own number.
    EXPECT_EQ(program->functionKeys[3], 3);
    EXPECT_EQ(cell(3, 2), "3");
    EXPECT_EQ(cell(3, 4), " 3) Wash");
    EXPECT_EQ(cell(3, 5), QString::fromStdString((folder / "three_scenes.sce").string()));

    fader()->setFocus();
    QTest::keyClick(fader(), Qt::Key_F3, Qt::ShiftModifier);
    // 2501 is one past the range 1-2500, so the notice comes and key 3 keeps scene 3.
    EXPECT_EQ(notices, QStringList{"Nur Scenen-Nummern von 1-2500 !"});
    EXPECT_EQ(program->functionKeys[3], 3);
}

TEST_F(FunctionKeyTest, TypedCellTextTheFileCannotHoldIsRefusedAndTheCellKeepsItsText)
{
    start();
    loadScenes();
    sceneList()->setCurrentRow(2);
    table().dropChosenSceneEntry(3);
    const QString file = cell(3, 5);
    // typeIntoCell takes grid rows, so row 2 below is key 3's row.
    auto* grid = table().grid();

    // Name and file cells: a letter Windows-1252 cannot hold is named, the cell keeps its text.
    typeIntoCell(&table(), grid, 2, 4, QString::fromUtf8("Wash Łuk"));
    ASSERT_EQ(notices.size(), 1);
    // The notice ends by listing each refused letter. For the file cell below, ł and ź are listed
    // with a space between them.
    EXPECT_TRUE(notices[0].endsWith(QString::fromUtf8("speichern: Ł\nBitte ohne sie eingeben."))) << notices[0].toStdString();
    EXPECT_EQ(cell(3, 4), " Wash");
    typeIntoCell(&table(), grid, 2, 5, QString::fromUtf8("/shows/łódź.sce"));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[1].contains(QString::fromUtf8(": ł ź\n"))) << notices[1].toStdString();
    EXPECT_EQ(cell(3, 5), file);
    EXPECT_EQ(program->functionKeyRows[3].file, file.toStdString());

    // What the file holds is taken and written as typed.
    typeIntoCell(&table(), grid, 2, 4, QString::fromUtf8("Wäsche – blau"));
    EXPECT_EQ(notices.size(), 2) << notices.join("\n").toStdString();
    // ä and the en dash both exist in Windows-1252, so no notice comes and the cell keeps the text
    // exactly as typed, without the leading space a dropped name gets.
    EXPECT_EQ(cell(3, 4), QString::fromUtf8("Wäsche – blau"));
    // A line break pasted into a cell is refused as well.
    QGuiApplication::clipboard()->setText("Wash\nblue");
    // Called with no text, the cell receives the clipboard set just above, which holds a line
    // break.
    typeIntoCell(&table(), grid, 2, 4, {}, true);
    ASSERT_EQ(notices.size(), 3);
    EXPECT_TRUE(notices[2].startsWith("Ein Zeilenumbruch lässt sich hier nicht speichern")) << notices[2].toStdString();
    EXPECT_EQ(cell(3, 4), QString::fromUtf8("Wäsche – blau"));

    // So is a file name with a line break chosen to save in: the dialog asks again.
    chosenFiles << QString::fromStdString((folder / "two\nlines.fkt").string())
                << QString::fromStdString((folder / "keys.fkt").string());
    table().findChild<QAction*>("menuSaveTable")->trigger();
    ASSERT_EQ(notices.size(), 4);
    EXPECT_TRUE(notices[3].startsWith("Ein Zeilenumbruch")) << notices[3].toStdString();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "two\nlines.fkt"));
    // Index 2 of the file's rows is key 3, whose name was typed above.
    EXPECT_EQ(readFunctionKeyTableFile(folder / "keys.fkt").at(2).name, "Wäsche – blau");
}

TEST_F(FunctionKeyTest, TableIsSavedLoadedAndPrinted)
{
    start();
    loadScenes();
    sceneList()->setCurrentRow(2);
    // Key 3 gets scene 3 and key 120 gets the sequence file, so the saved table holds one row of
    // each kind.
    table().dropChosenSceneEntry(3);
    table().dropSequenceFile(120, QString::fromStdString((folder / "show.squ").string()));
    chosenFiles << QString::fromStdString((folder / "keys.fkt").string());
    table().findChild<QAction*>("menuSaveTable")->trigger();
    table().findChild<QAction*>("menuClearTable")->trigger();
    EXPECT_EQ(cell(3, 2), "");
    EXPECT_EQ(program->functionKeys[3], 3); // clearing keeps the assignments

    // Zeroing the assignment lets the load below prove that it restores functionKeys from the file
    // as well as the cells.
    program->functionKeys[3] = 0;
    chosenFiles << QString::fromStdString((folder / "keys.fkt").string());
    table().findChild<QAction*>("menuLoadTable")->trigger();
    EXPECT_EQ(cell(3, 4), " Wash");
    EXPECT_EQ(cell(120, 3), "A");
    EXPECT_EQ(program->functionKeys[3], 3);
    EXPECT_EQ(program->functionKeys[120], 10120);

    // A damaged file is named and changes nothing.
    writeTextLines(folder / "bad.fkt", {"x", "", "", ""});
    chosenFiles << QString::fromStdString((folder / "bad.fkt").string());
    table().findChild<QAction*>("menuLoadTable")->trigger();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("bad.fkt")) << notices[0].toStdString();
    EXPECT_EQ(cell(3, 4), " Wash");

    const auto pdf = folder / "table.pdf";
    // For this print only, the dialog handler is replaced by one that prints to a PDF file and
    // reports the dialog as accepted. The previous handler is put back right after, so later tests
    // get it.
    const auto previous = setPrintDialogHandler([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    });
    table().findChild<QAction*>("menuPrintTable")->trigger();
    setPrintDialogHandler(previous);
    QProcess text;
    // pdftotext with -layout writes the PDF's text to standard output, and the test waits up to 20
    // seconds for it. The tool must be on the path.
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Funktionstaste")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Wash"));
    EXPECT_TRUE(printed.contains("show.squ"));
    EXPECT_TRUE(printed.contains("**")) << printed.toStdString();
}

} // namespace
} // namespace corvela::testing
