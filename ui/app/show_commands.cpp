/*
 * Saves, opens and tracks a show: a folder holding a manifest and one file for each part of the
 * desk. writeParts turns each ShowPartKind into files through writePart and records the windows
 * and live state in the manifest. openShowFolder reads every part into a ShowRead first and only
 * then replaces the desk. Unsaved work is found by comparing fingerprints, the bytes writePart
 * would produce, with a baseline taken after each save, open and start-up. An application-wide
 * event filter and the table ticks drive a single-shot timer that writes a recovery show;
 * startUpFinished offers it when its manifest is not marked closed.
 */
#include "app/show_commands.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/show_parts.h"
#include "app/show_texts.h"
#include "app/start_screen.h"
#include "app/texts.h"
#include "console/led_par_window.h"
#include "console/library.h"
#include "console/main_console.h"
#include "devices/device_commands.h"
#include "devices/device_window.h"
#include "devices/group_commands.h"
#include "devices/group_files.h"
#include "devices/group_window.h"
#include "devices/stage_plan_window.h"
#include "effects/macro_editor.h"
#include "effects/macro_files.h"
#include "effects/sync_groups.h"
#include "effects/sync_groups_window.h"
#include "scenes/function_key_table_window.h"
#include "scenes/scene_desk.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_operations.h"
#include "scenes/sequence_table_window.h"
#include "sound/sound_settings.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace corvela {

