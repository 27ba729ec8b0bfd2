/*
 * Drives the running console through its menus, prompt panel and child windows to check fader
 * libraries (made, loaded at a start channel, deleted, edited in the desktop's editor, refused
 * when damaged) and the channel tools (invert, move, universe view, window sizes, the 16-bit
 * pan/tilt window). Each test calls start() and queues its prompt answers with answerNext and its
 * file-dialog results in chosenFiles before it triggers the action; messages to the operator land
 * in notices. When an action asks twice, the second answer is queued from a zero-delay timer, so
 * it is registered only once the event loop runs inside the first step. DesktopEnvironment points
 * the XDG variables at a scratch folder, so the editor lookup reads only files the test writes,
 * and puts the variables back when it goes.
 */
#include "program_fixture.h"
#include "program_recorder.h"
#include "url_recorder.h"

#include "app/file_dialogs.h"
#include "console/pan_tilt16_window.h"
#include "console/universe_view.h"
#include "console/libraries_window.h"
#include "files/text_file.h"

#include <QAction>
#include <QDesktopServices>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QTableWidget>

#include <fstream>
#include <optional>

namespace corvela::testing {
namespace {

// Adds a way to read a fader's context menu as plain item texts.
class LibraryWindowTest : public ProgramTest {
protected:
    // Faders are counted by their place on the shown page, not by channel: on the page for 13-24,
    // fader 9 is channel 13 + 8 = 21.
    QStringList popupItems(int fader)
    {
        // The signal is emitted directly, so no real right click is needed; the items are read
        // from the menu named "FaderPopup" right after it returns.
        emit control<QSlider>(qPrintable(QStringLiteral("Fader%1").arg(fader)))->customContextMenuRequested({2, 2});
        QStringList items;
        for (auto* action : console().findChild<QMenu*>("FaderPopup")->actions())
            items << action->text();
        return items;
    }
};

// Channel 6 is the middle one of 5-7, so a load at 20 puts it on 21 (5→20, 6→21, 7→22), together
// with its two named values.
TEST_F(LibraryWindowTest, LibraryMadeFromFiveToSevenLoadsAtTwentyIntoTheFaderMenus)
{
    start();
    program->desk.functionName.set(6, "Farbrad");
    program->desk.namedValues[6][0] = {"Grün", 40};
    program->desk.namedValues[6][1] = {"Blau", 80};
    const QString file = QString::fromStdString((folder / "spot.bib").string());

    chosenFiles << file;
    // First question: the channels the library takes; the second, queued below, names it.
    answerNext(Reply::Type, "5-7");
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "Spot"); });
    frame().menuItem("menuCreateLibrary")->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder / "spot.bib"));
    // Row 0 is the library just made, shown by the name that was typed.
    EXPECT_EQ(program->libraries->grid()->item(0, 0)->text(), "Spot");

    chosenFiles << file;
    answerNext(Reply::Type, "20");
    frame().menuItem("menuLoadLibrary")->trigger();
    EXPECT_EQ(program->desk.functionName[21], "Farbrad");
    // The loaded row is shown by its file name, and column 2 lists each channel that was filled
    // with its function name.
    EXPECT_EQ(program->libraries->grid()->item(1, 0)->text(), "spot.bib");
    EXPECT_EQ(program->libraries->grid()->item(1, 2)->text(), "21: Farbrad");

    QTest::mouseClick(control<QPushButton>("PageButton2"), Qt::LeftButton); // 13-24
    const auto items = popupItems(9);                                       // channel 21
    EXPECT_TRUE(items.contains("Farbrad"));
    EXPECT_TRUE(items.contains("Grün"));
    EXPECT_TRUE(items.contains("Blau"));
    // Level 80 is the value of the second named value copied from channel 6, so the menu carried
    // the values over to channel 21.
    faderMenuItem("Grn2")->trigger();
    EXPECT_EQ(program->desk.level[21], 80);

    // Removing the loaded row resets exactly its channels.
    program->libraries->grid()->setCurrentCell(1, 0);
    answerNext(Reply::Yes);
    program->libraries->deleteChosenLibrary();
    // Channel 21 is back to its default name with no values, while channel 6, where the library
    // came from, keeps what it had.
    EXPECT_EQ(program->desk.functionName[21], "Fader21");
    EXPECT_EQ(program->desk.usedNamedValues(21), 0);
    EXPECT_EQ(program->desk.functionName[6], "Farbrad");
}

// One library made from channel 6 alone, then loaded three times, gives rows for 20, 40 and 60
// after the made one.
TEST_F(LibraryWindowTest, ADeleteQuestionRemovesTheRowItAskedAboutAndIsNotAskedTwice)
{
    start();
    const QString file = QString::fromStdString((folder / "spot.bib").string());
    program->desk.functionName.set(6, "Farbrad");
    chosenFiles << file;
    answerNext(Reply::Type, "6-6");
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "Spot"); });
    frame().menuItem("menuCreateLibrary")->trigger();
    for (const char* startChannel : {"20", "40", "60"}) {
        chosenFiles << file;
        answerNext(Reply::Type, startChannel);
        frame().menuItem("menuLoadLibrary")->trigger();
    }
    auto* libraries = program->libraries;
    // Four rows: the made library and the three loads.
    ASSERT_EQ(libraries->libraryCount(), 4);
    auto* grid = libraries->grid();
    grid->setCurrentCell(2, 0); // the library at 40

    int questions = 0;
    auto* panel = frame().promptPanel();
    // Counts each question as it opens; only the first does more than answer Yes.
    QObject::connect(panel, &PromptPanel::opened, panel, [&, panel] {
        const int number = ++questions;
        // The answer waits for a zero-delay timer so the panel has finished opening before it is
        // replied to.
        QTimer::singleShot(0, panel, [&, number, panel] {
            if (number != 1) {
                performReply(panel, Reply::Yes, {});
                return;
            }
            // While the question about the library at 40 is open: it is asked about again, and
            // the library before it goes (its question waits its turn).
            QTimer::singleShot(0, panel, [panel] { performReply(panel, Reply::Yes, {}); });
            // Asking again about the row whose question is open must not open a second question.
            grid->setCurrentCell(2, 0);
            libraries->deleteChosenLibrary();
            // The library at 20 asks only once the question about 40 is done.
            grid->setCurrentCell(1, 0);
            libraries->deleteChosenLibrary();
        });
    });
    // The questions are answered inside this call; the checks below see the state after both are
    // done.
    libraries->deleteChosenLibrary();

    // Two questions in all: one about 40 and one about 20, none for the repeated request, so four
    // rows become two.
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(libraries->libraryCount(), 2);
    EXPECT_EQ(program->desk.functionName[20], "Fader20");
    EXPECT_EQ(program->desk.functionName[40], "Fader40");
    // Channel 60 keeps its name, so only the two libraries asked about were removed.
    EXPECT_EQ(program->desk.functionName[60], "Farbrad");
}

TEST_F(LibraryWindowTest, DamagedLibraryAndBadStartChannelChangeNothing)
{
    start();
    writeTextLines(folder / "bad.bib", {"Channel 1", "Dimmer", "Voll", "sehr hell", "Ende"});
    program->desk.functionName.set(1, "keep");
    chosenFiles << QString::fromStdString((folder / "bad.bib").string());
    answerNext(Reply::Type, "1");
    frame().menuItem("menuLoadLibrary")->trigger();
    // A refused load leaves the channels as they were and adds no row.
    EXPECT_EQ(program->desk.functionName[1], "keep");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("bad.bib, Zeile 4: \"sehr hell\" ist keine Ganzzahl")) << notices[0].toStdString();
    EXPECT_EQ(program->libraries->libraryCount(), 0);

    writeTextLines(folder / "good.bib", {"Channel 1", "Dimmer", "Ende"});
    chosenFiles << QString::fromStdString((folder / "good.bib").string());
    // A start channel of 0 is refused even for a good file: channel 1 keeps its name and a second
    // notice is shown.
    answerNext(Reply::Type, "0");
    frame().menuItem("menuLoadLibrary")->trigger();
    EXPECT_EQ(program->desk.functionName[1], "keep");
    EXPECT_EQ(notices.size(), 2);

    // The fault is told in the language the operator chose.
    frame().setLanguage(Language::French);
    chosenFiles << QString::fromStdString((folder / "bad.bib").string());
    answerNext(Reply::Type, "1");
    frame().menuItem("menuLoadLibrary")->trigger();
    ASSERT_EQ(notices.size(), 3);
    // The same fault in French, with the French quote marks around the bad text.
    EXPECT_TRUE(notices[2].contains("bad.bib, ligne 4: « sehr hell » n'est pas un nombre entier"))
        << notices[2].toStdString();
}

