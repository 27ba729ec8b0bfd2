#pragma once
// Starts the whole program in-process on a temporary program folder, with the recording
// converter in place of USB, and offers helpers that answer the prompt panel by real key events.

#include "app/file_dialogs.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/main_frame.h"
#include "app/start_screen.h"
#include "console/main_console.h"
#include "output/recording_transport.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

namespace corvela::testing {

class ProgramTest : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("corvela-ui-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::shared_ptr<RecordingTransport::Record> record = std::make_shared<RecordingTransport::Record>();
    std::unique_ptr<Program> program;
    QStringList notices;
    NoticeHandler previousHandler;
    // File dialogs answer with the next queued file (an empty queue cancels) and are recorded.
    QList<ChosenFile> chosenFiles;
    std::vector<FileDialogRequest> dialogs;
    FileDialogHandler previousDialog;

    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(CORVELA_DATA) / "corvela.de", folder / "corvela.ini");
        previousHandler = setNoticeHandler([this](const QString&, const QString& text) { notices << text; });
        previousDialog = setFileDialogHandler([this](const FileDialogRequest& request) {
            dialogs.push_back(request);
            return chosenFiles.isEmpty() ? ChosenFile() : chosenFiles.takeFirst();
        });
    }

    void TearDown() override
    {
        program.reset();
        setNoticeHandler(previousHandler);
        setFileDialogHandler(previousDialog);
        std::filesystem::remove_all(folder);
    }

    void start()
    {
        program = createProgram(folder, std::make_unique<RecordingTransport>(record));
        ASSERT_TRUE(program);
        // The start screen's second is not waited for.
        if (program->startScreen)
            program->startScreen->finishStartUp();
        program->frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program->frame));
    }

    MainFrame& frame() { return *program->frame; }
    MainConsole& console() { return *program->mainConsole; }
    // Group and device windows carry the console's control names too ("Fader1", "FNR1", "Wert1"):
    // the console's own come first.
    template <typename T = QWidget>
    T* control(const char* name)
    {
        auto* found = console().findChild<T*>(name);
        if (!found)
            found = frame().findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The console's controls, found by the objectNames they carry.
    QPushButton* blackoutButton() { return control<QPushButton>("BitBtn6"); }
    QPushButton* invertButton() { return control<QPushButton>("Button14"); }
    QPushButton* resetButton() { return control<QPushButton>("Resetbtn"); }
    QPushButton* createSceneButton() { return console().findChild<QPushButton*>("Button1"); } // the prompt has one too
    QScrollBar* channelScrollBar() { return control<QScrollBar>("LMDScrollBar1"); }
    QLabel* masterValueLabel() { return control<QLabel>("MasterWert"); }
    FlashButton* flashButton(int fader) { return control<FlashButton>(qPrintable(QStringLiteral("FNR%1").arg(fader))); }
    ValueLabel& valueLabel(int fader) { return *control<ValueLabel>(qPrintable(QStringLiteral("Wert%1").arg(fader))); }
    QMenu* faderMenu() { return console().findChild<QMenu*>("FaderPopup"); }
    QAction* faderMenuItem(const char* name) { return faderMenu()->findChild<QAction*>(name); }

    // Lets the event loop run for a while (output ticks included).
    // Runs the event loop as the program does, sleeping between events (the desk hands its
    // levels to the output tick's thread each time it is about to sleep).
    static void runFor(int milliseconds)
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::vector<Packet> packets()
    {
        program->link.waitIdle();
        return record->packets();
    }

    // The next question is answered by typing into the panel (or clicking its buttons).
    enum class Reply { Type, Enter, Escape, Yes, No };
    void answerNext(Reply reply, const QString& typed = {})
    {
        auto* panel = frame().promptPanel();
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(panel, &PromptPanel::opened, panel, [panel, reply, typed, connection] {
            QObject::disconnect(*connection);
            QTimer::singleShot(0, panel, [panel, reply, typed] { performReply(panel, reply, typed); });
        });
    }

    // Answers the coming questions one after another and records the text each asked.
    struct Answer {
        Reply reply;
        QString typed = {};
    };
    QStringList asked;
    void answerInOrder(std::vector<Answer> answers)
    {
        auto* panel = frame().promptPanel();
        auto queue = std::make_shared<std::deque<Answer>>(answers.begin(), answers.end());
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(panel, &PromptPanel::opened, panel, [this, panel, queue, connection] {
            const Answer next = queue->front();
            queue->pop_front();
            if (queue->empty())
                QObject::disconnect(*connection);
            asked << panel->findChild<QLabel*>("PromptText")->text();
            QTimer::singleShot(0, panel, [panel, next] { performReply(panel, next.reply, next.typed); });
        });
    }

    // Types into a table cell as an operator does: the cell's window shown and active, a double
    // click opens the cell's editor, the typed text replaces what it held, Return commits it.
    // Letters Qt Test cannot type (it types ASCII only) go in as key events carrying their text;
    // `paste` adds the clipboard's text with Ctrl+V.
    void typeIntoCell(QWidget* window, QTableWidget* grid, int row, int column, const QString& typed, bool paste = false)
    {
        frame().showChildWindow(window);
        window->activateWindow();
        grid->setFocus();
        const QModelIndex index = grid->model()->index(row, column); // an empty cell has no item yet
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "a double click opens the cell's editor";
        editor->selectAll();
        for (const QChar letter : typed) {
            if (letter.unicode() < 0x80) {
                QTest::keyClick(editor, letter.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
            }
        }
        if (paste)
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    static void performReply(PromptPanel* panel, Reply reply, const QString& typed)
    {
        auto* edit = panel->inputLine();
        switch (reply) {
        case Reply::Type:
        case Reply::Enter:
            edit->clear();
            // Qt Test types ASCII only; other letters go in as typed text.
            for (const QChar letter : typed) {
                if (letter.unicode() < 0x80)
                    QTest::keyClick(edit, letter.toLatin1());
                else
                    edit->insert(letter);
            }
            QTest::keyRelease(edit, Qt::Key_Return);
            break;
        case Reply::Escape:
            QTest::keyRelease(edit, Qt::Key_Escape);
            break;
        case Reply::Yes:
            QTest::mouseClick(panel->firstButton(), Qt::LeftButton);
            break;
        case Reply::No:
            QTest::mouseClick(panel->secondButton(), Qt::LeftButton);
            break;
        }
    }
};

// Whether a library whose file name holds the text is mapped into this process.
inline bool libraryLoaded(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace corvela::testing
