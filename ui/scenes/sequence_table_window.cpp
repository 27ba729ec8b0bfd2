/*
 * Builds and runs the window of one sequence table: a grid of step rows, a start/stop button, a
 * single-step button, a "start with step 1" box, and two sliders with boxes for a general fade
 * time and a general dwell time. Grid edits, Insert and Delete keys, right clicks and drops from a
 * scene list each change the shared SequenceTable and then refill the grid through showRows; the
 * filling_ flag keeps that refill from being read back as edits. While the table runs, schedule
 * asks the table for its next wake-up and arms a TickPacedTimer. wakeUp lets the table advance,
 * shows the fade tick and step it reports, and schedules again. The main frame's status panels
 * show the current scene, its fade and dwell times, and which tables are running.
 */
#include "scenes/sequence_table_window.h"

#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/storable_text.h"
#include "app/tick_paced_timer.h"
#include "files/line_text.h"
#include "app/program.h"
#include "console/main_console.h"
#include "scenes/scene_desk.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvela {

namespace {

// Indexes into the main frame's status panels; the running marker of a table sits at
// kFirstRunningPanel plus the table number, so table C (2) uses panel 8.
enum StatusPanel { kCurrentScene = 1, kFadeTime = 2, kDwellTime = 3, kSequenceFile = 5, kFirstRunningPanel = 6 };
// Both sliders run from 100 to 10000 ms, move by 100 per page step and start at the minimum.
constexpr int kSliderMinimum = 100;
constexpr int kSliderMaximum = 10000;

const char* windowName(int table)
{
    // Indexed by the table number with no range check, so the table must lie in 0 to
    // kSequenceTables - 1.
    static const char* names[kSequenceTables] = {"seq_gen", "seq_gen2", "seq_gen3", "seq_gen4"};
    return names[table];
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Finds a table's own slot by offsetting from table A's slot. With step 2, table C's slot is first
// + 4, so each table's slots must lie step places apart in Slot.
Slot tableSlot(Slot first, int table, int step)
{
    return static_cast<Slot>(static_cast<int>(first) + step * table);
}

} // namespace

// table_ refers to the table held in program.sequences; the window shows it and does not own it.
SequenceTableWindow::SequenceTableWindow(Program& program, int table)
    : program_(program), table_(*program.sequences[static_cast<std::size_t>(table)])
{
    setObjectName(windowName(table));
    setWindowTitle(QStringLiteral("Sequenztabelle %1").arg(QChar(table_.letter())));
    // Controls are built first because the language handler and showRows use grid_, the buttons
    // and fileLabel_.
    buildControls();
    // The timer's callback passes on how early it fired, and wakeUp hands that to the table's
    // advance.
    timer_ = new TickPacedTimer(program, this, "Timer1", [this](Clock::Duration early) { wakeUp(early); });
    // The language table gives the stopped caption; a running table keeps its stop caption.
    connect(program.frame, &MainFrame::languageChanged, this, [this] {
        showRunning();
        showSliderCaptions();
    });
    showRows();
}

MainFrame& SequenceTableWindow::frame() const
{
    return *program_.frame;
}

QString SequenceTableWindow::text(Slot slot) const
{
    return frame().text(slot);
}

void SequenceTableWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("StringGrid1");
    // Table A has a sixth column without header or content.
    grid_->setColumnCount(kColumns + (table_.table() == 0 ? 1 : 0));
    const QStringList headers{"Lfd. Nummer  ", "Szenennummer  ", "Szenenbezeichnung  ", "Überblendzeit  ", "Szenendauer  ", ""};
    // Cuts the header list to the column count, so only table A gets the empty sixth header.
    grid_->setHorizontalHeaderLabels(headers.mid(0, grid_->columnCount()));
    grid_->verticalHeader()->hide();
    // Table A lets one cell be selected; B-D allow a contiguous block.
    grid_->setSelectionMode(table_.table() == 0 ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection);
    grid_->setAcceptDrops(true);
    grid_->viewport()->setAcceptDrops(true);
    // Drags and mouse clicks arrive at the viewport and keys at the grid, so both get this window
    // as event filter.
    grid_->setDragDropMode(QAbstractItemView::DropOnly);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Refills by showRows also raise itemChanged; only changes made outside a refill count as
        // edits.
        if (!filling_)
            cellEdited(item->row(), item->column());
    });
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Sizes each column to its header once; a double click on a cell sizes them to their content
    // again.
    grid_->resizeColumnsToContents(); // each column as wide as its header
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { grid_->resizeColumnsToContents(); });
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    // The caption comes from the table's own start slot, two slots per table apart.
    startStop_ = new QPushButton(text(tableSlot(Slot::SequenceAStart, table_.table(), 2)), this);
    startStop_->setObjectName("startStopButton");
    connect(startStop_, &QPushButton::clicked, this, [this] { toggleRunning(); });
    buttons->addWidget(startStop_);
    step_ = new QPushButton("Step", this);
    step_->setObjectName("stepButton");
    connect(step_, &QPushButton::clicked, this, [this] { stepOnce(); });
    step_->installEventFilter(this);
    buttons->addWidget(step_);
    startWithFirstStep_ = new QCheckBox("Start mit Lfd. Nummer 1", this);
    startWithFirstStep_->setObjectName("startWithFirstStep");
    // The box writes straight into the table; nothing else here reads it.
    connect(startWithFirstStep_, &QCheckBox::toggled, this, [this](bool on) { table_.startWithFirstStep = on; });
    buttons->addWidget(startWithFirstStep_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Makes one slider with the shared range, page step and start value.
    auto slider = [this](const char* name) {
        auto* made = new QSlider(Qt::Horizontal, this);
        made->setObjectName(name);
        made->setRange(kSliderMinimum, kSliderMaximum);
        made->setPageStep(100);
        made->setValue(kSliderMinimum);
        return made;
    };
    auto* fadeRow = new QHBoxLayout;
    fadeSlider_ = slider("fadeSlider");
    // This caption is rewritten by showSliderCaptions only after a slider move, a box toggle or a
    // language change.
    generalFade_ = new QCheckBox("10000", this);
    generalFade_->setObjectName("generalFade");
    fadeRow->addWidget(fadeSlider_, 1);
    fadeRow->addWidget(generalFade_);
    layout->addLayout(fadeRow);
    auto* dwellRow = new QHBoxLayout;
    dwellSlider_ = slider("dwellSlider");
    generalDwell_ = new QCheckBox("10000", this);
    generalDwell_->setObjectName("generalDwell");
    dwellRow->addWidget(dwellSlider_, 1);
    dwellRow->addWidget(generalDwell_);
    layout->addLayout(dwellRow);
    connect(generalFade_, &QCheckBox::toggled, this, [this] { generalFadeChanged(); });
    connect(generalDwell_, &QCheckBox::toggled, this, [this] { generalDwellChanged(); });
    // A move refreshes the caption, passes the position to the table, then redraws the rows whose
    // times the table may have changed.
    connect(fadeSlider_, &QSlider::valueChanged, this, [this](int position) {
        showSliderCaptions();
        table_.generalFadeTimeMoved(position);
        showRows();
    });
    connect(dwellSlider_, &QSlider::valueChanged, this, [this](int position) {
        showSliderCaptions();
        table_.generalDwellTimeMoved(position);
        showRows();
    });

    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName("sequenceFileLabel");
    layout->addWidget(fileLabel_);
}