// Names and values saved as start settings, non-ASCII letters included, are read back by a fresh
// program.
TEST_F(LibraryWindowTest, StartLibrarySurvivesARestart)
{
    start();
    program->desk.functionName.set(300, "Nebel Ausstoß");
    program->desk.namedValues[300][0] = {"Stoß", 255};
    frame().menuItem("menuSaveStartSettings")->trigger();
    // The old program is destroyed first, so the second start reads only what was saved.
    program.reset();
    start();
    EXPECT_EQ(program->desk.functionName[300], "Nebel Ausstoß");
    EXPECT_EQ(program->desk.namedValues[300][0].name, "Stoß");
}

TEST_F(LibraryWindowTest, ReservedValueNamesAreRefused)
{
    start();
    // "Ende" is the word that closes each library file written in these tests, and it is offered
    // here as a value name.
    answerNext(Reply::Type, "Ende");
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "10"); });
    emit control<QSlider>("Fader1")->customContextMenuRequested({2, 2});
    faderMenuItem("dazu")->trigger();
    // No value is stored for channel 1, and one notice explains why.
    EXPECT_EQ(program->desk.usedNamedValues(1), 0);
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(LibraryWindowTest, TypedValueNamesTheFileCannotHoldAreRefusedAndTheCellKeepsItsName)
{
    start();
    program->desk.functionName.set(6, "Farbrad");
    program->desk.namedValues[6][0] = {"Grün", 40};
    auto& libraries = *program->libraries;
    // A row for library "Spot" that holds channel 6, without any file.
    libraries.addRow("Spot", {6});
    frame().showChildWindow(&libraries);
    // Column 1 of the row is chosen, and the edit action opens the grid of named values.
    libraries.grid()->setCurrentCell(0, 1);
    libraries.findChild<QAction*>("menuEditValues")->trigger();
    auto* values = libraries.valuesGrid();
    ASSERT_TRUE(values->isVisible());

    // A name with letters Windows-1252 cannot hold: they are named, the cell keeps its name.
    typeIntoCell(&libraries, values, 0, 0, QString::fromUtf8("Zielony łąka"));
    ASSERT_EQ(notices.size(), 1);
    // The notice lists only the characters the encoding cannot hold, separated by spaces.
    EXPECT_EQ(notices[0], QString::fromUtf8("Diese Zeichen lassen sich in den Dateien des Pults nicht speichern: ł ą\n"
                                            "Bitte ohne sie eingeben."));
    EXPECT_EQ(values->item(0, 0)->text(), QString::fromUtf8("Grün"));
    // An empty row goes back to empty; what the file holds is taken.
    typeIntoCell(&libraries, values, 1, 0, QString::fromUtf8("Czerwień"));
    // The refused name in an empty row leaves that cell empty, not holding the refused text.
    EXPECT_EQ(notices.size(), 2);
    EXPECT_TRUE(values->item(1, 0)->text().isEmpty());
    // "ö" fits in Windows-1252, so this name is taken with no new notice.
    typeIntoCell(&libraries, values, 1, 0, QString::fromUtf8("Rötlich"));
    typeIntoCell(&libraries, values, 1, 1, "90");
    EXPECT_EQ(notices.size(), 2) << notices.join("\n").toStdString();
    // The button writes the grid into the desk: row 1 gets the new pair, and row 0 keeps the name
    // it had before the refused edit.
    QTest::mouseClick(libraries.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(program->desk.namedValues[6][1], (NamedValue{"Rötlich", 90}));
    EXPECT_EQ(program->desk.namedValues[6][0].name, "Grün");

    // The library file holds the names as typed.
    chosenFiles << QString::fromStdString((folder / "spot.bib").string());
    answerNext(Reply::Type, "6-6");
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "Spot"); });
    frame().menuItem("menuCreateLibrary")->trigger();
    // The file holds one entry, channel 6, with both values in grid order.
    const auto library = readLibrary(folder / "spot.bib");
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].values, (std::vector<NamedValue>{{"Grün", 40}, {"Rötlich", 90}}));
}

// A desktop of its own: the folders the freedesktop.org specifications read, a text editor
// named for text/plain and a BibTeX program named for the libraries' extension.
class DesktopEnvironment {
public:
    // Points every XDG config and data variable into root; the "system" folder stays empty, so no
    // defaults from the machine are read.
    explicit DesktopEnvironment(const std::filesystem::path& root)
    {
        const auto config = root / "config";
        const auto applications = root / "share" / "applications";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(applications);
        std::filesystem::create_directories(root / "system");
        set("XDG_CONFIG_HOME", config);
        set("XDG_CONFIG_DIRS", root / "system");
        set("XDG_DATA_HOME", root / "share");
        set("XDG_DATA_DIRS", root / "system");
        set("XDG_CURRENT_DESKTOP", "X-Generic");
        // Only text/x-bibtex has an application at first; text/plain gets one only through
        // nameTextEditor.
        writeFile(applications / "corvela-test-bibtex.desktop",
            "[Desktop Entry]\nType=Application\nName=BibTeX\nExec=corvela-test-bibtex %f\nMimeType=text/x-bibtex;\n");
        writeFile(config / "mimeapps.list", "[Default Applications]\ntext/x-bibtex=corvela-test-bibtex.desktop\n");
        config_ = config;
        applications_ = applications;
    }
    // Each variable that was set before gets its old value back, and each one that was unset is
    // unset again.
    ~DesktopEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    // Copying is deleted, since a copy would put the variables back a second time.
    DesktopEnvironment(const DesktopEnvironment&) = delete;
    DesktopEnvironment& operator=(const DesktopEnvironment&) = delete;

    // Installs a text editor and names it for plain text.
    void nameTextEditor(const std::string& moreKeys = {})
    {
        // moreKeys goes after the MimeType line, so keys such as "Terminal=true\n" must end with a
        // newline.
        writeFile(applications_ / "corvela-test-editor.desktop",
            "[Desktop Entry]\nType=Application\nName=Test Editor\nExec=corvela-test-editor --new-window %F\n"
            "MimeType=text/plain;\n" + moreKeys);
        // The list is written again in full, so the BibTeX entry is repeated next to the new
        // plain-text one.
        writeFile(config_ / "mimeapps.list", "[Default Applications]\ntext/x-bibtex=corvela-test-bibtex.desktop\n"
                             "text/plain=corvela-test-editor.desktop\n");
    }

private:
    static void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        // Binary mode writes the text byte for byte, with no newline translation.
        std::ofstream(path, std::ios::binary) << text;
    }
    void set(const char* name, const std::filesystem::path& value)
    {
        // The old value is stored before overwriting; nullopt marks a variable that was unset, so
        // it can be told apart from an empty one.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, QByteArray::fromStdString(value.string()));
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
    std::filesystem::path config_;
    std::filesystem::path applications_;
};

