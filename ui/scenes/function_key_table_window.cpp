/*
 * Keeps a six-column grid in step with the program's function-key rows, and turns a key press into
 * a scene or sequence call. Cell edits, drops from the scene desk's list or the sequence file
 * tree, the choice box and Shift+key assignment all write into program_.functionKeyRows first, and
 * some also into program_.functionKeys. showRows then repaints the cells from there, so the grid
 * keeps no state of its own. Grid row k-1 shows entry k. The filling_ flag must be set around
 * every repaint so that writing cells is not taken for an edit.
 */
#include "scenes/function_key_table_window.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/storable_text.h"
#include "app/print_dialog.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "console/main_console.h"
#include "files/line_text.h"
#include "files/text_file.h"
#include "scenes/function_key_table.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_desk.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_commands.h"
#include "scenes/sequence_files.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace corvela {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Letters typed into a cell stay there instead of reaching the frame's key dispatch.
class CellEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base delegate may make no editor, so the property is only set on one that exists.
        if (editor)
            editor->setProperty("keepsTypedKeys", true);
        return editor;
    }
};

} // namespace

FunctionKeyTableWindow::FunctionKeyTableWindow(Program& program) : program_(program)
{
    setObjectName(kObjectName);
    setWindowTitle("Funktionstastenbelegung");
    // buildControls must run first, because showRows writes into the items it creates.
    buildControls();
    showRows();
}

MainFrame& FunctionKeyTableWindow::frame() const
{
    return *program_.frame;
}

void FunctionKeyTableWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    // There is one row per function key, with key k in row k-1. The columns are key name, level,
    // scene, sequence letter, name and file.
    grid_ = new QTableWidget(kFunctionKeys, 6, this);
    grid_->setObjectName("StringGrid1");
    grid_->setProperty("textKey", "grid");
    const QStringList headers{" Funktionstaste  ", " Ebene  ", " Szene  ", " Sequenz  ", " Name ", " Datei "};
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setItemDelegate(new CellEditorDelegate(grid_));
    grid_->setAcceptDrops(true);
    grid_->viewport()->setAcceptDrops(true);
    grid_->setDragDropMode(QAbstractItemView::DropOnly);
    // The filter sits on the viewport, not on the table, because the viewport gets the drag and
    // drop events that eventFilter handles.
    grid_->viewport()->installEventFilter(this);
    const QFontMetrics metrics(grid_->font());
    // The first four columns are as wide as their header text plus 12 pixels. Name and file are
    // sized from fixed sample strings plus the same 12.
    for (int column = 0; column < 4; ++column)
        grid_->setColumnWidth(column, metrics.horizontalAdvance(headers[column]) + 12);
    grid_->setColumnWidth(kNameColumn, metrics.horizontalAdvance("ABCDEFGHIJKLMNO") + 12);
    grid_->setColumnWidth(kFileColumn, metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLM") + 12);
    for (int key = 1; key <= kFunctionKeys; ++key) {
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem;
            // The key and level are fixed; the table letter is chosen from the box.
            if (column < 2 || column == kSequenceColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(key - 1, column, item);
        }
        grid_->item(key - 1, 0)->setText(fromUtf8(functionKeyName(key)));
        grid_->item(key - 1, 1)->setText(QString::number(functionKeyLevel(key)));
    }
    // Every setText in showRows also emits itemChanged. Without the filling_ check, each repaint
    // would re-enter cellEdited, which repaints again.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_)
            cellEdited(item->row() + 1, item->column());
    });
    // The choice box is a child of the viewport, so the global cursor position is mapped into
    // viewport coordinates to open it where the click was.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == kSequenceColumn)
            showSequenceChoice(row + 1, grid_->viewport()->mapFromGlobal(QCursor::pos()));
    });
    layout->addWidget(grid_, 1);

    sequenceChoice_ = new QComboBox(grid_->viewport());
    sequenceChoice_->setObjectName("ComboBox1");
    sequenceChoice_->addItems({"A", "B", "C", "D", "Clr"});
    // No letter is preselected, and activated is emitted even when the operator picks the same
    // letter again.
    sequenceChoice_->setCurrentIndex(-1);
    sequenceChoice_->hide();
    connect(sequenceChoice_, &QComboBox::activated, this,
        [this](int index) { chooseSequenceLetter(sequenceChoice_->itemText(index)); });

    sequenceFiles_ = new QGroupBox("Sequenzen einfügen", this);
    sequenceFiles_->setObjectName("insertSequencesButton");
    sequenceFiles_->setToolTip("Datei per Maus in die Tabelle ziehen");
    auto* filesLayout = new QHBoxLayout(sequenceFiles_);
    auto* model = new QFileSystemModel(sequenceFiles_);
    model->setNameFilters({"*.squ"});
    // Files that do not match the name filter are hidden rather than shown greyed out.
    model->setNameFilterDisables(false);
    fileList_ = new QTreeView(sequenceFiles_);
    fileList_->setObjectName("FileListBox1");
    fileList_->setModel(model);
    // The tree only gives out drags; their file URLs are taken as sequence files by the grid's
    // viewport filter.
    fileList_->setDragEnabled(true);
    fileList_->setDragDropMode(QAbstractItemView::DragOnly);
    // Only the name column stays; the model's size, type and date columns are hidden.
    for (int column = 1; column < model->columnCount(); ++column)
        fileList_->hideColumn(column);
    filesLayout->addWidget(fileList_, 1);
    auto* side = new QVBoxLayout;
    filterChoice_ = new QComboBox(sequenceFiles_);
    auto* filter = filterChoice_;
    filter->setObjectName("FilterComboBox1");
    filter->addItem("Sequenz  (*.squ)");
    side->addWidget(filter);
    auto* ok = new QPushButton("&Ok", sequenceFiles_);
    ok->setObjectName("OkButton");
    // Ok only hides the box; files dropped earlier are already in the rows.
    connect(ok, &QPushButton::clicked, sequenceFiles_, &QWidget::hide);
    side->addWidget(ok);
    side->addStretch(1);
    filesLayout->addLayout(side);
    sequenceFiles_->hide();
    layout->addWidget(sequenceFiles_);

    menu_ = new QMenu(this);
    menu_->setObjectName("PopupMenu1");
    // Each entry pairs an action's object name with its caption and the member it runs. The & in a
    // caption marks its accelerator letter.
    const std::vector<std::pair<const char*, std::pair<const char*, void (FunctionKeyTableWindow::*)()>>> entries{
        {"menuAddSequences", {"Sequenzen hinzufügen", &FunctionKeyTableWindow::showSequenceFiles}},
        {"menuAddScenes", {"Szenen hinzufügen", &FunctionKeyTableWindow::showSceneDeskForDragging}},
        {"menuLoadTable", {"Funktionstabelle laden", &FunctionKeyTableWindow::loadTable}},
        {"menuSaveTable", {"Funktionstabelle speichern", &FunctionKeyTableWindow::saveTable}},
        {"menuPrintTable", {"Funktionstabelle drucken", &FunctionKeyTableWindow::printTable}},
        {"menuClearTable", {"Funktionstabelle lösche&n", &FunctionKeyTableWindow::clearTable}},
    };
    for (const auto& [key, entry] : entries) {
        auto* action = menu_->addAction(QString::fromUtf8(entry.first));
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, entry.second);
    }
}