void SequenceTableWindow::showSliderCaptions()
{
    // Gives captions such as "2500 ms " followed by the fade time title in the current language.
    generalFade_->setText(QString::number(fadeSlider_->value()) + " ms " + text(Slot::FadeTimeTitle));
    generalDwell_->setText(QString::number(dwellSlider_->value()) + " ms " + text(Slot::DwellTimeTitle));
}

QSize SequenceTableWindow::sizeHint() const
{
    // The whole grid across, with room for a dozen steps.
    int width = 0;
    // Adds up the current column widths plus a 60-pixel margin; the height is fixed at 420.
    for (int column = 0; column < grid_->columnCount(); ++column)
        width += grid_->columnWidth(column);
    return {width + 60, 420};
}

// ---- Grid ----------------------------------------------------------------------------------

void SequenceTableWindow::showRows()
{
    // Stays set until the end, so every setText below is ignored by the itemChanged handler.
    filling_ = true;
    const int count = static_cast<int>(table_.rows.size());
    // With three steps the grid has four rows; the fourth takes a new step.
    grid_->setRowCount(count + 1); // the last row is always empty
    for (int row = 0; row <= count; ++row) {
        const bool step = row < count;
        // A default row gives the blank cells of that last row.
        const SequenceRow empty;
        const SequenceRow& cells = step ? table_.rows[static_cast<std::size_t>(row)] : empty;
        // Column 0 shows the 1-based step number, and is blank on the last row.
        const QStringList texts{step ? QString::number(row + 1) : QString(), fromUtf8(cells.scene),
            fromUtf8(cells.name), fromUtf8(cells.fadeTime), fromUtf8(cells.dwellTime)};
        for (int column = 0; column < kColumns; ++column) {
            auto* item = grid_->item(row, column);
            // Items are made once per cell and then reused on each refill.
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(row, column, item);
            }
            item->setText(texts[column]);
            // The step number cannot be typed over.
            if (column == 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    }
    fileLabel_->setText(fromUtf8(table_.sequenceFile.string()));
    filling_ = false;
}

int SequenceTableWindow::chosenRow() const
{
    // Gives a 1-based step; with no current row Qt returns -1, so this gives 0.
    return grid_->currentRow() + 1;
}

void SequenceTableWindow::cellEdited(int row, int column)
{
    // Grid rows are 0-based and steps 1-based: grid row 2 is step 3.
    const int stepRow = row + 1;
    const QString entered = grid_->item(row, column)->text();
    // The scene and name cells go into the sequence file: a character it cannot hold is
    // refused and the cell keeps what it held.
    const bool fileText = column == 1 || column == 2;
    // The refill puts the cell's old text back.
    if (fileText && !storableOrTold(&frame(), entered)) {
        showRows();
        return;
    }
    // Scene and name text goes through storableName; times are taken as typed.
    const std::string typed = fileText ? storableName(entered.toStdString()) : entered.toStdString();
    // With three steps, grid row 3 gives stepRow 4, the empty last row.
    const bool lastRow = stepRow == static_cast<int>(table_.rows.size()) + 1;
    // Leaving the empty row blank adds no step.
    if (lastRow && typed.empty())
        return;
    if (column == 3 || column == 4) {
        // A time cell is kept when the table accepts the text or when it was emptied. The empty
        // last row takes no time at all, and the refill clears it.
        if (!lastRow && (table_.takeTypedTime(stepRow, column, typed) || typed.empty())) {
            if (typed.empty())
                (column == 3 ? table_.rows[static_cast<std::size_t>(row)].fadeTime : table_.rows[static_cast<std::size_t>(row)].dwellTime).clear();
            table_.saved = false;
        } else if (!lastRow && !table_.rows[static_cast<std::size_t>(row)].isMacro()) {
            showNotice(&frame(), "Corvela", text(Slot::WholeNumbersOnly));
        }
        showRows();
        return;
    }
    if (lastRow)
        table_.rows.emplace_back();
    SequenceRow& cells = table_.rows[static_cast<std::size_t>(row)];
    if (column == 1) {
        cells.scene = typed;
        // After a scene is typed the table fills in the row's other cells itself.
        table_.completeRow(stepRow);
        table_.saved = false;
    } else if (column == 2) {
        cells.name = typed;
        table_.saved = false;
    }
    showRows();
}

void SequenceTableWindow::gridKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const int row = chosenRow();
    if (key == Qt::Key_Insert) {
        // Inserts at the chosen step, clamped to 1 to rows + 1; with no current row this inserts
        // at step 1.
        table_.insertRow(std::clamp(row, 1, static_cast<int>(table_.rows.size()) + 1));
        showRows();
    } else if (key == Qt::Key_Delete && modifiers.testFlag(Qt::ShiftModifier)) {
        // Shift+Delete asks before emptying the whole table.
        clearAsked();
    } else if (key == Qt::Key_Delete && row >= 1 && row <= static_cast<int>(table_.rows.size())) {
        removeRowAsked(row);
    }
}