namespace {

// A function-local static, so the handler exists from its first use; while it is empty the real
// message box asks.
CloseQuestionHandler& closeQuestionHandler()
{
    static CloseQuestionHandler handler;
    return handler;
}

CloseChoice askInBox(QWidget* parent, const QString& title, const QString& text, Language language)
{
    // An installed handler answers in place of the box, so the question can be answered without a
    // window.
    if (closeQuestionHandler())
        return closeQuestionHandler()(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    auto* save = box.addButton(qtText(showText(language, ShowText::SaveAll)), QMessageBox::AcceptRole);
    auto* discard = box.addButton(qtText(showText(language, ShowText::CloseWithoutSaving)), QMessageBox::DestructiveRole);
    auto* cancel = box.addButton(qtText(showText(language, ShowText::Cancel)), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel); // Escape answers cancel
    box.exec();
    if (box.clickedButton() == save)
        return CloseChoice::SaveAll;
    if (box.clickedButton() == discard)
        return CloseChoice::CloseWithoutSaving;
    // Anything but the save and discard buttons counts as Cancel, so nothing is lost by default.
    return CloseChoice::Cancel;
}

// The data folder is where devices, their icons and the stage are written and looked for: a show
// uses it for the time it writes or reads them, so the devices' own code serves the show too.
class DataFolderInShow {
public:
    // Points the data folder at the show for the object's lifetime; the destructor puts the old
    // folder back, also when a write or read throws.
    DataFolderInShow(Directories& directories, const std::filesystem::path& show)
        : directories_(directories), kept_(directories.data)
    {
        directories_.data = show;
    }
    ~DataFolderInShow() { directories_.data = kept_; }
    // Not copyable, since a copy would restore the folder a second time.
    DataFolderInShow(const DataFolderInShow&) = delete;
    DataFolderInShow& operator=(const DataFolderInShow&) = delete;

private:
    Directories& directories_;
    std::filesystem::path kept_;
};

// The four sequence tables' part kinds, indexed by table number 0 to 3.
constexpr std::array kTables{ShowPartKind::SequenceA, ShowPartKind::SequenceB, ShowPartKind::SequenceC,
    ShowPartKind::SequenceD};

ShowPartKind macroPart(int number)
{
    // Relies on Macro1 to Macro8 being consecutive in ShowPartKind; e.g. number 3 gives Macro1 +
    // 2, which is Macro3.
    return static_cast<ShowPartKind>(static_cast<int>(ShowPartKind::Macro1) + number - 1);
}

// Parts whose unsaved state the show keeps; scenes and tables keep their own flags.
constexpr std::array kTrackedParts{ShowPartKind::Devices, ShowPartKind::Groups, ShowPartKind::LedPar,
    ShowPartKind::SyncGroups, ShowPartKind::Macro1, ShowPartKind::Macro2, ShowPartKind::Macro3, ShowPartKind::Macro4,
    ShowPartKind::Macro5, ShowPartKind::Macro6, ShowPartKind::Macro7, ShowPartKind::Macro8,
    ShowPartKind::FunctionKeyCells};

// Every part read before anything changes.
struct ShowRead {
    ShowManifest manifest;
    std::optional<SceneFileContent> scenes;
    std::optional<SceneFileContent> levels;
    // Only the sequence file's path is kept: its scene file was found and read just to check it,
    // and the loading comes later.
    std::array<std::optional<std::filesystem::path>, kSequenceTables> tables;
    std::optional<GroupFileContent> groups;
    // The device group file's path; each device file it lists was read only to check it.
    std::optional<std::filesystem::path> devices;
    // The stage plan's look, read while the data folder points at the show.
    std::optional<StagePlanWindow::Look> stage;
    std::optional<std::vector<LedParDesk>> ledPar;
    std::optional<std::vector<SyncGroup>> syncGroups;
    std::array<std::optional<MacroFileContent>, kMacroSlots> macros;
    std::optional<std::vector<FunctionKeyRow>> functionKeyRows;
    std::optional<std::vector<ChannelFunction>> library;
    std::optional<StartSettings> settings;
    std::optional<FunctionKeyTable> functionKeys;
    std::optional<SoundSettings> sound;
};

} // namespace

void showPartSaved(Program& program, ShowPartKind kind)
{
    // Does nothing while the show commands do not exist yet; otherwise the saved part takes a new
    // baseline and stops counting as unsaved.
    if (program.showCommands)
        program.showCommands->partSaved(kind);
}

CloseQuestionHandler setCloseQuestionHandler(CloseQuestionHandler handler)
{
    // Returns the handler it replaces, so a caller can put it back.
    return std::exchange(closeQuestionHandler(), std::move(handler));
}

// Parented to the main frame, so it lives as long as that frame does.
ShowCommands::ShowCommands(Program& program) : QObject(program.frame), program_(program)
{
    setObjectName("ShowCommands");
    autosaveTimer_ = new QTimer(this);
    // Single-shot and never restarted while running, which allows at most one autosave per
    // kAutosaveDelay.
    autosaveTimer_->setSingleShot(true);
    autosaveTimer_->setInterval(kAutosaveDelay);
    connect(autosaveTimer_, &QTimer::timeout, this, &ShowCommands::autosave);
    try {
        // The list lives in the program directory, not in the data folder.
        recent_ = readRecentShows(program_.directories.program / kRecentShowsName);
    } catch (const FileError&) {
        recent_.clear(); // a damaged list is only a convenience lost
    }
    connect(program_.frame, &MainFrame::languageChanged, this, &ShowCommands::showRecentShows);
    // A table's step or fade tick may move levels; the output tick's news reaches deskMayHaveChanged
    // through the program.
    for (auto* window : program_.sequenceWindows)
        connect(window->timer(), &QTimer::timeout, this, &ShowCommands::deskMayHaveChanged);
    showRecentShows();
    // Every event of the application passes through eventFilter, which starts the autosave timer.
    qApp->installEventFilter(this);
}

QString ShowCommands::text(ShowText which) const
{
    // In the frame's language at the time of the call, so texts follow a language change.
    return qtText(showText(program_.frame->language(), which));
}

std::filesystem::path ShowCommands::recoveryFolder() const
{
    // The recovery show always has the same folder in the program directory.
    return program_.directories.program / kRecoveryShowName;
}

// ---- Writing -----------------------------------------------------------------------------

std::vector<ShowPart> ShowCommands::writePart(ShowPartKind kind, const std::filesystem::path& folder)
{
    // Each part writes one file under its part name; tables also write their own scene file, and
    // devices write device and icon files. The list returned names only the main file and is empty
    // when the part had nothing to write.
    const std::string name = showPartFileName(kind);
    const auto file = folder / name;
    const std::vector<ShowPart> written{{kind, name}};
    Program& p = program_;
    switch (kind) {
    case ShowPartKind::Scenes:
        // Scenes that checkSave does not find Ready are left out of the show and the manifest.
        if (checkSave(p.scenes) != SaveCheck::Ready)
            return {};
        writeSceneFile(file, sceneFileToSave(p.scenes, p.desk));
        return written;
    case ShowPartKind::Levels:
        writeSceneFile(file, levelsToShow(p.desk));
        return written;
    case ShowPartKind::SequenceA:
    case ShowPartKind::SequenceB:
    case ShowPartKind::SequenceC:
    case ShowPartKind::SequenceD: {
        // e.g. SequenceC gives table 2.
        const int table = static_cast<int>(kind) - static_cast<int>(ShowPartKind::SequenceA);
        const SequenceTable& sequence = *p.sequences[static_cast<std::size_t>(table)];
        // An empty table writes nothing; opening such a show then leaves the table cleared.
        if (sequence.rows.empty())
            return {};
        // The table's scenes go to a scene file named for the table, and the sequence file refers
        // to it by that name.
        const ShowTable shown = tableToShow(sequence, p.scenes, p.desk, showTableSceneFileName(table));
        writeSceneFile(folder / showTableSceneFileName(table), shown.scenes);
        writeSequenceFile(file, shown.sequence);
        return written;
    }
    case ShowPartKind::Groups:
        // Each group window first records its place, so the file holds the current places.
        for (auto* window : p.groupWindows)
            window->keepPlace();
        writeGroupFile(file, p.groups, p.desk);
        return written;
    case ShowPartKind::Devices: {
        if (p.devices.devices().empty())
            return {};
        // Device files and icons are written while the data folder points at the show.
        DataFolderInShow inShow(p.directories, folder);
        std::vector<std::filesystem::path> files;
        for (const auto& [number, device] : p.devices.devices()) {
            const auto deviceFile = deviceFileOf(folder, p.devices.fileStem(number), DeviceFileKind::Device);
            writeDeviceFile(deviceFile, device, p.desk, p.deviceWindows.at(number)->place());
            files.push_back(deviceFile.filename()); // relative: the show can move
            p.stagePlan->writeIconFiles(number);
        }
        writeDeviceGroupFile(file, files);
        p.stagePlan->writeGroupStage(file);
        return written;
    }
    case ShowPartKind::LedPar:
        // An empty board writes no file.
        if (p.ledPar->board().count() == 0)
            return {};
        writeLedParFile(file, p.ledPar->board().desks());
        return written;
    case ShowPartKind::SyncGroups: {
        std::vector<SyncGroup> groups;
        // Empty panel slots are skipped, and no groups at all writes no file.
        for (const auto& panel : p.syncGroups->panels())
            if (panel)
                groups.push_back(panel->group());
        if (groups.empty())
            return {};
        writeSyncFile(file, groups);
        return written;
    }
    case ShowPartKind::Macro1:
    case ShowPartKind::Macro2:
    case ShowPartKind::Macro3:
    case ShowPartKind::Macro4:
    case ShowPartKind::Macro5:
    case ShowPartKind::Macro6:
    case ShowPartKind::Macro7:
    case ShowPartKind::Macro8: {
        // e.g. Macro4 gives slot 4; a slot that is not created writes nothing.
        const int number = static_cast<int>(kind) - static_cast<int>(ShowPartKind::Macro1) + 1;
        if (!p.macros.isCreated(number))
            return {};
        writeMacroFile(file, macroFileContent(p.macros.slot(number)));
        return written;
    }
    case ShowPartKind::FunctionKeyCells:
        // When every row equals a default row, there is nothing to keep and no file is written.
        if (std::all_of(p.functionKeyRows.begin(), p.functionKeyRows.end(),
                [](const FunctionKeyRow& row) { return row == FunctionKeyRow{}; }))
            return {};
        writeFunctionKeyTableFile(file, p.functionKeyRows);
        return written;
    case ShowPartKind::Library:
        // The library covers channels 1 to kChannelCount.
        writeLibrary(file, p.desk, 1, kChannelCount, true);
        return written;
    case ShowPartKind::StartSettingsFile:
        // Copies the console's current start settings into p.settings before they are written.
        p.mainConsole->takeStartSettings();
        writeStartSettings(file, p.settings);
        return written;
    case ShowPartKind::FunctionKeys:
        writeFunctionKeys(file, p.functionKeys);
        return written;
    case ShowPartKind::SoundSettingsFile:
        writeShowSoundSettings(file, p.soundControl.sound);
        return written;
    // Count is not a part, so it writes nothing.
    case ShowPartKind::Count:
        break;
    }
    return {};
}

ShowManifest ShowCommands::writeParts(const std::filesystem::path& folder, bool closed)
{
    ShowManifest manifest;
    // True for the operator's saves and false for the recovery show, whose unclosed manifest marks
    // a session that did not end normally.
    manifest.closed = closed;
    manifest.masterPosition = program_.desk.masterPosition;
    manifest.outputRunning = program_.output.running();
    const LiveShowState live = liveShowState(program_.desk, program_.macros);
    manifest.macrosRunning = live.macrosRunning;
    manifest.macroSlotsEnabled = live.macroSlotsEnabled;
    // Each kind in enum order; parts with nothing to write leave no entry, so the manifest lists
    // only files that exist.
    for (std::size_t kind = 0; kind < kShowPartKinds; ++kind) {
        const auto parts = writePart(static_cast<ShowPartKind>(kind), folder);
        manifest.parts.insert(manifest.parts.end(), parts.begin(), parts.end());
    }
    // From the back to the front, so opening raises them in this order.
    for (auto* child : program_.frame->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
        const QWidget* window = child->widget();
        // Device windows come back with their devices, under numbers of their own.
        if (!window || window->objectName().isEmpty() || qobject_cast<const DeviceWindow*>(window))
            continue;
        const QRect place = child->geometry();
        // Hidden or minimized windows are recorded as not shown, together with their frame
        // geometry.
        manifest.windows.push_back({window->objectName().toStdString(), child->isVisible() && !child->isMinimized(),
            place.left(), place.top(), place.width(), place.height()});
    }
    // The manifest goes last, into the same folder as the parts.
    writeShowManifest(folder / kShowManifestName, manifest);
    return manifest;
}

void ShowCommands::writeShow(const std::filesystem::path& folder)
{
    // writeParts fills the folder that writeShowFolder hands it, with the manifest marked closed.
    writeShowFolder(folder, [this](const std::filesystem::path& fresh) { writeParts(fresh, true); });
    // What the show holds is saved now.
    if (checkSave(program_.scenes) == SaveCheck::Ready) {
        program_.scenes.saved = true;
        program_.scenes.lastSceneFile = folder / showPartFileName(ShowPartKind::Scenes);
    }
    for (int table = 0; table < kSequenceTables; ++table) {
        auto& sequence = *program_.sequences[static_cast<std::size_t>(table)];
        if (!sequence.rows.empty()) {
            sequence.saved = true;
            sequence.sequenceFile = folder / showPartFileName(kTables[static_cast<std::size_t>(table)]);
        }
    }
    // The parts just written become the reference for unsaved work.
    takeBaseline();
    currentShow_ = folder;
    rememberShow(folder);
}

bool ShowCommands::saveSoundSettings()
{
    try {
        // Writes the sound settings' own file with the current password; a failure is reported and
        // gives false.
        program_.soundControl.save(program_.soundControl.password);
        return true;
    } catch (const FileError& error) {
        showNotice(program_.frame, "Corvela",
            qtText(extraText(program_.frame->language(), ExtraText::SoundSettingsNotSaved)) + "\n" +
                program_.frame->describe(error));
        return false;
    }
}

void ShowCommands::saveShow()
{
    MainFrame& frame = *program_.frame;
    FileDialogRequest request = fileRequest(true, program_.directories.data, text(ShowText::ShowFilter), "");
    // The dialog proposes the current show's folder name, or Show.show for a new show.
    request.proposedName = currentShow_ ? QString::fromStdString(currentShow_->filename().string()) : "Show.show";
    const QString chosen = chooseFile(&frame, request);
    if (chosen.isEmpty())
        return;
    // A name chosen is the show's folder; the manifest chosen in one stands for its folder.
    std::filesystem::path path = chosen.toStdString();
    if (path.filename() == kShowManifestName)
        path = path.parent_path();
    try {
        // A FileError here leaves every saved flag as it was, because writeShow marks the work
        // saved only after the folder is written.
        writeShow(showFolderName(path));
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", text(ShowText::ShowNotSaved) + "\n" + frame.describe(error));
        return;
    }
    // The sound settings' own file follows the show saved.
    if (program_.soundControl.unsaved())
        saveSoundSettings();
}

// ---- Opening -----------------------------------------------------------------------------

void ShowCommands::openShow()
{
    MainFrame& frame = *program_.frame;
    const QString chosen =
        chooseFile(&frame, fileRequest(false, program_.directories.data, text(ShowText::ShowFilter), "ini"));
    if (chosen.isEmpty())
        return;
    std::filesystem::path folder = chosen.toStdString();
    if (folder.filename() == kShowManifestName)
        folder = folder.parent_path();
    openShowFolder(folder);
}

// Opens in two phases. First every file is read and checked into `read`, so a FileError or a
// refused stage plan returns false with the desk untouched. Only then is the desk replaced part by
// part. With `recovery`, the scenes, tables and sound count as unsaved, and the show becomes
// neither current nor recent.
bool ShowCommands::openShowFolder(const std::filesystem::path& folder, bool recovery)
{
    MainFrame& frame = *program_.frame;
    Program& p = program_;
    ShowRead read;
    try {
        read.manifest = readShowManifest(folder / kShowManifestName);
        // The file named by the part's manifest entry, or nothing when the show has no such part.
        const auto fileOf = [&](ShowPartKind kind) -> std::optional<std::filesystem::path> {
            if (const ShowPart* part = read.manifest.part(kind))
                return showPartFile(folder, *part);
            return std::nullopt;
        };
        if (const auto file = fileOf(ShowPartKind::Scenes))
            read.scenes = readSceneFile(*file);
        if (const auto file = fileOf(ShowPartKind::Levels))
            read.levels = readSceneFile(*file);
        for (int table = 0; table < kSequenceTables; ++table) {
            if (const auto file = fileOf(kTables[static_cast<std::size_t>(table)])) {
                const auto content = readSequenceFile(*file);
                // The table's scene file is looked for beside the sequence file; if it is missing,
                // the opening fails with SceneFileNotFound.
                const auto scenes = findNamedFile(content.sceneFile, {file->parent_path()});
                if (!scenes)
                    throw FileError(*file, 1, FileFault::SceneFileNotFound, {content.sceneFile});
                // Read only to prove it readable; loadSequence reads it again when the desk is
                // replaced.
                readSceneFile(*scenes);
                read.tables[static_cast<std::size_t>(table)] = file;
            }
        }
        if (const auto file = fileOf(ShowPartKind::Groups))
            read.groups = readGroupFile(*file, GroupFileKind::Current);
        if (const auto file = fileOf(ShowPartKind::Devices)) {
            // Each listed device file must exist beside the group file and read without error.
            for (const auto& written : readDeviceGroupFile(*file)) {
                const auto found = findNamedFile(written, {file->parent_path()});
                if (!found)
                    throw FileError(file->parent_path() / written, 0, FileFault::DoesNotExist);
                readDeviceFile(*found);
            }
            // The stage look is read with the data folder pointed at the show, as it was when
            // written.
            DataFolderInShow inShow(p.directories, file->parent_path());
            read.stage = p.stagePlan->readGroupStage(*file);
            if (!read.stage)
                return false; // the stage plan told what was wrong; nothing changed
            read.devices = file;
        }
        if (const auto file = fileOf(ShowPartKind::LedPar))
            read.ledPar = readLedParFile(*file);
        if (const auto file = fileOf(ShowPartKind::SyncGroups))
            read.syncGroups = readSyncFile(*file);
        for (int number = 1; number <= kMacroSlots; ++number)
            if (const auto file = fileOf(macroPart(number)))
                read.macros[static_cast<std::size_t>(number - 1)] = readMacroFile(*file);
        if (const auto file = fileOf(ShowPartKind::FunctionKeyCells))
            read.functionKeyRows = readFunctionKeyTableFile(*file);
        if (const auto file = fileOf(ShowPartKind::Library))
            read.library = readLibrary(*file);
        if (const auto file = fileOf(ShowPartKind::StartSettingsFile))
            read.settings = readStartSettings(*file);
        if (const auto file = fileOf(ShowPartKind::FunctionKeys))
            read.functionKeys = readFunctionKeys(*file);
        if (const auto file = fileOf(ShowPartKind::SoundSettingsFile))
            read.sound = readShowSoundSettings(*file, p.soundControl.sound);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", text(ShowText::ShowNotOpened) + "\n" + frame.describe(error));
        return false;
    }

    // Everything read: the desk is replaced whole.
    for (int table = 0; table < kSequenceTables; ++table)
        p.sequenceWindows[static_cast<std::size_t>(table)]->stop();
    // The tables were stopped first, so none steps while their scenes and rows are replaced; the
    // library then applies from channel 1.
    if (read.library)
        applyLibrary(p.desk, *read.library, 1);
    // Only the flags, the sequence A autostart, the font and the language come from the show; the
    // other fields of p.settings stay as they are.
    if (read.settings) {
        p.settings.flags = read.settings->flags;
        p.settings.autostartSequenceA = read.settings->autostartSequenceA;
        applyChannelFlags(p.settings, p.desk);
        // The show's language and console font, as the start-up applies them.
        p.settings.fontCharset = read.settings->fontCharset;
        p.settings.fontSize = read.settings->fontSize;
        p.settings.fontName = read.settings->fontName;
        p.settings.fontStyle = read.settings->fontStyle;
        p.settings.languageLine = read.settings->languageLine;
        applyStartSettingsFont(p, showPartFile(folder, *read.manifest.part(ShowPartKind::StartSettingsFile)));
        frame.setLanguage(languageFromSettingsLine(p.settings.languageLine));
    }
    if (read.functionKeys)
        p.functionKeys = *read.functionKeys;
    // Cleared even when the show has no function-key table, so the old rows do not survive the
    // opening.
    p.functionKeyRows = {};
    if (read.functionKeyRows)
        applyFunctionKeyTable(*read.functionKeyRows, p.functionKeyRows, p.functionKeys);
    if (p.functionKeyTable)
        p.functionKeyTable->showRows(); // a table made later shows them when made

    if (read.groups) {
        // Every group is chosen, so the show's groups replace all of them.
        GroupChoice all;
        all.fill(true);
        p.groupCommands->applyGroups(*read.groups, all);
    }

    // The numbers are collected first, so removing devices does not run over the container being
    // walked.
    std::vector<int> present;
    for (const auto& [number, device] : p.devices.devices())
        present.push_back(number);
    for (const int number : present)
        p.deviceCommands->removeDevice(number);
    if (read.devices) {
        DataFolderInShow inShow(p.directories, read.devices->parent_path());
        // The stage look is handed over as a callback, and the data folder still points at the
        // show.
        p.deviceCommands->loadDevicesOf(*read.devices, [&] { p.stagePlan->applyLook(*read.stage); });
    }

    // Scenes start empty; a show without scenes leaves them empty.
    p.scenes = SceneStore{};
    const auto scenesFile = read.manifest.part(ShowPartKind::Scenes);
    try {
        if (scenesFile) {
            const auto file = showPartFile(folder, *scenesFile);
            loadSceneFile(p.scenes, p.desk, file, SceneFileFormat::Scenes, SceneFileCommand::Load);
            p.scenes.saved = true;
            p.scenes.lastSceneFile = file;
        }
        // Every table is cleared and marked saved whether or not the show has it; a table the show
        // lacks stays empty.
        for (int table = 0; table < kSequenceTables; ++table) {
            auto& sequence = *p.sequences[static_cast<std::size_t>(table)];
            sequence.clearRows();
            sequence.sequenceFile.clear();
            sequence.sceneFile.clear();
            if (const auto& file = read.tables[static_cast<std::size_t>(table)]) {
                loadSequence(sequence, p.scenes, p.desk, *file, {file->parent_path()}, SequencePlacement::TableRange);
                sequence.sequenceFile = *file;
            }
            sequence.saved = true;
            p.sequenceWindows[static_cast<std::size_t>(table)]->showRows();
        }
    } catch (const FileError& error) {
        // Read whole a moment ago; only a file changed meanwhile gets here.
        showNotice(&frame, "Corvela", frame.describe(error));
    }
    if (recovery) {
        // Restored, but in no file of the operator's: the scenes and tables are unsaved.
        p.scenes.saved = !scenesFile;
        p.scenes.lastSceneFile.clear();
        for (auto& sequence : p.sequences) {
            // Only non-empty tables count as unsaved.
            sequence->saved = sequence->rows.empty();
            sequence->sequenceFile.clear();
        }
    }
    p.sceneDesk->listChanged();

    // A part the show lacks replaces the current one with nothing.
    p.ledPar->replaceDesks(read.ledPar.value_or(std::vector<LedParDesk>{}));
    p.syncGroups->replaceGroups(read.syncGroups.value_or(std::vector<SyncGroup>{}));
    for (int number = 1; number <= kMacroSlots; ++number) {
        const auto& content = read.macros[static_cast<std::size_t>(number - 1)];
        if (content) {
            // Slots are created one at a time up to the number; if createSlot refuses, the loop
            // stops and the content is not loaded.
            while (p.macros.createdSlots() < number && p.macroEditor->createSlot()) {
            }
            if (p.macros.isCreated(number))
                loadMacroFile(p.macros.slot(number), *content);
        } else if (p.macros.isCreated(number)) {
            clearSlot(p.macros.slot(number));
        }
    }
    if (p.macros.createdSlots() > 0)
        p.macroEditor->selectSlot(1);
    // The macros play as they played when the show was saved.
    for (int number = 1; number <= p.macros.createdSlots(); ++number)
        p.macros.setSlotEnabled(number, read.manifest.macroSlotsEnabled[static_cast<std::size_t>(number - 1)]);
    // The enabled flags and the running state come from the manifest, not from the macro files.
    p.macros.setRunning(read.manifest.macrosRunning);

    if (read.sound) {
        p.soundControl.takeSettings(*read.sound);
        // The desk's own file holds the settings of the show it opened (with the password in
        // force); a recovered show's count as unsaved, as the rest of it does.
        if (!recovery)
            saveSoundSettings();
    }

    // Windows where the show had them, raised from the back to the front; the front one is active.
    QMdiSubWindow* front = nullptr;
    // Entries come in the saved stacking order: shown windows are made if needed, placed and
    // raised, so the last shown one ends in front; the others are hidden.
    for (const auto& shown : read.manifest.windows) {
        // Windows made on demand are created only when shown; a hidden one that does not exist
        // stays unmade.
        if (shown.shown)
            makeWindowOnDemand(p, shown.name);
        // Matched by object name, the same name writeParts recorded.
        for (auto* child : frame.mdiArea()->subWindowList()) {
            QWidget* window = child->widget();
            if (!window || window->objectName().toStdString() != shown.name)
                continue;
            if (shown.shown) {
                child->setGeometry(shown.left, shown.top, shown.width, shown.height);
                child->showNormal();
                window->show();
                child->raise();
                front = child;
            } else {
                child->hide();
            }
        }
    }
    if (front)
        frame.mdiArea()->setActiveSubWindow(front);

    // Levels, master and output as they were.
    if (read.levels)
        applyShowLevels(p.desk, *read.levels);
    // The master goes to its saved position; the output is started or frozen only when its state
    // differs from the saved one.
    p.mainConsole->moveMaster(read.manifest.masterPosition);
    if (read.manifest.outputRunning != p.output.running()) {
        if (read.manifest.outputRunning)
            p.output.start();
        else
            p.output.freeze();
    }
    // The console is refreshed and redrawn last, after the levels, master and output are set.
    p.console.refresh();
    p.mainConsole->followOutputState();
    p.mainConsole->redraw();

    // The baseline is taken once everything is loaded, so no tracked part of the opened show
    // counts as changed.
    takeBaseline();
    if (!recovery) {
        currentShow_ = folder;
        rememberShow(folder);
    }
    // Parts that the manifest lists as left out are named to the operator after the opening.
    if (!read.manifest.leftOut.empty()) {
        QStringList names;
        for (const auto& name : read.manifest.leftOut)
            names << qtText(name);
        showNotice(&frame, "Corvela", text(ShowText::PartsLeftOut).arg(names.join(", ")));
    }
    return true;
}

// ---- Unsaved work ------------------------------------------------------------------------

std::string ShowCommands::fingerprint(ShowPartKind kind)
{
    // The part is written into a scratch folder that QTemporaryDir removes when `scratch` goes out
    // of scope.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return {};
    const std::filesystem::path folder = scratch.path().toStdString();
    try {
        // For a kind that is not a macro, `macro` falls outside 1 to kMacroSlots.
        const int macro = static_cast<int>(kind) - static_cast<int>(ShowPartKind::Macro1) + 1;
        if (macro >= 1 && macro <= kMacroSlots && program_.macros.isCreated(macro)) {
            // The point a playing macro is at moves on its own: it is no change of the operator's.
            MacroFileContent content = macroFileContent(program_.macros.slot(macro));
            // The row is fixed at 1, so two prints of the same macro match wherever it is playing.
            content.playbackRow = 1;
            writeMacroFile(folder / showPartFileName(kind), content);
        } else {
            // Other parts, and macros not created, are written exactly as a save writes them, side
            // effects included; for example, group windows record their places.
            writePart(kind, folder);
        }
    } catch (const FileError& error) {
        // A write failure still gives a print, so it differs from a good baseline.
        return std::string("unwritable: ") + error.what();
    }
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        if (entry.is_regular_file(ignored))
            files.push_back(entry.path());
    // Sorted, so the order of the directory walk cannot change the print.
    std::sort(files.begin(), files.end());
    std::string print;
    for (const auto& file : files) {
        // Each file's relative name comes before its bytes, so a renamed file changes the print
        // too; an unreadable file adds only its name.
        print += file.lexically_relative(folder).generic_string() + '\n';
        try {
            print += readFileBytes(file);
        } catch (const FileError&) {
        }
    }
    return print;
}

void ShowCommands::takeBaseline()
{
    // Only the tracked parts; scenes and tables keep their own saved flags.
    for (const auto kind : kTrackedParts)
        baseline_[static_cast<std::size_t>(kind)] = fingerprint(kind);
}

void ShowCommands::partSaved(ShowPartKind kind)
{
    // Reached through showPartSaved when a part is saved on its own.
    baseline_[static_cast<std::size_t>(kind)] = fingerprint(kind);
}

QStringList ShowCommands::unsavedWork()
{
    const Language language = program_.frame->language();
    const auto changed = [this](ShowPartKind kind) {
        const auto& saved = baseline_[static_cast<std::size_t>(kind)];
        // A part with no baseline never counts as changed.
        return saved && *saved != fingerprint(kind);
    };
    QStringList work;
    if (!program_.scenes.saved)
        work << qtText(showText(language, ShowText::UnsavedScenes));
    for (int table = 0; table < kSequenceTables; ++table)
        if (!program_.sequences[static_cast<std::size_t>(table)]->saved)
            work << qtText(showText(language, ShowText::UnsavedTable)).arg(QChar('A' + table));
    const std::array<std::pair<ShowPartKind, ShowText>, 5> parts{{{ShowPartKind::Devices, ShowText::UnsavedDevices},
        {ShowPartKind::Groups, ShowText::UnsavedGroups}, {ShowPartKind::LedPar, ShowText::UnsavedLedPar},
        {ShowPartKind::SyncGroups, ShowText::UnsavedSyncGroups},
        {ShowPartKind::FunctionKeyCells, ShowText::UnsavedFunctionKeys}}};
    for (const auto& [kind, name] : parts)
        if (changed(kind))
            work << qtText(showText(language, name));
    // The macros give one entry, however many of them changed.
    for (int number = 1; number <= kMacroSlots; ++number) {
        if (changed(macroPart(number))) {
            work << qtText(showText(language, ShowText::UnsavedMacros));
            break;
        }
    }
    if (program_.soundControl.unsaved())
        work << qtText(showText(language, ShowText::UnsavedSoundSettings));
    return work;
}

bool ShowCommands::onlyScenesAndTablesUnsaved()
{
    const auto work = unsavedWork();
    int own = program_.scenes.saved ? 0 : 1;
    for (const auto& table : program_.sequences)
        own += table->saved ? 0 : 1;
    // e.g. unsaved scenes and an unsaved table B give own 2, and a list of 2 then means nothing
    // else is unsaved.
    return work.size() == own;
}

bool ShowCommands::confirmClose()
{
    MainFrame& frame = *program_.frame;
    const QStringList work = unsavedWork();
    if (work.isEmpty())
        return true;
    // Each unsaved item sits on its own indented line.
    const QString question = text(ShowText::UnsavedWorkQuestion).arg("  " + work.join("\n  "));
    switch (askInBox(&frame, frame.text(Slot::ConfirmationTitle), question, frame.language())) {
    case CloseChoice::Cancel:
        return false;
    case CloseChoice::CloseWithoutSaving:
        return true;
    case CloseChoice::SaveAll:
        break;
    }
    // Save all writes to the current show, or asks for a folder when there is none.
    std::optional<std::filesystem::path> folder = currentShow_;
    if (!folder) {
        FileDialogRequest request = fileRequest(true, program_.directories.data, text(ShowText::ShowFilter), "");
        request.proposedName = "Show.show";
        const QString chosen = chooseFile(&frame, request);
        if (chosen.isEmpty())
            return false; // a save cancelled cancels the closing
        std::filesystem::path path = chosen.toStdString();
        if (path.filename() == kShowManifestName)
            path = path.parent_path();
        folder = showFolderName(path);
    }
    try {
        writeShow(*folder);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", text(ShowText::ShowNotSaved) + "\n" + frame.describe(error));
        return false;
    }
    // Closing goes on only if the sound settings were not unsaved or are now saved.
    return !program_.soundControl.unsaved() || saveSoundSettings();
}

// ---- Recovery show -----------------------------------------------------------------------

bool ShowCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Only finished gestures count as the operator's activity: a button or key release, a wheel
    // turn or a drop. The filter never consumes an event.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        // What the operator does may change the show: it is saved a few seconds later, never
        // more often than that.
        if (autosaving_ && !autosaveTimer_->isActive())
            autosaveTimer_->start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ShowCommands::autosave()
{
    if (!autosaving_)
        return;
    try {
        // The live state is taken before writing, so autosaved_ holds what the recovery show was
        // written from.
        const LiveShowState live = liveShowState(program_.desk, program_.macros);
        // Written with closed set to false, so a crash before programClosing leaves it to be
        // offered.
        writeShowFolder(recoveryFolder(), [this](const std::filesystem::path& fresh) { writeParts(fresh, false); });
        autosaved_ = live;
        autosaveFault_.clear();
    } catch (const FileError& error) {
        // Told once in the status bar until it works again; the operator's own saves go on.
        const QString fault = text(ShowText::AutosaveFailed) + program_.frame->describe(error);
        // e.g. the same failure twice shows once, and a different one shows again; each message
        // stays for 10 seconds.
        if (fault != autosaveFault_)
            program_.frame->statusBar()->showMessage(fault, 10000);
        autosaveFault_ = fault;
    }
}

void ShowCommands::deskMayHaveChanged()
{
    // Levels moved by running tables, macros or the sound control, with no hand on the desk: the
    // recovery show follows them too, within the same few seconds.
    if (!autosaving_ || autosaveTimer_->isActive())
        return;
    // Starts the timer only when the live state differs from the last autosave's, so idle ticks
    // write nothing.
    if (autosaved_ != liveShowState(program_.desk, program_.macros))
        autosaveTimer_->start();
}

void ShowCommands::markRecoveryClosed()
{
    const auto manifestFile = recoveryFolder() / kShowManifestName;
    // Without a recovery show there is nothing to mark.
    if (checkFile(manifestFile).state != FileState::Present)
        return;
    try {
        auto manifest = readShowManifest(manifestFile);
        // A manifest that is already closed is not rewritten.
        if (manifest.closed)
            return;
        manifest.closed = true;
        writeShowManifest(manifestFile, manifest);
    } catch (const FileError&) {
        // A damaged recovery show is not offered anyway.
    }
}

void ShowCommands::programClosing()
{
    // Autosave stops before the marking, so no later write reopens the recovery show.
    autosaving_ = false;
    autosaveTimer_->stop();
    markRecoveryClosed();
}

void ShowCommands::startUpFinished()
{
    // The start-up state's baseline comes first, so restoring a recovery show can put it back.
    takeBaseline();
    const auto manifestFile = recoveryFolder() / kShowManifestName;
    bool offer = false;
    if (checkFile(manifestFile).state == FileState::Present) {
        try {
            offer = !readShowManifest(manifestFile).closed;
        } catch (const FileError&) {
            offer = false; // a recovery show cut short by the crash itself: nothing to offer
        }
    }
    if (offer) {
        MainFrame& frame = *program_.frame;
        if (frame.ask(PromptType::YesNoTitled, frame.text(Slot::ConfirmationTitle),
                text(ShowText::RecoveryQuestion)) == "1") {
            // Kept and put back after opening, so the restored parts differ from the start-up
            // baseline and count as unsaved.
            const auto baseline = baseline_;
            if (openShowFolder(recoveryFolder(), true))
                baseline_ = baseline; // restored, but saved in no show of the operator's yet
        }
        // Marked closed whether restored or declined, so the question comes once per unclosed
        // session.
        markRecoveryClosed();
    }
    // What the desk holds now is either saved or what the operator chose not to restore.
    autosaved_ = liveShowState(program_.desk, program_.macros);
    // Autosave begins only here, so the recovery show is not overwritten before it is offered.
    autosaving_ = true;
}

// ---- Recent shows ------------------------------------------------------------------------

void ShowCommands::rememberShow(const std::filesystem::path& folder)
{
    // The list changes in memory even when writing it fails; the failure shows in the status bar
    // for 10 seconds.
    addRecentShow(recent_, folder);
    try {
        writeRecentShows(program_.directories.program / kRecentShowsName, recent_);
    } catch (const FileError& error) {
        program_.frame->statusBar()->showMessage(program_.frame->describe(error), 10000);
    }
    showRecentShows();
}

void ShowCommands::showRecentShows()
{
    // Without the recent-shows menu there is nothing to fill.
    auto* menu = program_.frame->menuBar()->findChild<QMenu*>("menuRecentShows");
    if (!menu)
        return;
    menu->clear();
    if (recent_.empty()) {
        menu->addAction(text(ShowText::NoRecentShows))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const auto& show : recent_) {
        // e.g. the third entry reads "&3" followed by the path, with 3 as its mnemonic.
        auto* action = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(qtText(show.string())));
        action->setObjectName(QStringLiteral("menuRecentShow%1").arg(number));
        connect(action, &QAction::triggered, this, [this, show] {
            // Checked when chosen, since a remembered folder may be gone by then; the entry stays
            // in the list.
            if (checkFile(show / kShowManifestName).state != FileState::Present) {
                showNotice(program_.frame, "Corvela", text(ShowText::ShowMissing).arg(qtText(show.string())));
                return;
            }
            openShowFolder(show);
        });
    }
}

} // namespace corvela
