/*
 * Keeps the list of libraries taken into the channel desk during this run and carries the library
 * commands. Creating writes a channel range of the desk to a file, loading reads a file and
 * applies it from a start channel, and both end in addRow, which records the channels and redraws
 * the grid. Removing a row resets the channel functions it lists and redraws the main console.
 * Rows carry ids, so a delete question that stays open while rows vanish finds its row again. A
 * second grid, shown in a frame under the list, edits the named values of the channel in the
 * chosen cell and applies them only through Ok.
 */
#include "console/libraries_window.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/storable_text.h"
#include "app/text_editor.h"
#include "app/texts.h"
#include "console/channel_list.h"
#include "console/library.h"
#include "console/main_console.h"
#include "files/text_file.h"

#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvela {

namespace {
// Empty rows offered under the used named values so new names can be typed; the total is capped at
// kNamedValueSlots, so 10 used values give 12 rows unless the cap is lower.
constexpr int kEmptyEditRows = 2;
// A value name cell keeps the text last taken, for a refused one to go back to.
constexpr int kAcceptedTextRole = Qt::UserRole;

// Channel 12 named "Dimmer" gives "12: Dimmer"; editValues reads the channel back from the part
// before the colon, so the two formats must stay in step.
QString cellText(int channel, const std::string& name)
{
    return QStringLiteral("%1: %2").arg(channel).arg(QString::fromStdString(name));
}
} // namespace

LibrariesWindow::LibrariesWindow(Program& program) : program_(program)
{
    setObjectName("lo_libs");
    setWindowTitle("Geladene Bibliotheken");
    auto* layout = new QVBoxLayout(this);
    // The starting shape of one row and two columns is replaced by redrawGrid; cells here are
    // never edited in place, names and values are edited in the second grid.
    grid_ = new QTableWidget(1, 2, this);
    grid_->setObjectName("bib_grid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter turns the Delete key on the grid into a delete of the chosen library (see
    // eventFilter).
    grid_->installEventFilter(this);
    layout->addWidget(grid_);

    rowMenu_ = new QMenu(this);
    rowMenu_->setObjectName("bibmenu");
    // Each action gets the key as object name, and its handler is connected with this window as
    // context, so the connection ends with the window.
    const auto addItem = [this](const char* key, const char* caption, auto handler) {
        auto* action = rowMenu_->addAction(QString::fromUtf8(caption));
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, handler);
    };
    addItem("menuDeleteLibrary", "Bibliothek lö&schen", [this] { deleteChosenLibrary(); });
    addItem("menuDeleteAllLibraries", "&Alle Bibliotheken aus dem RAM löschen", [this] { deleteAllLibraries(false); });
    addItem("menuEditValues", "&Werte editieren", [this] { editValues(); });
    // The request position is in viewport coordinates, so it is mapped from the viewport, not from
    // the grid, before the menu pops up.
    connect(grid_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { rowMenu_->popup(grid_->viewport()->mapToGlobal(at)); });

    editBox_ = new QFrame(this);
    editBox_->setObjectName("editBox");
    editBox_->setFrameShape(QFrame::Panel);
    auto* editLayout = new QVBoxLayout(editBox_);
    editGrid_ = new QTableWidget(0, 2, editBox_);
    editGrid_->setObjectName("StringGrid1");
    editLayout->addWidget(editGrid_);
    // itemChanged also fires when code fills the grid; editValues and valueNameCommitted block
    // signals while they set cells, so only operator edits reach valueNameCommitted.
    connect(editGrid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) { valueNameCommitted(cell); });
    auto* ok = new QPushButton("Ok", editBox_);
    ok->setObjectName("Button1");
    auto* cancel = new QPushButton("X", editBox_);
    cancel->setObjectName("Button2");
    editLayout->addWidget(ok);
    editLayout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] { finishEdit(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { finishEdit(false); });
    layout->addWidget(editBox_);
    // The edit frame stays hidden until editValues shows it; finishEdit hides it again.
    editBox_->hide();

    resize(sizeHint());
    redrawGrid();
}

MainFrame& LibrariesWindow::frame() const
{
    return *program_.frame;
}

void LibrariesWindow::applyLanguage()
{
    redrawGrid();
}

