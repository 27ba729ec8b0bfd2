/*
 * Carries out the sequence-table commands: saving and loading sequence files, filling table A from
 * a typed programme, automatic mode, autostart, and calling tables by a selector. Each command
 * works on program_.sequences[table] together with the scene store, then refreshes the matching
 * SequenceTableWindow, the scene desk, the console and the status panel. Before any write, a save
 * runs checkSequenceSave, which can first ask for the scene file to be saved. The check runs again
 * after the file dialog. File-layer failures arrive as FileError and become notices that describe
 * the error.
 */
#include "scenes/sequence_commands.h"

#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "console/main_console.h"
#include "files/text_file.h"
#include "scenes/membership_list.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_operations.h"
#include "scenes/sequence_table_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvela {

namespace {
constexpr int kSequenceFilePanel = 5;

// Converts a std::string, read as UTF-8, into a QString.
QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

// Parented to the main console, so this object is destroyed together with it.
SequenceCommands::SequenceCommands(Program& program) : QObject(program.mainConsole), program_(program)
{
    setObjectName("SequenceCommands");
    // The console's SQa-SQd toggle their table without asking.
    const char* buttons[kSequenceTables] = {"ButtonSQa", "ButtonSQb", "ButtonSQc", "ButtonSQd"};
    for (int table = 0; table < kSequenceTables; ++table) {
        // A button that is not found is skipped; the others are still wired.
        if (auto* button = program.mainConsole->findChild<QPushButton*>(buttons[table])) {
            button->setEnabled(true);
            // Table 0 to 3 gives letters a to d, which go through the same selector path as typed
            // calls.
            const QString letter(QChar('a' + table));
            connect(button, &QPushButton::clicked, this, [this, letter] { callSequence(letter); });
        }
    }
    // Scene list entries are dragged into the tables.
    if (auto* list = program.sceneDesk->findChild<QListWidget*>("ListBox1")) {
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
    }
}

MainFrame& SequenceCommands::frame() const
{
    return *program_.frame;
}

SequenceTableWindow& SequenceCommands::window(int table) const
{
    return *program_.sequenceWindows[static_cast<std::size_t>(table)];
}

QString SequenceCommands::text(Slot slot) const
{
    return frame().text(slot);
}

QString SequenceCommands::message(ExtraText text) const
{
    return fromUtf8(extraText(frame().language(), text));
}

void SequenceCommands::notice(const QString& text) const
{
    showNotice(program_.frame, "Corvela", text);
}

std::vector<std::filesystem::path> SequenceCommands::sceneFolders() const
{
    // The data folder and the working folder are handed to the file layer when it looks for scene
    // files.
    return {program_.directories.data, program_.directories.working};
}

void SequenceCommands::showTable(int table)
{
    frame().showChildWindow(&window(table));
}

// ---- Files -----------------------------------------------------------------------------------

void SequenceCommands::saveTable(int table)
{
    SequenceTable& sequence = *program_.sequences[static_cast<std::size_t>(table)];
    const auto verdict = checkSequenceSave(sequence, program_.scenes);
    // When only the scene file is unsaved, the scenes are saved and the check runs again; if it
    // still fails, for example because that save was cancelled, the table save stops without a
    // further notice.
    if (verdict.check == SequenceSaveCheck::ScenesUnsaved) {
        notice(text(Slot::SaveScenesFirst));
        program_.sceneCommands->saveScenes();
        if (!checkSequenceSave(sequence, program_.scenes).ready())
            return;
    } else if (!verdict.ready()) {
        refuseSave(sequence, verdict);
        return;
    }
    FileDialogRequest request;
    request.save = true;
    request.folder = fromUtf8(program_.directories.data.string());
    request.filter = text(Slot::SequenceSaveFilter);
    request.defaultSuffix = "squ";
    const QString chosen = chooseFile(program_.frame, request);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    // The dialog waited: the table is checked again before it is written.
    if (const auto again = checkSequenceSave(sequence, program_.scenes); !again.ready()) {
        refuseSave(sequence, again);
        return;
    }
    try {
        saveSequence(sequence, program_.scenes, chosen.toStdString());
    } catch (const FileError& error) {
        notice(message(ExtraText::SequenceFileNotSaved) + "\n" + frame().describe(error));
        return;
    }
    // The file is remembered for autostart and shown in the status panel only after a successful
    // write.
    program_.settings.lastSequenceFile = chosen.toStdString();
    frame().statusPanel(kSequenceFilePanel)->setText(text(Slot::SequenceLabel) + chosen);
    window(table).showRows();
}

void SequenceCommands::refuseSave(const SequenceTable& sequence, const SequenceSaveVerdict& verdict) const
{
    switch (verdict.check) {
    case SequenceSaveCheck::MixedScenes:
        notice(message(ExtraText::SequenceScenesOfSeveralFiles));
        break;
    case SequenceSaveCheck::SceneNotInSceneFile:
        // The message's placeholders take, in order, the table letter, the row, the scene and the
        // count from the verdict.
        notice(message(ExtraText::SequenceRowNotInSceneFile)
                   .arg(QChar(sequence.letter()))
                   .arg(verdict.row)
                   .arg(verdict.scene)
                   .arg(verdict.count));
        break;
    // Every other check that is not ready gets the without-scene-file message.
    default:
        notice(message(ExtraText::SequenceWithoutSceneFile));
        break;
    }
}

void SequenceCommands::loadTable(int table)
{
    FileDialogRequest request;
    request.folder = fromUtf8(program_.directories.data.string());
    request.filter = text(Slot::SequenceOpenFilter);
    request.defaultSuffix = "squ";
    const QString chosen = chooseFile(program_.frame, request);
    // A cancelled dialog still redraws the console.
    if (chosen.isEmpty()) {
        program_.mainConsole->redraw();
        return;
    }
    loadFile(table, chosen.toStdString());
}

bool SequenceCommands::loadFile(int table, const std::filesystem::path& file)
{
    try {
        // The comparison is exact, so only a lower-case ".seq" takes the import path; it fills
        // table A whatever table was asked for.
        if (file.extension() == ".seq") {
            // The older sequence always fills table A.
            const auto load = importOlderSequence(*program_.sequences[0], program_.scenes, program_.desk, file, sceneFolders());
            // The import filled table A; the membership list and the grid show it.
            showProgramme(load.programme);
            // No longest fade time is passed after an import.
            afterLoad(0, 0);
        } else {
            // Other files load into the requested table with the TableRange placement and report
            // their longest fade time for the slider.
            const auto load = loadSequence(*program_.sequences[static_cast<std::size_t>(table)], program_.scenes,
                program_.desk, file, sceneFolders(), SequencePlacement::TableRange);
            afterLoad(table, load.longestFadeTime);
        }
    } catch (const FileError& error) {
        notice(message(ExtraText::SequenceFileNotLoaded) + "\n" + frame().describe(error));
        return false;
    }
    // Only a load that did not throw becomes the remembered file.
    program_.settings.lastSequenceFile = file.string();
    return true;
}

bool SequenceCommands::loadAndStart(int table, const std::filesystem::path& file)
{
    if (!loadFile(table, file))
        return false;
    frame().statusPanel(kSequenceFilePanel)->setText(text(Slot::SequenceLabel) + " " + fromUtf8(file.string()));
    // A table that ran before starts afresh with the new steps.
    window(table).stop();
    window(table).start();
    return true;
}

void SequenceCommands::afterLoad(int table, int longestFadeTime)
{
    // The slider is widened before the desk list and the console are refreshed, and the table's
    // window is shown last.
    program_.sceneDesk->widenSlider(longestFadeTime);
    program_.sceneDesk->listChanged();
    program_.console.refresh();
    program_.mainConsole->redraw();
    window(table).showRows();
    showTable(table);
}

void SequenceCommands::showProgramme(const std::vector<int>& scenes)
{
    MembershipList& members = *program_.membershipList;
    members.clearMembers();
    for (std::size_t position = 0; position < scenes.size(); ++position) {
        const int scene = scenes[position];
        // Each member entry reads " <scene>) <name>".
        members.list()->addItem(" " + QString::number(scene) + ") " + fromUtf8(program_.scenes.scene(scene).name));
    }
    window(0).showRows();
}

// ---- Programme ---------------------------------------------------------------------------

void SequenceCommands::createSequence()
{
    auto& store = program_.scenes;
    for (;;) {
        const QString listAnswer = frame().ask(PromptType::Input, text(Slot::ProgrammeTitle), text(Slot::ProgrammePrompt));
        // A cancelled or empty list answer ends the command.
        if (listAnswer == kCancelAnswer || listAnswer.isEmpty())
            return;
        // A dwell time of 0 is replaced by the default before it is offered.
        if (store.defaultDwellTime == 0)
            store.defaultDwellTime = kDefaultDwellTime;
        const QString dwellAnswer = frame().ask(PromptType::Input, text(Slot::ProgrammeDwellTitle),
            text(Slot::ProgrammeDwellPrompt), QString::number(store.defaultDwellTime));
        // Cancel at the dwell question also resets the stored dwell time to the default.
        if (dwellAnswer == kCancelAnswer) {
            store.defaultDwellTime = kDefaultDwellTime;
            return;
        }
        const auto dwell = programmeDwellAnswer(dwellAnswer.toStdString());
        if (!dwell) {
            notice(text(Slot::WholeNumbersOnly));
            continue; // asked again from the list on
        }
        store.defaultDwellTime = *dwell;
        const ProgrammeList programme = parseProgrammeList(listAnswer.toStdString());
        // Table A is filled from the parsed scenes even when part of the list could not be read;
        // the notice below then reports the bad part.
        fillFromProgramme(*program_.sequences[0], store, programme.scenes, store.defaultDwellTime);
        showProgramme(programme.scenes);
        if (programme.badPart)
            notice(text(Slot::InputError));
        showTable(0);
        return;
    }
}

// ---- Automatic mode and calls --------------------------------------------------------------

void SequenceCommands::automaticOn()
{
    window(0).start();
}

void SequenceCommands::automaticOff()
{
    window(0).stop();
}

void SequenceCommands::toggleAutostart()
{
    program_.settings.autostartSequenceA = !program_.settings.autostartSequenceA;
    // The menu tick follows the setting after every toggle.
    if (QAction* item = frame().menuItem("menuAutostartSequenceA"))
        item->setChecked(program_.settings.autostartSequenceA);
}

void SequenceCommands::autostartIfSet()
{
    // The menu tick is synced even when autostart is off.
    if (QAction* item = frame().menuItem("menuAutostartSequenceA"))
        item->setChecked(program_.settings.autostartSequenceA);
    if (!program_.settings.autostartSequenceA || program_.settings.lastSequenceFile.empty())
        return;
    // A stored relative name is resolved against the program's directories.
    const std::filesystem::path file = program_.directories.resolve(program_.settings.lastSequenceFile);
    std::error_code error;
    // The error_code overload does not throw, so a missing or unreadable file ends the autostart
    // silently.
    if (!std::filesystem::is_regular_file(file, error))
        return;
    try {
        // Autostart uses the AfterSceneList placement, unlike the TableRange placement of the menu
        // loads.
        loadSequence(*program_.sequences[0], program_.scenes, program_.desk, file, sceneFolders(),
            SequencePlacement::AfterSceneList);
    } catch (const FileError& fault) {
        notice(message(ExtraText::SequenceFileNotLoaded) + "\n" + frame().describe(fault));
        return;
    }
    frame().statusPanel(kSequenceFilePanel)->setText(text(Slot::SequenceLabel) + " " + fromUtf8(file.string()));
    afterLoad(0, 0);
    window(0).start();
}

void SequenceCommands::callSequenceByKey()
{
    // Typing into a grid cell is not a call.
    if (auto* focus = QApplication::focusWidget(); qobject_cast<QLineEdit*>(focus)) {
        for (auto* table : program_.sequenceWindows) {
            if (table && table->isAncestorOf(focus))
                return;
        }
    }
    // The prompt title is the first 8 characters of the table A stop text.
    const QString title = text(Slot::SequenceAStop).left(8);
    const QString answer = frame().ask(PromptType::Input, title, title + " :", fromUtf8(program_.sequenceSelector));
    // The typed selector is kept, cut to 255 characters, as the default for the next call.
    program_.sequenceSelector = answer.left(255).toStdString();
    callSequence(answer);
}

void SequenceCommands::callSequence(const QString& selector)
{
    program_.sequenceSelector = selector.left(255).toStdString();
    // A selector that names no table does nothing; a valid one starts a stopped table or stops a
    // running one.
    if (const auto table = tableOfSelector(program_.sequenceSelector))
        window(*table).toggleRunning();
}

bool SequenceCommands::confirmTablesSaved()
{
    for (int table = 0; table < kSequenceTables; ++table) {
        if (program_.sequences[static_cast<std::size_t>(table)]->saved)
            continue;
        // Relies on the question slots for tables A to D following UnsavedSequenceAQuestion in
        // table order.
        const Slot question = static_cast<Slot>(static_cast<int>(Slot::UnsavedSequenceAQuestion) + table);
        // A yes saves that table and stops the check. A no moves on to the next table. The result
        // is true only when every table is saved or its save was declined.
        if (frame().ask(PromptType::YesNoTitled, text(Slot::ConfirmationTitle), text(question)) == "1") {
            saveTable(table); // the operator closes again afterwards
            return false;
        }
    }
    return true;
}

} // namespace corvela