QSize FunctionKeyTableWindow::sizeHint() const
{
    int width = 24;
    for (int column = 0; column < grid_->columnCount(); ++column)
        width += grid_->columnWidth(column);
    return {width, 420};
}

void FunctionKeyTableWindow::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
}

void FunctionKeyTableWindow::showRows()
{
    // filling_ stays set across every cell write below, so the itemChanged handler ignores them.
    // Columns 0 and 1 are not repainted because they never change after buildControls.
    filling_ = true;
    for (int key = 1; key <= kFunctionKeys; ++key) {
        // functionKeyRows is indexed by the key number itself, 1..kFunctionKeys, while grid rows
        // start at 0.
        const FunctionKeyRow& row = program_.functionKeyRows[static_cast<std::size_t>(key)];
        grid_->item(key - 1, kSceneColumn)->setText(fromUtf8(row.scene));
        grid_->item(key - 1, kSequenceColumn)->setText(fromUtf8(row.sequence));
        grid_->item(key - 1, kNameColumn)->setText(fromUtf8(row.name));
        grid_->item(key - 1, kFileColumn)->setText(fromUtf8(row.file));
    }
    filling_ = false;
}

void FunctionKeyTableWindow::cellEdited(int key, int column)
{
    FunctionKeyRow& row = program_.functionKeyRows[static_cast<std::size_t>(key)];
    const QString entered = grid_->item(key - 1, column)->text();
    // The cells go into the table's file: a character it cannot hold is refused and the cell
    // keeps what it held.
    if (!storableOrTold(&frame(), entered)) {
        // The repaint puts the row's stored text back into the refused cell.
        showRows();
        return;
    }
    // A file's path may be longer than a name.
    const std::string typed = column == kFileColumn ? oneLine(entered.toStdString()) : storableName(entered.toStdString());
    switch (column) {
    case kSceneColumn:
        // A refused scene number leaves row.scene as it was, and the showRows at the end puts the
        // old text back into the cell.
        if (isSceneCell(typed))
            row.scene = typed;
        else
            showNotice(this, frame().text(Slot::SceneNumberTitle), frame().text(Slot::OnlySceneNumbers1To2500));
        break;
    case kNameColumn:
        row.name = typed;
        break;
    case kFileColumn:
        row.file = typed;
        break;
    // Other columns change nothing in the row; the repaint below shows the stored text again.
    default:
        break;
    }
    showRows();
}

// ---- Sequence column -------------------------------------------------------------------------

void FunctionKeyTableWindow::showSequenceChoice(int key, const QPoint& where)
{
    // The row is remembered here because the box's activated signal carries only the chosen index.
    choiceRow_ = key;
    sequenceChoice_->setCurrentIndex(-1);
    sequenceChoice_->move(where);
    sequenceChoice_->show();
    sequenceChoice_->raise();
}

void FunctionKeyTableWindow::chooseSequenceLetter(const QString& choice)
{
    sequenceChoice_->hide();
    // choiceRow_ starts at 0, so a pick made before any sequence cell was clicked changes nothing.
    if (choiceRow_ < 1 || choiceRow_ > kFunctionKeys)
        return;
    // Clr becomes the empty letter, which clears the row's sequence if isSequenceCell accepts it.
    // A refused letter leaves the row unchanged.
    const std::string letter = choice == "Clr" ? std::string() : choice.toStdString();
    if (isSequenceCell(letter))
        program_.functionKeyRows[static_cast<std::size_t>(choiceRow_)].sequence = letter;
    showRows();
}

// ---- Keys ------------------------------------------------------------------------------------

std::vector<std::filesystem::path> FunctionKeyTableWindow::dataFolders() const
{
    // Key calls look up a row's file in these folders: the data folder first, then the working
    // folder.
    return {program_.directories.data, program_.directories.working};
}

void FunctionKeyTableWindow::keyNotCalled(int key, const QString& reason)
{
    // The language's text holds %1 and %2, which are replaced by the key's name and level. The
    // reason follows on a new line.
    const QString lead = fromUtf8(extraText(frame().language(), ExtraText::FunctionKeyNotCalled))
                             .replace("%1", fromUtf8(functionKeyName(key)))
                             .replace("%2", QString::number(functionKeyLevel(key)));
    showNotice(this, frame().text(Slot::FunctionKeyTitle), lead + "\n" + reason);
}

void FunctionKeyTableWindow::callKey(int key, bool f10)
{
    // A key out of range does nothing. For a valid key, the row is selected before the call, so it
    // shows which key ran even when the call then fails.
    if (key < 1 || key > kFunctionKeys)
        return;
    grid_->selectRow(key - 1);
    // functionKeyCall decides from the key's functionKeys entry and its row what the key does.
    // Nothing is loaded before the switch below.
    const FunctionKeyCall call = functionKeyCall(program_.functionKeys, program_.functionKeyRows, key);
    using Kind = FunctionKeyCall::Kind;
    switch (call.kind) {
    case Kind::Nothing:
        return;
    case Kind::BadSceneCell:
        // The fault text is built from the offending cell and kSceneSlots, in the frame's
        // language.
        keyNotCalled(key, fromUtf8(fileFaultText(FileFault::NotASceneNumber, {call.cell, std::to_string(kSceneSlots)},
                              languageCode(frame().language()))));
        return;
    case Kind::Scene:
        callScene(key, call.scene, call.file);
        return;
    // callSequence returns true for a row without a file, so such a key still starts the desk's
    // chosen entry unless F10 was used.
    case Kind::Sequence:
        // The desk then fades to its chosen entry, as "&Start" does; F10 only starts the table.
        if (callSequence(key, call.table, call.file) && !f10)
            program_.sceneDesk->startChosenEntryFromKey();
        return;
    }
}

void FunctionKeyTableWindow::callScene(int key, int scene, const std::string& file)
{
    const auto found = findNamedFile(file, dataFolders());
    if (!found) {
        keyNotCalled(key, frame().describe(FileError(file, 0, FileFault::SceneFileNotFound, {file})));
        return;
    }
    try {
        // After a read error the desk stays as it was, because the list refresh, redraw and start
        // below only run once the scene has loaded.
        loadOneScene(program_.scenes, program_.desk, *found, scene);
    } catch (const FileError& error) {
        keyNotCalled(key, frame().describe(error));
        return;
    }
    // The desk's list and the console are refreshed before the scene starts, so both already show
    // the loaded values when it does.
    program_.sceneDesk->listChanged();
    program_.mainConsole->redraw();
    program_.sceneDesk->startSceneFromKey(scene);
}

bool FunctionKeyTableWindow::callSequence(int key, std::optional<int> table, const std::string& file)
{
    if (file.empty())
        return true; // a row without a file loads nothing
    // A file without a table is reported and returns false, so callKey does not start the desk's
    // entry.
    if (!table) {
        keyNotCalled(key, fromUtf8(extraText(frame().language(), ExtraText::FunctionKeyWithoutTable)));
        return false;
    }
    const auto found = findNamedFile(file, dataFolders());
    if (!found) {
        keyNotCalled(key, frame().describe(FileError(file, 0, FileFault::DoesNotExist)));
        return false;
    }
    // The result of loadAndStart decides whether callKey goes on to start the desk's chosen entry.
    return program_.sequenceCommands->loadAndStart(*table, *found);
}

void FunctionKeyTableWindow::assignSceneByKey(int key)
{
    if (key < 1 || key > kFunctionKeys)
        return;
    const QString title = frame().text(Slot::FunctionKeyTitle);
    const QString prompt = frame().text(Slot::SceneForFunctionKeyPrompt) + "F" + QString::number(key) +
        frame().text(Slot::SwitchedOn) + " : ";
    // The prompt is preset with the scene the key holds now; cancelling keeps that scene.
    const QString answer = frame().ask(PromptType::Input, title, prompt,
        QString::number(program_.functionKeys[static_cast<std::size_t>(key)]));
    if (answer == kCancelAnswer)
        return;
    // sceneKeyAnswer turns the typed text into a scene number, or into nothing. Nothing leaves
    // both the key and its row untouched.
    const auto scene = sceneKeyAnswer(answer.toStdString());
    if (!scene) {
        showNotice(this, title, frame().text(Slot::OnlySceneNumbers1To2500));
        return;
    }
    // The key's scene is set first. Its row then gets the scene's entry text from the scene list
    // (empty text if the list lacks the scene) and the path of the last scene file.
    program_.functionKeys[static_cast<std::size_t>(key)] = *scene;
    const auto& list = program_.scenes.list;
    const auto position = list.positionOf(*scene);
    assignSceneToRow(program_.functionKeyRows[static_cast<std::size_t>(key)], *scene,
        position ? list.at(*position) : std::string(), program_.scenes.lastSceneFile.string());
    showRows();
}

// ---- Drops -----------------------------------------------------------------------------------

bool FunctionKeyTableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        // Both enter and move must be accepted, or the drop is never delivered to the viewport.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // The drop is accepted wherever it lands, but one outside every cell changes nothing.
            const QModelIndex index = grid_->indexAt(drop->position().toPoint());
            drop->acceptProposedAction();
            if (!index.isValid())
                return true;
            const int key = index.row() + 1;
            // A scene entry is recognised by its source, the scene desk's list found by object
            // name. Any other drop must carry URLs.
            auto* sceneList = program_.sceneDesk->findChild<QListWidget*>("ListBox1");
            if (drop->source() && drop->source() == sceneList) {
                // A scene dropped on the key column itself is ignored.
                if (index.column() >= 1)
                    dropChosenSceneEntry(key);
            } else if (drop->mimeData()->hasUrls() && !drop->mimeData()->urls().isEmpty()) {
                // Only the first URL counts, and only when it names a local file.
                const QUrl url = drop->mimeData()->urls().first();
                if (url.isLocalFile())
                    dropSequenceFile(key, url.toLocalFile());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FunctionKeyTableWindow::dropChosenSceneEntry(int key)
{
    const auto entry = program_.sceneDesk->chosenEntryText();
    // With no chosen entry on the desk there is nothing to drop; the key is also checked against
    // the range.
    if (!entry || key < 1 || key > kFunctionKeys)
        return;
    // When dropSceneEntry takes the entry, the key's functionKeys entry becomes the key number
    // itself, e.g. 7 for row 7.
    if (dropSceneEntry(program_.functionKeyRows[static_cast<std::size_t>(key)], *entry,
            program_.scenes.lastSceneFile.string()))
        program_.functionKeys[static_cast<std::size_t>(key)] = key;
    showRows();
}

void FunctionKeyTableWindow::dropSequenceFile(int key, const QString& file)
{
    // The dropped file must exist at the moment of the drop; otherwise nothing changes.
    if (key < 1 || key > kFunctionKeys || checkFile(file.toStdString()).state != FileState::Present)
        return;
    corvela::dropSequenceFile(program_.functionKeyRows[static_cast<std::size_t>(key)], file.toStdString());
    // A sequence drop stores the key plus 10000, e.g. 10007 for row 7, where a scene drop on the
    // same row stores 7.
    program_.functionKeys[static_cast<std::size_t>(key)] = key + 10000;
    showRows();
}

// ---- Menu ------------------------------------------------------------------------------------

void FunctionKeyTableWindow::showSequenceFiles()
{
    // The sequence files of the data folder, as the file dialogs start there.
    auto* model = static_cast<QFileSystemModel*>(fileList_->model());
    const QString folder = fromUtf8(program_.directories.data.string());
    // Setting the root path makes the model load that folder; the tree then shows the folder as
    // its top level.
    model->setRootPath(folder);
    fileList_->setRootIndex(model->index(folder));
    // The box shows only the part of the save filter before the first |. For "Name (*.x)|*.x" that
    // is "Name (*.x)".
    filterChoice_->setItemText(0, frame().text(Slot::SequenceSaveFilter).section('|', 0, 0));
    sequenceFiles_->show();
}

void FunctionKeyTableWindow::showSceneDeskForDragging()
{
    // The desk is only shown once the scenes are saved. Otherwise the operator is told and the
    // save command runs, and the menu entry must be chosen again to open the desk.
    if (program_.scenes.saved) {
        frame().showChildWindow(program_.sceneDesk);
        return;
    }
    showNotice(this, "Corvela", frame().text(Slot::SaveScenesFirst));
    program_.sceneCommands->saveScenes();
}

QString FunctionKeyTableWindow::headerText(int column) const
{
    const QTableWidgetItem* header = grid_->horizontalHeaderItem(column);
    // A column without a header item gives empty text.
    return header ? header->text() : QString();
}

void FunctionKeyTableWindow::loadTable()
{
    const FileDialogRequest request =
        fileRequest(false, program_.directories.data, frame().text(Slot::FunctionKeyTitle) + " (*.fkt)|*.fkt", "fkt");
    const QString chosen = chooseFile(this, request);
    // An empty path means no file was chosen.
    if (chosen.isEmpty())
        return;
    try {
        // readFunctionKeyTableFile runs before applyFunctionKeyTable is entered, so a file that
        // fails to read throws before any row or key changes.
        applyFunctionKeyTable(readFunctionKeyTableFile(chosen.toStdString()), program_.functionKeyRows, program_.functionKeys);
    } catch (const FileError& error) {
        showNotice(this, "Corvela",
            fromUtf8(extraText(frame().language(), ExtraText::FunctionKeyTableNotLoaded)) + "\n" + frame().describe(error));
        return;
    }
    showRows();
    // After a load the table counts as saved, since it matches the file just read.
    showPartSaved(program_, ShowPartKind::FunctionKeyCells);
}

void FunctionKeyTableWindow::saveTable()
{
    const FileDialogRequest request =
        fileRequest(true, program_.directories.data, frame().text(Slot::FunctionKeyTitle) + " (*.fkt)|*.fkt", "fkt");
    const QString chosen = chooseFile(this, request);
    if (chosen.isEmpty())
        return;
    try {
        writeFunctionKeyTableFile(chosen.toStdString(), program_.functionKeyRows);
        // The table is marked saved only after the write has returned; a write that throws skips
        // this.
        showPartSaved(program_, ShowPartKind::FunctionKeyCells);
    } catch (const FileError& error) {
        showNotice(this, "Corvela",
            fromUtf8(extraText(frame().language(), ExtraText::FunctionKeyTableNotSaved)) + "\n" + frame().describe(error));
    }
}

void FunctionKeyTableWindow::printTable()
{
    QPrinter printer;
    if (!choosePrinter(this, printer))
        return;
    // The printout's headers are the grid's own header texts, so both show the same column titles.
    std::array<std::string, 6> headers;
    for (int column = 0; column < 6; ++column)
        headers[static_cast<std::size_t>(column)] = headerText(column).toStdString();
    QString text;
    for (const auto& line : functionKeyPrintout(headers, program_.functionKeyRows))
        text += fromUtf8(line) + "\n";
    QTextDocument document;
    // The lines come finished from functionKeyPrintout and are only joined with newlines, then
    // printed as plain text in the grid's font.
    document.setDefaultFont(grid_->font());
    document.setPlainText(text);
    document.print(&printer);
}

void FunctionKeyTableWindow::clearTable()
{
    // Every entry is reset, including any at index 0 that the grid never shows. The keys'
    // functionKeys entries are left as they are.
    for (auto& row : program_.functionKeyRows)
        row = {};
    showRows();
}

} // namespace corvela