void SequenceTableWindow::removeRowAsked(int row)
{
    // A copy, because the table may change while the modal question is open.
    const SequenceRow asked = table_.rows[static_cast<std::size_t>(row - 1)];
    const QString question = text(Slot::DeleteFromSequenceLead) + fromUtf8(asked.scene) + text(Slot::DeleteFromSequenceEnd);
    // ask returns "1" for yes; any other answer keeps the row.
    if (frame().ask(PromptType::YesNoTitled, text(Slot::ConfirmationTitle), question) != "1")
        return;
    // The table may have changed while the question was open: remove the row asked about.
    int found = row;
    if (found > static_cast<int>(table_.rows.size()) || table_.rows[static_cast<std::size_t>(found - 1)] != asked) {
        // Finds the first row still equal to the one asked about; if none is left, nothing is
        // removed.
        const auto at = std::find(table_.rows.begin(), table_.rows.end(), asked);
        if (at == table_.rows.end())
            return;
        found = static_cast<int>(at - table_.rows.begin()) + 1;
    }
    table_.removeRow(found);
    showRows();
    // Focus goes back to the main frame after the question.
    frame().setFocus();
}

void SequenceTableWindow::clearAsked()
{
    if (frame().ask(PromptType::YesNoTitled, text(Slot::ConfirmationTitle), text(Slot::DeleteSequenceQuestion)) != "1")
        return;
    table_.clearRows();
    showRows();
    frame().setFocus();
}

void SequenceTableWindow::dropEntries(int row, const QStringList& entries)
{
    // Accepted entries go to consecutive steps from the clamped target on; dropping below the grid
    // appends after the last step.
    int target = std::clamp(row, 1, static_cast<int>(table_.rows.size()) + 1);
    for (const QString& entry : entries) {
        const std::string text = entry.toStdString();
        const std::size_t bracket = text.find(')');
        // An entry "12)Stage" gives scene "12" and name "Stage": the text before the first ')' and
        // the text after it. Entries without ')' or failing the scene number check are skipped and
        // take no row.
        if (bracket == std::string::npos || !isCommandSceneNumber(SceneList::sceneOfEntry(text)))
            continue; // not a scene entry
        table_.setRowScene(target++, text.substr(0, bracket), text.substr(bracket + 1));
    }
    showRows();
}

void SequenceTableWindow::recallChosenRow()
{
    // The table plays the chosen step's scene; the report then updates the panels and the selected
    // row.
    showRecalledRow(table_.recallRow(chosenRow()));
}

void SequenceTableWindow::showRecalledRow(const StepReport& report)
{
    // showRunning comes first, so caption, running panel and timer match the table's state before
    // the step is shown.
    showRunning();
    showStep(report);
}

void SequenceTableWindow::generalFadeChanged()
{
    // Passes the box state and the slider position together, so ticking the box applies the
    // slider's current value.
    table_.setGeneralFadeTime(generalFade_->isChecked(), fadeSlider_->value());
    showSliderCaptions();
    showRows();
}

void SequenceTableWindow::generalDwellChanged()
{
    table_.setGeneralDwellTime(generalDwell_->isChecked(), dwellSlider_->value());
    showSliderCaptions();
    showRows();
}

// ---- Running -------------------------------------------------------------------------------

void SequenceTableWindow::toggleRunning()
{
    if (table_.running())
        stop();
    else
        start();
}

void SequenceTableWindow::start()
{
    // A second start while running does nothing, so the current step is not restarted.
    if (table_.running())
        return;
    // With no valid step chosen, the first grid row's scene cell is chosen, so the run begins at
    // step 1.
    if (chosenRow() < 1 || chosenRow() > static_cast<int>(table_.rows.size()))
        grid_->setCurrentCell(0, 1);
    table_.start(chosenRow());
    showRunning();
}

void SequenceTableWindow::stop()
{
    if (!table_.running())
        return;
    table_.stop();
    showRunning();
}

void SequenceTableWindow::stepOnce()
{
    table_.stepOnce();
    // Rescheduling after the step lets the timer follow whatever the step started.
    schedule();
}

void SequenceTableWindow::showRunning()
{
    const bool running = table_.running();
    startStop_->setText(text(tableSlot(running ? Slot::SequenceAStop : Slot::SequenceAStart, table_.table(), 2)));
    // The running panel shows the table's letter, or a blank when it stops.
    frame().statusPanel(kFirstRunningPanel + table_.table())->setText(running ? QString(QChar(table_.letter())) : QString(" "));
    schedule();
}

void SequenceTableWindow::schedule()
{
    const auto due = table_.nextWakeUp();
    // With nothing due, the timer stops and the table is not woken again until it is rescheduled.
    if (!due) {
        timer_->stop();
        return;
    }
    timer_->startAt(*due);
}

QTimer* SequenceTableWindow::timer() const
{
    return timer_->timer();
}

void SequenceTableWindow::wakeUp(Clock::Duration early)
{
    // One wake-up may report a fade tick, a finished step, both or neither.
    const SequenceAdvance result = table_.advance(early);
    if (result.fadeTicked)
        showFadeTick(result.fade);
    if (result.step)
        showStep(*result.step);
    // The next wake-up is asked for after each advance.
    schedule();
}

void SequenceTableWindow::showFadeTick(const FadeTick& tick)
{
    // A table's fades drive the console's "Auto" lamp as the console's own do.
    if (tick.blink != AutoBlink::None)
        program_.mainConsole->setAutoIndicator(tick.blink == AutoBlink::Green ? QColor(Qt::green) : QColor(Qt::red));
    program_.mainConsole->followFade(tick.ended);
}

void SequenceTableWindow::showStep(const StepReport& report)
{
    // Moves the grid to the played row, keeping the current column at 1 or more so the step number
    // column is never the current cell.
    if (report.row >= 1)
        grid_->setCurrentCell(report.row - 1, std::max(1, grid_->currentColumn()));
    switch (report.outcome) {
    case StepOutcome::Faded:
    case StepOutcome::Recalled:
        frame().statusPanel(kCurrentScene)->setText(text(Slot::CurrentSceneLabel) + QString::number(report.scene));
        frame().statusPanel(kFadeTime)->setText(text(Slot::FadeTimeLabel) + QString::number(report.fadeTime) + " ms");
        frame().statusPanel(kDwellTime)->setText(text(Slot::DwellTimeLabel) + QString::number(report.dwellTime) + " ms");
        // A recall sets the output at once, so the console is refreshed and redrawn; faded steps
        // are shown tick by tick through showFadeTick.
        if (report.outcome == StepOutcome::Recalled) {
            program_.console.refresh();
            program_.mainConsole->redraw();
        }
        break;
    case StepOutcome::BadCell: {
        // The message is filled with the table's letter, the step number and the fault text in the
        // current language.
        const QString message = fromUtf8(extraText(frame().language(), ExtraText::SequenceBadStep))
                                    .arg(QChar(table_.letter()))
                                    .arg(report.row)
                                    .arg(fromUtf8(fileFaultText(report.fault, report.faultDetails, languageCode(frame().language()))));
        frame().statusPanel(kCurrentScene)->setText(message);
        // A running table goes on with its next row; a single step says so at once.
        if (!table_.running())
            showNotice(&frame(), "Corvela", message);
        break;
    }
    case StepOutcome::Macro:
        // A macro row hands its key and action to the macro commands.
        program_.macros.sequenceCommand(report.macroKey, report.macroAction);
        break;
    case StepOutcome::Skipped:
    case StepOutcome::None:
        break;
    }
}

// ---- Events --------------------------------------------------------------------------------

bool SequenceTableWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing a key on the Step button steps once more; returning false lets the button handle
    // the key as usual.
    if (watched == step_ && event->type() == QEvent::KeyRelease) {
        stepOnce();
        return false;
    }
    // A cell being edited has its own editor: keys reaching the grid are not typing.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Insert and Delete are consumed here, so the grid's own key handling never sees them.
        if (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete) {
            gridKeyPressed(key->key(), key->modifiers());
            return true;
        }
    }
    if (watched == grid_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A right click chooses the row under the pointer; on empty space below the rows it
            // keeps the current row. It then recalls that row and consumes the click.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                const int row = grid_->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
                if (row >= 0)
                    grid_->setCurrentCell(row, std::max(1, grid_->currentColumn()));
                recallChosenRow();
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Table A takes a drag from anywhere (the drop keeps only scene entries); B-D only the scene list.
            const bool fromList = qobject_cast<QListWidget*>(drag->source()) != nullptr;
            if (fromList || table_.table() == 0)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            auto* list = qobject_cast<QListWidget*>(drop->source());
            if (list) {
                QStringList entries;
                // Collects the selected entries of the source list in list order, not in the order
                // they were selected.
                for (int position = 0; position < list->count(); ++position) {
                    if (list->item(position)->isSelected())
                        entries << list->item(position)->text();
                }
                const int row = grid_->rowAt(drop->position().toPoint().y());
                // Row under the pointer turned into a 1-based step; below the last row it becomes
                // rows + 1, which appends.
                dropEntries(row < 0 ? static_cast<int>(table_.rows.size()) + 1 : row + 1, entries);
                drop->acceptProposedAction();
            }
            // A drop from a source that is not a list widget is consumed without any change to the
            // table.
            return true;
        }
        default:
            break;
        }
    }
    // Every other event goes on to the base filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace corvela