// Rebuilds the whole grid from rows_: one row per library (at least one, left empty when there are
// none), a name column, then as many channel columns as the widest library has, at least one. Each
// channel cell reads the desk's present function name, so a renamed channel shows its new name at
// the next redraw.
void LibrariesWindow::redrawGrid()
{
    std::size_t widest = 0;
    for (const auto& row : rows_)
        widest = std::max(widest, row.channels.size());
    // clear drops headers as well as items, which is why the headers are set again below.
    grid_->clear();
    grid_->setRowCount(std::max<int>(1, static_cast<int>(rows_.size())));
    grid_->setColumnCount(1 + std::max<int>(1, static_cast<int>(widest)));
    QStringList headers{frame().text(Slot::LibraryNameTitle)};
    for (int column = 1; column < grid_->columnCount(); ++column)
        headers << frame().text(Slot::ChannelFunctionHeader);
    grid_->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const auto& row = rows_[static_cast<std::size_t>(r)];
        grid_->setItem(r, 0, new QTableWidgetItem(row.name));
        for (std::size_t c = 0; c < row.channels.size(); ++c) {
            const int channel = row.channels[c];
            grid_->setItem(r, static_cast<int>(c) + 1,
                new QTableWidgetItem(cellText(channel, program_.desk.functionName[channel])));
        }
    }
    grid_->resizeColumnsToContents();
}

void LibrariesWindow::addRow(const QString& name, const std::vector<int>& channels)
{
    // The id counter only grows, so ids never repeat in a run even after deletes; it starts at 1,
    // which keeps 0 free to mean "no question open" in rowAskedAbout_.
    rows_.push_back({nextRowId_++, name, channels});
    redrawGrid();
}

// A channel that another row also lists is reset as well, since only this row's channel numbers
// are consulted.
void LibrariesWindow::resetChannels(const LibraryRow& row)
{
    for (int channel : row.channels)
        resetChannelFunction(program_.desk, channel);
}

void LibrariesWindow::createLibrary()
{
    const QString range = frame().ask(PromptType::Input, frame().text(Slot::CreateLibraryTitle), frame().text(Slot::LibraryRangePrompt));
    // A cancelled range ends the command before the name is asked.
    if (range == kCancelAnswer)
        return;
    const QString name = askStorableName(frame(), frame().text(Slot::LibraryNamePrompt), frame().text(Slot::LibraryNamePrompt) + ":");
    ChannelRange channels;
    // NoDash ends the command without a notice; the other failures are told, and the name asked
    // above is dropped.
    switch (parseChannelRange(range.toStdString(), channels)) {
    case RangeParse::NoDash:
        return;
    case RangeParse::NotANumber:
        showNotice(this, frame().text(Slot::CreateLibraryTitle), frame().text(Slot::InputError));
        return;
    case RangeParse::OutOfRange:
        showNotice(this, frame().text(Slot::CreateLibraryTitle), "1..510-1..510 !!");
        return;
    case RangeParse::Ok:
        break;
    }
    const QString file = chooseFile(this, {true, QString::fromStdString(program_.directories.data.string()),
                                              frame().text(Slot::LibraryFileFilter), name + ".bib", "bib"});
    // An empty result ends the command before anything is written.
    if (file.isEmpty())
        return;
    const int first = static_cast<int>(channels.first);
    const int last = static_cast<int>(channels.last);
    // On a FileError no row is added, so the list shows only libraries actually written.
    try {
        writeLibrary(file.toStdString(), program_.desk, first, last);
    } catch (const FileError& error) {
        showNotice(this, frame().text(Slot::CreateLibraryTitle), frame().describe(error));
        return;
    }
    // The row lists every channel of the range inclusive, so 5-8 gives 5, 6, 7 and 8.
    std::vector<int> listed;
    for (int channel = first; channel <= last; ++channel)
        listed.push_back(channel);
    addRow(name, listed);
}