// ProgramRecorder catches programs started by the console; UrlRecorder, the handler for file URLs,
// catches any opening through QDesktopServices instead.
TEST_F(LibraryWindowTest, EditLibraryOpensTheFileInTheDesktopsTextEditor)
{
    DesktopEnvironment desktop(folder / "desktop");
    ProgramRecorder programs;
    UrlRecorder urls;
    QDesktopServices::setUrlHandler("file", &urls, "open");
    start();
    // The space in the file name checks that the path reaches the editor as one argument.
    const QString library = QString::fromStdString((folder / "my spot.bib").string());
    writeTextLines(folder / "my spot.bib", {"Channel 1", "Dimmer", "Ende"});

    // Without an editor for plain text the operator is told; the BibTeX program is never asked.
    chosenFiles << library;
    frame().menuItem("menuEditLibrary")->trigger();
    // Even though the .bib extension has a BibTeX application, nothing is started without a
    // plain-text editor.
    EXPECT_TRUE(programs.started.isEmpty());
    EXPECT_EQ(notices.size(), 1);

    desktop.nameTextEditor();
    chosenFiles << library;
    frame().menuItem("menuEditLibrary")->trigger();
    // The handler is removed before any ASSERT can return early and destroy urls while it is still
    // registered.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(programs.started.size(), 1);
    EXPECT_EQ(programs.started[0].program, "corvela-test-editor");
    // "%F" becomes the file path as a single argument after the editor's own option.
    EXPECT_EQ(programs.started[0].arguments, (QStringList{"--new-window", library}));
    EXPECT_TRUE(urls.opened.isEmpty());
    // Still one notice: the successful edit adds none.
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(LibraryWindowTest, EditLibraryShowsATerminalEditorInTheDesktopsTerminal)
{
    DesktopEnvironment desktop(folder / "desktop");
    // The editor's desktop entry says it must run in a terminal.
    desktop.nameTextEditor("Terminal=true\n");
    const auto bin = folder / "bin";
    std::filesystem::create_directories(bin);
    // An empty shell stub, made executable and put first on PATH, stands as the desktop's
    // terminal.
    writeTextLines(bin / "x-terminal-emulator", {"#!/bin/sh"});
    std::filesystem::permissions(bin / "x-terminal-emulator", std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
    ProgramRecorder programs;
    start();
    const QString library = QString::fromStdString((folder / "show.bib").string());
    writeTextLines(folder / "show.bib", {"Channel 1", "Dimmer", "Ende"});

    chosenFiles << library;
    frame().menuItem("menuEditLibrary")->trigger();
    // PATH is put back before any ASSERT can end the test.
    qputenv("PATH", path);
    ASSERT_EQ(programs.started.size(), 1);
    EXPECT_EQ(programs.started[0].program, QString::fromStdString((bin / "x-terminal-emulator").string()));
    // The terminal gets "-e" and then the editor's whole command line.
    EXPECT_EQ(programs.started[0].arguments, (QStringList{"-e", "corvela-test-editor", "--new-window", library}));
    EXPECT_TRUE(notices.isEmpty());
}

using ChannelToolsTest = ProgramTest;

TEST_F(ChannelToolsTest, InvertOnTheConsoleKeepsTheFaderAndMirrorsTheLevel)
{
    start();
    auto* fader = control<QSlider>("Fader3");
    // 255 − 200 = 55 gives the inverted level the fader is expected to keep.
    fader->setValue(55); // level 200
    answerNext(Reply::Type, "3");
    QTest::mouseClick(invertButton(), Qt::LeftButton);
    EXPECT_EQ(fader->value(), 55);
    // Inverting sets the level to 55 while the fader stays at 55.
    EXPECT_EQ(program->desk.level[3], 55);
    EXPECT_EQ(valueLabel(3).text(), "r55");

    QString preset;
    auto* panel = frame().promptPanel();
    // Records the preset text of the next question, then cancels it with Escape.
    QObject::connect(panel, &PromptPanel::opened, panel, [&, panel] {
        preset = panel->inputLine()->text();
        QTimer::singleShot(0, panel, [panel] { QTest::keyRelease(panel->inputLine(), Qt::Key_Escape); });
    });
    QTest::mouseClick(invertButton(), Qt::LeftButton);
    // The second press offers the channel given the first time.
    EXPECT_EQ(preset, "3");
}

TEST_F(ChannelToolsTest, MoveChecksTheWholeTargetBeforeMoving)
{
    start();
    program->desk.functionName.set(10, "Pan");
    // The move of three channels to 509 is refused as a whole: channel 10 keeps "Pan" and one
    // notice is shown.
    answerNext(Reply::Type, "10-12");
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "509"); });
    frame().menuItem("menuMoveChannels")->trigger();
    EXPECT_EQ(program->desk.functionName[10], "Pan");
    EXPECT_EQ(notices.size(), 1);

    answerNext(Reply::Type, "10-12");
    // A target of 11 overlaps the source; Pan lands on 11 and channel 10 shows its default name.
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "11"); });
    frame().menuItem("menuMoveChannels")->trigger();
    EXPECT_EQ(program->desk.functionName[11], "Pan");
    EXPECT_EQ(program->desk.displayName(10), "Fader10");
}

// Rows of a gauge's middle column painted in the bar colour.
int filledRows(const QImage& image, const QRect& gauge)
{
    int filled = 0;
    // Only pixels of exactly that colour count, so blended edge pixels do not add to the result.
    for (int y = gauge.top(); y <= gauge.bottom(); ++y)
        filled += image.pixelColor(gauge.center().x(), y) == QColor(0, 0, 160);
    return filled;
}

TEST_F(ChannelToolsTest, UniverseViewShowsLevelsAfterTheMaster)
{
    start();
    // The existing comment places channel 31 at the start of row two, so channel 30 ends row one.
    program->desk.level[31] = 200; // second row, first column
    program->desk.mode[31] = ChannelMode::Mastered;
    control<QSlider>("MasterFader")->setValue(127); // M = 128
    frame().menuItem("menuShowUniverse")->trigger();
    runFor(80);
    // A master of 128 roughly halves the level: 200 gives 100 on the output.
    EXPECT_EQ(program->desk.output[31], 100);
    const QRect gauge = program->universe->gaugeRect(31);
    // Integer division of the gauge height: a gauge 51 pixels high at 100 fills 51 × 100 / 255 =
    // 20 rows.
    EXPECT_EQ(filledRows(program->universe->grab().toImage(), gauge), gauge.height() * 100 / 255);
}

// A stale strip left by a partial repaint would make the screen differ from a fresh paint.
TEST_F(ChannelToolsTest, UniverseViewOnScreenMatchesAFreshPaintAfterLevelsMoveEachTick)
{
    start();
    frame().menuItem("menuShowUniverse")->trigger();
    runFor(80);
    UniverseView& view = *program->universe;
    // What the window shows: the backing store's pixels, which only the repainted strips change.
    const auto shown = [&] {
        QWidget* top = view.window();
        const QPoint at = view.mapTo(top, QPoint(0, 0));
        // Grabs the top-level window at the view's offset, which reads what is on screen, not a
        // new paint.
        return top->screen()->grabWindow(top->winId(), at.x(), at.y(), view.width(), view.height()).toImage();
    };
    // Bars up, down and across a row's others, a few levels at a time as a fade moves them.
    for (int step = 0; step < 12; ++step) {
        for (int channel = 1; channel <= kChannelCount; ++channel)
            program->desk.level[channel] = static_cast<std::uint8_t>((channel * 37 + step * (channel % 3 == 0 ? 23 : -17)) & 0xFF);
        // 40 ms per step lets the output tick and the repaint run before the next change.
        runFor(40);
    }
    // Both images are brought to one format so the comparison sees only their pixels.
    const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage onScreen = shown().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), fresh.size());
    // Channels at the row starts and ends and at both ends of the range, where strips border each
    // other.
    for (int channel : {1, 2, 30, 31, 255, 256, 509, 510}) {
        const QRect gauge = view.gaugeRect(channel);
        EXPECT_EQ(filledRows(onScreen, gauge), filledRows(fresh, gauge)) << channel;
        EXPECT_EQ(filledRows(onScreen, gauge), gauge.height() * program->desk.output[channel] / 255) << channel;
    }
    EXPECT_EQ(onScreen, fresh);
}

TEST_F(ChannelToolsTest, UniverseViewOpensAtItsSizeWhereThereIsRoomAndShowsAllChannels)
{
    start();
    for (int channel = 1; channel <= kChannelCount; ++channel)
        program->desk.level[channel] = 255;
    QMdiArea& area = *frame().mdiArea();
    auto* window = program->universe->parentWidget();
    // A frame as large as the design, then one too small for it (a 900-pixel-high screen).
    const QSize designed = QSize(UniverseView::kWidth, UniverseView::kHeight) + (window->size() - program->universe->size());
    // 0 leaves exactly the designed room; 200 leaves too little, so the view has to shrink.
    for (const int lessHeight : {0, 200}) {
        window->hide();
        frame().showNormal();
        // Resizes the main window so the MDI viewport is the designed size minus lessHeight.
        frame().resize(frame().size() + designed - area.viewport()->size() - QSize(0, lessHeight));
        runFor(30);
        frame().menuItem("menuShowUniverse")->trigger();
        runFor(80);
        // Either way the subwindow lies fully inside the viewport.
        EXPECT_TRUE(area.viewport()->rect().contains(window->geometry())) << lessHeight;
        if (lessHeight == 0) {
            EXPECT_EQ(program->universe->size(), QSize(UniverseView::kWidth, UniverseView::kHeight));
        }
        const QImage image = program->universe->grab().toImage();
        for (int channel : {1, 480, 481, 510}) {
            const QRect gauge = program->universe->gaugeRect(channel);
            EXPECT_TRUE(program->universe->rect().contains(gauge)) << channel << " with " << lessHeight;
            // Even when shrunk, each gauge keeps at least 20 pixels of height.
            EXPECT_GE(gauge.height(), 20) << channel;
            EXPECT_EQ(filledRows(image, gauge), gauge.height()) << channel << " with " << lessHeight;
        }
    }
}

TEST_F(ChannelToolsTest, EveryWindowOpensAtASizeThatShowsAllItsControls)
{
    start();
    const QRect area = frame().mdiArea()->viewport()->rect();
    for (auto* child : frame().mdiArea()->subWindowList()) {
        QWidget* window = child->widget();
        // The universe view scales with its window and is checked on its own above.
        if (window == program->universe)
            continue; // scaled to its window (above)
        frame().showChildWindow(window);
        const std::string name = window->objectName().toStdString();
        // Each window is shown at least at its size hint in both directions.
        EXPECT_GE(window->width(), window->sizeHint().width()) << name;
        EXPECT_GE(window->height(), window->sizeHint().height()) << name;
        for (auto* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisibleTo(window)) {
                EXPECT_TRUE(window->rect().contains(control->geometry())) << name << " " << control->objectName().toStdString();
            }
        }
        // Only a subwindow that can fit is required to lie inside the area.
        if (child->width() <= area.width() && child->height() <= area.height()) {
            EXPECT_TRUE(area.contains(child->geometry())) << name;
        }
    }
}

TEST_F(ChannelToolsTest, SixteenBitWindowTakesAChannelPairWhole)
{
    start();
    // Right click with Shift, Alt and Control on the empty MDI area opens the 16-bit window.
    QTest::mouseClick(frame().mdiArea()->viewport(), Qt::RightButton,
        Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, QPoint(1000, 500));
    EXPECT_TRUE(program->panTilt16->isVisible());
    auto* panFader = program->panTilt16->findChild<QSlider*>("TrackBar1");
    auto* panButton = program->panTilt16->findChild<QPushButton*>("BitBtn1");
    // 300 = 1 × 256 + 44: the coarse byte goes to channel 1 and the fine byte to channel 14.
    panFader->setValue(-300);
    EXPECT_EQ(program->desk.level[1], 1);
    EXPECT_EQ(program->desk.level[14], 44);

    answerNext(Reply::Type, "20");
    // "x" is not a channel, so the pair is left as it was and one notice is shown.
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "x"); });
    QTest::mouseClick(panButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(program->panTilt16->axis(PanTilt16Window::Pan).coarse, 1);
    EXPECT_EQ(notices.size(), 1);

    // Escape leaves the first question unanswered and only the second channel is given.
    answerNext(Reply::Escape);
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "21"); });
    QTest::mouseClick(panButton, Qt::LeftButton, Qt::ShiftModifier);
    // After this the axis is not active, so moving its fader leaves channel 1 at 7.
    EXPECT_FALSE(program->panTilt16->axis(PanTilt16Window::Pan).active());
    EXPECT_EQ(panButton->text(), "-1 / 21");
    program->desk.level[1] = 7;
    panFader->setValue(-65535);
    EXPECT_EQ(program->desk.level[1], 7);
}

} // namespace
} // namespace corvela::testing