void LibrariesWindow::loadLibrary()
{
    const QString file = chooseFile(this, {false, QString::fromStdString(program_.directories.data.string()),
                                              frame().text(Slot::LibraryFileFilter), {}, "bib"});
    if (file.isEmpty())
        return;
    // The checks run in order: cancel, whole number, channel range, and only then is the file
    // read, so a bad start channel never touches the file.
    const QString answer = frame().ask(PromptType::Input, frame().text(Slot::StartChannelPrompt), frame().text(Slot::StartChannelPrompt) + ":",
        QString::number(proposedStartChannel(program_.desk)));
    if (answer == kCancelAnswer)
        return;
    const auto start = parseInteger(answer.toStdString());
    if (!start) {
        showNotice(this, frame().text(Slot::StartChannelPrompt), frame().text(Slot::WholeNumbersOnly));
        return;
    }
    if (!isChannel(*start)) {
        showNotice(this, frame().text(Slot::StartChannelPrompt), qtText(extraText(frame().language(), ExtraText::ChannelOutOfRange)));
        return;
    }
    std::vector<ChannelFunction> library;
    try {
        library = readLibrary(file.toStdString());
    } catch (const FileError& error) {
        showNotice(this, frame().text(Slot::StartChannelPrompt), frame().describe(error));
        return;
    }
    // The row is named by the file name without its folder.
    addLoadedLibrary(QFileInfo(file).fileName(), library, static_cast<int>(*start));
}

void LibrariesWindow::addLoadedLibrary(const QString& name, const std::vector<ChannelFunction>& library, int start)
{
    frame().showChildWindow(this);
    // The row lists the channels applyLibrary reports as written, not a range worked out here.
    const auto written = applyLibrary(program_.desk, library, start);
    addRow(name, written);
    program_.mainConsole->redraw();
}

void LibrariesWindow::editLibraryFile()
{
    const QString file = chooseFile(this, {false, QString::fromStdString(program_.directories.data.string()),
                                              frame().text(Slot::LibraryFileFilter), {}, "bib"});
    if (file.isEmpty())
        return;
    if (!openInTextEditor(file))
        showNotice(this, "Corvela", qtText(extraText(frame().language(), ExtraText::NoTextEditor)));
}

void LibrariesWindow::deleteChosenLibraryFromMenu()
{
    frame().showChildWindow(this);
    deleteChosenLibrary();
}

// Returns false for a row out of range, a declined question, a second question on a row whose
// question is still open, or a row that went while the question was open.
bool LibrariesWindow::removeRow(int row, bool ask)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    if (ask) {
        const int id = rows_[static_cast<std::size_t>(row)].id;
        if (rowAskedAbout_ == id)
            return false; // its question is open already
        // Only the last 13 characters are shown, cut after their first backslash:
        // "C:\libs\par.bib" gives "\libs\par.bib" and then "libs\par.bib".
        QString name = rows_[static_cast<std::size_t>(row)].name.right(13);
        if (const auto slash = name.indexOf('\\'); slash >= 0)
            name = name.mid(slash + 1);
        QString title = name;
        QString question = name + frame().text(Slot::FromMemoryQuestionEnd);
        // Only outside German is the delete word put in front of the name.
        if (frame().language() != Language::German) {
            title = frame().text(Slot::DeleteWord) + title;
            question = frame().text(Slot::DeleteWord) + question;
        }
        // Set only for the time of the question, so a second delete of the same row, such as
        // another Delete key press, returns at once instead of asking twice.
        rowAskedAbout_ = id;
        const bool confirmed = frame().ask(PromptType::YesNoTitled, title, question) == "1";
        rowAskedAbout_ = 0;
        // Rows may have gone while the question was open: find this one again.
        const auto asked = std::find_if(rows_.begin(), rows_.end(), [id](const LibraryRow& r) { return r.id == id; });
        if (!confirmed || asked == rows_.end())
            return false;
        row = static_cast<int>(asked - rows_.begin());
    }
    // The channels are reset before the row is erased because resetChannels reads the row.
    resetChannels(rows_[static_cast<std::size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    redrawGrid();
    program_.mainConsole->redraw();
    return true;
}

void LibrariesWindow::deleteChosenLibrary()
{
    removeRow(grid_->currentRow(), true);
}

// One question covers every row; the rows are then removed without asking each. With
// resetEveryChannel every channel from 1 to kChannelCount is reset, including channels no row
// lists.
void LibrariesWindow::deleteAllLibraries(bool resetEveryChannel)
{
    grid_->setCurrentCell(0, 0);
    const QString answer =
        frame().ask(PromptType::YesNoTitled, frame().text(Slot::ConfirmationTitle), frame().text(Slot::DeleteAllLibrariesLead) + frame().text(Slot::FromMemoryQuestionEnd));
    if (answer != "1")
        return;
    // removeRow(0, false) always removes a row while any remain, so the loop ends.
    while (!rows_.empty())
        removeRow(0, false);
    if (resetEveryChannel) {
        for (int channel = 1; channel <= kChannelCount; ++channel)
            resetChannelFunction(program_.desk, channel);
    }
    program_.mainConsole->redraw();
}

// Works only on a channel cell, never the name column; a cell with no colon after its first
// character, or a number that is no channel, is ignored. The channel found is kept in
// editedChannel_ for finishEdit.
void LibrariesWindow::editValues()
{
    const auto* cell = grid_->currentItem();
    if (!cell || grid_->currentColumn() == 0)
        return;
    const QString text = cell->text();
    const auto colon = text.indexOf(':');
    const auto channel = colon > 0 ? parseInteger(text.left(colon).toStdString()) : std::nullopt;
    if (!channel || !isChannel(*channel))
        return;
    editedChannel_ = static_cast<int>(*channel);
    const auto& desk = program_.desk;
    const int used = desk.usedNamedValues(editedChannel_);
    const QSignalBlocker filling(editGrid_);
    editGrid_->clear();
    editGrid_->setRowCount(std::min(used + kEmptyEditRows, kNamedValueSlots));
    editGrid_->setHorizontalHeaderLabels({QString::fromStdString(desk.functionName[editedChannel_]), frame().text(Slot::ValueHeader)});
    for (int row = 0; row < used; ++row) {
        const auto& value = desk.namedValues[editedChannel_][static_cast<std::size_t>(row)];
        auto* name = new QTableWidgetItem(QString::fromStdString(value.name));
        // Only name cells keep an accepted text, the one valueNameCommitted falls back to when an
        // edit is refused.
        name->setData(kAcceptedTextRole, name->text());
        editGrid_->setItem(row, 0, name);
        editGrid_->setItem(row, 1, new QTableWidgetItem(QString::number(value.value)));
    }
    editBox_->show();
}

// Ok gathers every row as a text pair, with empty strings for cells never filled, and hands them
// to applyEditedValues. A bad value or name leaves the box open under its notice so the entry can
// be corrected; X, or an applied edit, hides it.
void LibrariesWindow::finishEdit(bool apply)
{
    if (apply) {
        std::vector<EditedValue> rows;
        for (int row = 0; row < editGrid_->rowCount(); ++row) {
            const auto text = [&](int column) {
                const auto* item = editGrid_->item(row, column);
                return item ? item->text().toStdString() : std::string();
            };
            rows.push_back({text(0), text(1)});
        }
        int faultyRow = -1;
        switch (applyEditedValues(program_.desk, editedChannel_, rows, faultyRow)) {
        case EditResult::Applied:
            break;
        case EditResult::BadValue:
            showNotice(this, frame().text(Slot::ValueHeader), frame().text(Slot::OnlyValues0To255));
            return;
        case EditResult::BadName:
            showNotice(this, frame().text(Slot::ValueHeader), qtText(extraText(frame().language(), ExtraText::ReservedValueName)));
            return;
        }
    }
    editBox_->hide();
}

void LibrariesWindow::valueNameCommitted(QTableWidgetItem* cell)
{
    // The names go into library and device files: a character they cannot hold is refused
    // when the cell is committed, and the cell goes back to the name it held.
    if (cell->column() != 0)
        return;
    // Without the blocker, setData or setText below would fire itemChanged again and re-enter this
    // method.
    const QSignalBlocker quiet(editGrid_);
    if (storableOrTold(&frame(), cell->text()))
        cell->setData(kAcceptedTextRole, cell->text());
    else
        cell->setText(cell->data(kAcceptedTextRole).toString());
}

bool LibrariesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on the grid is consumed here; every other event goes on to the base filter.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteChosenLibrary();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvela
