/*
 * Builds the main console of fader columns, page buttons, master fader, scroll bar and output
 * buttons at design coordinates scaled to the screen, and turns their signals into calls on the
 * console model, the desk and the output. Each change ends in redraw, which compares what each
 * column and the other controls would show with what was last drawn and repaints only what differs
 * and is in sight; columns left covered catch up at the next paint. outputTick takes the sent
 * state, steps the macros, refreshes console and fader windows and publishes again. The
 * constructor loads the function key and library start files, and saveStartSettings writes them
 * back with the settings.
 */
#include "console/main_console.h"

#include "surfaces/control_surfaces_window.h"
#include "app/window_layout.h"

#include "app/on_screen.h"
#include "app/window_placement.h"

#include "app/extra_texts.h"
#include "app/notices.h"
#include "app/texts.h"
#include "app/program.h"
#include "app/scaling.h"
#include "app/main_frame.h"
#include "console/channel_tools.h"
#include "console/fader_menu.h"
#include "devices/column_levels.h"
#include "devices/fader_window.h"
#include "console/library.h"
#include "files/damaged_copy.h"
#include "console/universe_view.h"
#include "scenes/scene_operations.h"
#include "files/text_file.h"
#include "scenes/scene_commands.h"
#include "scenes/membership_list.h"
#include "scenes/scene_desk.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>

namespace corvela {

namespace {

constexpr double kDesignWidth = kConsoleDesignWidth;
constexpr double kDesignHeight = kConsoleDesignHeight;
// All positions are design units scaled by place; fader k's left edge is 240 + (k - 1) * 42, so
// fader 3 sits at 324 before scaling.
constexpr double kFaderLeft = 240;
constexpr double kFaderPitch = 42;
constexpr int kReducedRangeFirstPage = 7; // pages 7-10 ("73-84" .. "109-120") need 510 channels
constexpr int kReducedRangeLastPage = 10;

const QColor kRed(Qt::red);
const QColor kGreen(Qt::green);

} // namespace

MainConsole::MainConsole(Program& program) : program_(program)
{
    setObjectName("Form1");
    setWindowTitle("Velmora USB-DMX-Steuerung");
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Without a primary screen scale_ keeps its default.
        scale_ = consoleScale(available.width(), available.height()); // the scene desk fits beside it
    }
    buildControls();
    // Channel 0 in the callback refreshes the name of every column; any other channel refreshes
    // only the columns that show it.
    followChannelNames(program_.desk, this, [this](int channel) {
        for (int k = 1; k <= kConsoleFaders; ++k) {
            const int shown = program_.console.channelOfFader(k);
            if (channel == 0 || shown == channel)
                columns_[static_cast<std::size_t>(k)]->showChannelName(program_.desk, shown);
        }
    });

    // The output tick runs on its own thread from what the desk publishes: after every round of
    // events, before the desk's thread sleeps, and after each tick it shows.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        [this] { program_.output.publish(); });

    // Start files of the program directory.
    const auto keys = program_.directories.program / "default.fsc";
    // A missing file is skipped silently. A faulty one still gives the values read up to the fault
    // and is marked damaged, so saveStartSettings keeps a copy of it before its first save.
    if (checkFile(keys).state != FileState::Missing) {
        auto read = readFunctionKeysAsFarAsSound(keys);
        program_.functionKeys = read.values;
        if (read.fault) {
            program_.damagedStartFiles.insert(keys);
            showNotice(this, "Corvela", frame().describe(*read.fault));
        }
    }
    const auto functions = program_.directories.program / "default.bib";
    if (checkFile(functions).state != FileState::Missing) {
        try {
            // The library is applied from channel 1; readLibrary throws before applyLibrary runs,
            // so a damaged file applies nothing.
            applyLibrary(program_.desk, readLibrary(functions), 1);
        } catch (const FileError& error) {
            program_.damagedStartFiles.insert(functions);
            showNotice(this, "Corvela", frame().describe(error));
        }
    }
    // Choosing page 1 also gives the console its first full draw.
    showPage(1);
}

MainFrame& MainConsole::frame() const
{
    return *program_.frame;
}

void MainConsole::place(QWidget* widget, double x, double y, double w, double h)
{
    placeScaled(widget, scale_, x, y, w, h);
}

void MainConsole::buildControls()
{
    QFont font = this->font();
    // The font grows with the layout scale so captions fit the scaled controls.
    font.setPointSizeF(font.pointSizeF() * scale_);
    setFont(font);

    for (int page = 1; page <= kPageCount; ++page) {
        auto* button = new QPushButton(QString::fromStdString(ConsoleModel::pageCaption(page)), this);
        button->setObjectName(QStringLiteral("PageButton%1").arg(page));
        // Page buttons sit four to a row: page 6 is row 1, column 1, at design point (62, 76).
        const int row = (page - 1) / 4;
        const int column = (page - 1) % 4;
        place(button, 6 + column * 56, 42 + row * 34, 52, 28);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, page] { showPage(page); });
        pageButtons_[static_cast<std::size_t>(page)] = button;
    }

    for (int k = 1; k <= kConsoleFaders; ++k) {
        const double x = kFaderLeft + (k - 1) * kFaderPitch;
        auto* column = new FaderColumn(this, k, QStringLiteral("FNR%1").arg(k));
        place(column->valueLabel(), x - 2, 42, 42, 20);
        column->valueLabel()->installEventFilter(this); // clicks mark the channel for scenes
        place(column->fader(), x, 66, 38, 361);
        // The fader filter serves scene marking and the Ctrl+Shift direct value entry in
        // eventFilter.
        column->fader()->installEventFilter(this);
        place(column->button(), x + 4, 430, 30, 20);
        connect(column, &FaderColumn::moved, this, [this, k](int position) { faderMoved(k, position); });
        connect(column, &FaderColumn::menuRequested, this,
            [this, k](const QPoint& at) { showFaderMenu(k, at); });
        connect(column, &FaderColumn::flashDown, this,
            [this, k](Qt::MouseButton mouse, Qt::KeyboardModifiers modifiers) { flashPressed(k, mouse, modifiers); });
        connect(column, &FaderColumn::flashUp, this,
            [this, k](Qt::MouseButton mouse, Qt::KeyboardModifiers) { flashReleased(k, mouse); });
        columns_[static_cast<std::size_t>(k)] = column;
    }

    // The master sits after twelve fader pitches plus a gap: 240 + 504 + 16 = 760 design units.
    const double masterX = kFaderLeft + 12 * kFaderPitch + 16;
    masterValueLabel_ = new QLabel("255", this);
    masterValueLabel_->setObjectName("MasterWert");
    masterValueLabel_->setAlignment(Qt::AlignCenter);
    place(masterValueLabel_, masterX - 2, 42, 42, 20);
    masterFader_ = new ChannelFader(this);
    masterFader_->setObjectName("MasterFader");
    // The master's position runs opposite to its level (directValueEntry sets position 255 -
    // level), so position 0 fits the starting "255" label.
    masterFader_->setValue(0);
    masterFader_->setSelection(0, 255);
    masterFader_->installEventFilter(this);
    place(masterFader_, masterX, 66, 38, 361);
    connect(masterFader_, &QSlider::valueChanged, this, [this](int position) { masterMoved(position); });
    masterLabel_ = new QLabel(" Master ", this);
    masterLabel_->setObjectName("Label18");
    masterLabel_->setAlignment(Qt::AlignCenter);
    place(masterLabel_, masterX - 8, 430, 54, 20);

    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName("LMDScrollBar1");
    scrollBar_->setRange(1, kLastScrollPosition);
    scrollBar_->setPageStep(12);
    place(scrollBar_, kFaderLeft, 458, 553, 20);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) { scrollChannels(position); });

    startBtn_ = new QPushButton("DM&X Freeze", this);
    startBtn_->setObjectName("StartBtn");
    place(startBtn_, 6, 490, 110, 30);
    connect(startBtn_, &QPushButton::clicked, this, [this] { toggleOutputRunning(); });

    resetBtn_ = new QPushButton("C-Reset", this);
    resetBtn_->setObjectName("Resetbtn");
    resetBtn_->setToolTip("Converter Reset");
    place(resetBtn_, 122, 490, 56, 30);
    connect(resetBtn_, &QPushButton::clicked, this, [this] { resetConverter(); });

    blackoutBtn_ = new QPushButton("BO", this);
    blackoutBtn_->setObjectName("BitBtn6");
    blackoutBtn_->setToolTip("Black Out");
    place(blackoutBtn_, 184, 490, 44, 30);
    connect(blackoutBtn_, &QPushButton::clicked, this, [this] { toggleBlackout(); });

    // Buttons whose commands come with the scene, sequence and channel tools.
    struct Pending {
        const char* name;
        const char* caption;
        double x;
        double width;
    };
    auto* invert = new QPushButton("Kanal &invertieren", this);
    invert->setObjectName("Button14");
    place(invert, 240, 490, 120, 30);
    connect(invert, &QPushButton::clicked, this, [this] { askAndInvertChannels(); });
    // The four SQ buttons are created disabled and are connected to nothing.
    for (const auto& pending : {Pending{"ButtonSQa", "SQa", 482, 52}, Pending{"ButtonSQb", "SQb", 538, 52},
             Pending{"ButtonSQc", "SQc", 594, 52}, Pending{"ButtonSQd", "SQd", 650, 52}}) {
        auto* button = new QPushButton(pending.caption, this);
        button->setObjectName(pending.name);
        button->setEnabled(false);
        place(button, pending.x, 490, pending.width, 30);
    }

    // Scene making.
    auto* createScene = new QPushButton("Szene &erstellen", this);
    createScene->setObjectName("Button1");
    place(createScene, 366, 490, 110, 30);
    connect(createScene, &QPushButton::clicked, this, [this] { program_.sceneCommands->createScene(); });

    sendIndicator_ = new IndicatorLamp(this);
    sendIndicator_->setObjectName("d_takt");
    place(sendIndicator_, 8, 536, 12, 12);
    auto* sendLabel = new QLabel("Send", this);
    place(sendLabel, 24, 532, 40, 20);
    autoIndicator_ = new IndicatorLamp(this);
    autoIndicator_->setObjectName("T2zeig");
    place(autoIndicator_, 72, 536, 12, 12);
    auto* autoLabel = new QLabel("Auto", this);
    place(autoLabel, 88, 532, 40, 20);

    resize(sizeHint());
}

QSize MainConsole::sizeHint() const
{
    return {static_cast<int>(kDesignWidth * scale_), static_cast<int>(kDesignHeight * scale_)};
}

void MainConsole::followOutputState()
{
    // Keeps the ticker active exactly while the output runs and emits outputStateChanged only when
    // that state changes. When the output stops, a waiting auto blink is dropped and both lamps go
    // dark.
    const bool running = program_.output.running();
    program_.ticker.setActive(running);
    if (shownRunning_ != running) {
        shownRunning_ = running;
        emit outputStateChanged(running);
    }
    if (!running) {
        pendingAuto_.reset();
        sendIndicator_->setColour({});
        autoIndicator_->setColour({});
    }
}

bool MainConsole::outputTimerActive() const
{
    return program_.ticker.active();
}

// Gathers everything a column shows into one value, so redraw can compare it with drawnColumns_
// and skip unchanged columns.
ColumnSource MainConsole::columnSource(int k) const
{
    const auto& console = program_.console;
    const auto& desk = program_.desk;
    ColumnSource source =
        channelColumnSource(desk, program_.scenes, console.channelOfFader(k), palette().color(QPalette::WindowText));
    source.enabled = console.faderEnabled(k);
    source.position = console.faderPosition(k);
    source.selection = console.selectionStart(k);
    return source;
}

MainConsole::ControlsSource MainConsole::controlsSource() const
{
    const auto& desk = program_.desk;
    return {program_.console.chosenPage(), desk.channelRange, program_.console.scrollPosition(), desk.masterPosition,
        desk.blackout, program_.output.running(), program_.output.startedByOperator()};
}

QRect MainConsole::redrawFader(int k)
{
    const auto& console = program_.console;
    const auto index = static_cast<std::size_t>(k);
    const ColumnSource source = columnSource(k);
    // The source is stored before drawing so the next comparison sees what is now on screen; the
    // returned area joins the one repaint in redraw.
    drawnColumns_[index] = source;
    auto* column = columns_[index];
    column->setColumnEnabled(source.enabled);
    column->setMarkColour(QColor::fromRgba(source.mark));
    column->showChannelName(program_.desk, source.channel);
    return column->showLevel(source.position, source.selection, console.valueLabel(k));
}

void MainConsole::redraw()
{
    // Draws only what is in sight of the console, then sends feedback to the control surfaces when
    // they exist.
    redraw(uncoveredRegion(this));
    if (program_.surfaces)
        program_.surfaces->sendFeedback();
}

void MainConsole::redraw(const QRegion& seen, bool onlyChanged)
{
    const auto& console = program_.console;
    const auto& desk = program_.desk;
    // While the console is partly in sight, a fader column under another window is left as it is:
    // a repaint there would make Qt paint the covering window over it again. It catches up once
    // any of the console comes into sight (paintEvent); the fader with the keyboard is always
    // drawn. A console wholly out of sight (not shown yet, hidden) is drawn whole when asked.
    bool behind = false;
    QRegion changed; // one repaint of the changed columns
    for (int k = 1; k <= kConsoleFaders; ++k) {
        if (onlyChanged && drawnColumns_[static_cast<std::size_t>(k)] == columnSource(k))
            continue;
        auto* column = columns_[static_cast<std::size_t>(k)];
        if (!seen.isEmpty() && !seen.intersects(column->area()) && !column->fader()->hasFocus()) {
            behind = true;
            continue;
        }
        // Caption and mode colour follow the level; a column with no channel (0) keeps its mode
        // colour.
        changed += redrawFader(k);
        column->setCaption(QString::fromStdString(console.buttonCaption(k)));
        const int channel = console.channelOfFader(k);
        if (channel)
            column->setModeColour(modeColour(desk.mode[channel]));
    }
    if (!changed.isEmpty())
        update(changed);
    // catchUp_ remembers whether any column was skipped, so paintEvent can redraw once the console
    // comes into sight.
    catchUp_.setBehind(behind);
    const ControlsSource controls = controlsSource();
    // The other controls are compared as one value; when nothing changed the rest is skipped.
    if (onlyChanged && controls == drawnControls_)
        return;
    drawnControls_ = controls;
    // The page buttons change only with the chosen page and the channel range.
    const std::pair pageButtonsState{console.chosenPage(), desk.channelRange};
    // The state check sits in the loop condition, so buttons are redrawn only when page or channel
    // range changed; pages 7 to 10 are disabled in the reduced range.
    for (int page = 1; page <= kPageCount && pageButtonsState != pageButtonsDrawn_; ++page) {
        auto* button = pageButtons_[static_cast<std::size_t>(page)];
        setCaptionColour(button, page == console.chosenPage() ? kRed : QColor());
        const bool needsFullRange = page >= kReducedRangeFirstPage && page <= kReducedRangeLastPage;
        button->setEnabled(!(needsFullRange && desk.channelRange == kReducedChannelRange));
    }
    pageButtonsDrawn_ = pageButtonsState;
    if (scrollBar_->value() != console.scrollPosition()) {
        // Blocking keeps setValue from calling scrollChannels, or masterMoved below, and feeding
        // the drawn value back into the model.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setValue(console.scrollPosition());
    }
    if (masterFader_->value() != desk.masterPosition) {
        const QSignalBlocker block(masterFader_);
        masterFader_->setValue(desk.masterPosition);
    }
    masterFader_->setSelection(desk.masterPosition, 255);
    setTextIfChanged(masterValueLabel_, QString::number(desk.master()));
    setCaptionColour(blackoutBtn_, desk.blackout ? kRed : QColor());
    const bool running = program_.output.running();
    // While running the button offers the freeze, red when the operator started the output;
    // stopped, it offers the start in green.
    setTextIfChanged(startBtn_, running ? QStringLiteral("DM&X Freeze") : QStringLiteral("DMX &Start"));
    if (!running)
        setCaptionColour(startBtn_, kGreen);
    else
        setCaptionColour(startBtn_, program_.output.startedByOperator() ? kRed : QColor());
}

void MainConsole::faderMoved(int fader, int position)
{
    // The model moves first, then only that fader is redrawn, not the whole console.
    program_.console.faderMoved(fader, position);
    redrawFaderNow(fader);
}

void MainConsole::masterMoved(int position)
{
    program_.console.masterMoved(position);
    redraw();
}

void MainConsole::moveMaster(int position)
{
    // Public entries that take the same path as an operator move.
    masterMoved(position);
}

void MainConsole::moveFader(int fader, int position)
{
    faderMoved(fader, position);
}

void MainConsole::showPage(int page)
{
    program_.console.choosePage(page);
    redraw();
}

void MainConsole::scrollChannels(int position)
{
    program_.console.scrollTo(position);
    redraw();
}

void MainConsole::toggleOutputRunning()
{
    program_.output.toggleRunning();
    followOutputState();
    redraw();
}

void MainConsole::resetConverter()
{
    startBtn_->setToolTip("Damit starten Sie die DMX-Ausgabe");
    program_.output.reset();
    followOutputState();
    redraw();
}

void MainConsole::toggleBlackout()
{
    // toggleConsoleBlackout gives the master position to move to; going through moveMaster keeps
    // model and display in step.
    moveMaster(program_.output.toggleConsoleBlackout());
}

void MainConsole::outputTick()
{
    // The sent state is taken first so the lamps and levels drawn below belong to this tick.
    program_.output.takeSent();
    // A tick that stopped the output, or one shown only after a freeze, leaves the lamps dark.
    const bool running = program_.output.running();
    if (!running)
        followOutputState();
    else
        program_.macros.step();
    // Emitted for every tick, even when the console itself draws nothing.
    emit tickShown();
    program_.universe->levelsChanged();
    auto* window = parentWidget();
    // The console is refreshed and drawn only while it and its window are visible.
    if (window && window->isVisible() && isVisible()) {
        program_.console.refresh();
        // Covered by other windows, the console draws nothing; it catches up at the first tick
        // that finds it in sight again.
        if (const QRegion seen = sight_.of(this); !seen.isEmpty()) {
            redraw(seen, true);
            // The Send lamp alternates red and green on each drawn tick, and a waiting auto blink
            // is painted with it.
            if (running) {
                if (pendingAuto_)
                    autoIndicator_->setColour(*std::exchange(pendingAuto_, std::nullopt), true);
                sendIndicatorRed_ = !sendIndicatorRed_;
                sendIndicator_->setColour(sendIndicatorRed_ ? kRed : kGreen);
            }
        }
    }
    refreshFaderWindows(program_);
    program_.output.publish(); // the macros and the global link may have moved levels
    if (program_.surfaces)
        program_.surfaces->sendFeedback();
}

void MainConsole::askAndInvertChannels()
{
    const QString answer = frame().ask(PromptType::Input, frame().text(Slot::InvertChannelTitle), frame().text(Slot::InvertChannelPrompt),
        lastInverted_ ? QString::number(lastInverted_) : QString());
    if (answer == kCancelAnswer || answer.trimmed().isEmpty())
        return;
    const auto list = corvela::invertChannels(program_.desk, answer.toStdString(), lastInverted_);
    // Empty and None pass silently. The other errors only show a notice and do not return, so the
    // fader changes are rerun and the console redrawn in every case.
    switch (list.error) {
    case ChannelListError::None:
    case ChannelListError::Empty:
        break;
    case ChannelListError::MixedSeparators:
    case ChannelListError::NotANumber:
        showNotice(this, frame().text(Slot::InvertChannelTitle), frame().text(Slot::SeparateByCommasOrDash));
        break;
    case ChannelListError::RangeEndNotANumber:
        showNotice(this, frame().text(Slot::InvertChannelTitle), frame().text(Slot::InputError));
        break;
    case ChannelListError::OutOfRange:
        showNotice(this, frame().text(Slot::InvertChannelTitle), qtText(extraText(frame().language(), ExtraText::ChannelOutOfRange)));
        break;
    }
    // The channels on the console keep their fader positions; their levels follow the new reference.
    program_.console.rerunFaderChanges();
    redraw();
}

void MainConsole::askAndMoveChannels()
{
    const QString range = frame().ask(PromptType::Input, frame().text(Slot::MoveChannelsRangeTitle), frame().text(Slot::MoveChannelsRangePrompt));
    if (range == kCancelAnswer)
        return;
    ChannelRange source;
    // NoDash ends the command silently; OutOfRange gives the same notice as a move that does not
    // fit below.
    switch (parseChannelRange(range.toStdString(), source)) {
    case RangeParse::NoDash:
        return;
    case RangeParse::NotANumber:
        showNotice(this, frame().text(Slot::MoveChannelsRangeTitle), frame().text(Slot::InputError));
        return;
    case RangeParse::OutOfRange:
        showNotice(this, frame().text(Slot::MoveChannelsRangeTitle), frame().text(Slot::AtMostTwentyChannels));
        return;
    case RangeParse::Ok:
        break;
    }
    const QString answer = frame().ask(PromptType::Input, frame().text(Slot::MoveChannelsTargetTitle), frame().text(Slot::MoveChannelsTargetPrompt));
    if (answer == kCancelAnswer)
        return;
    const auto target = parseInteger(answer.toStdString());
    if (!target) {
        showNotice(this, frame().text(Slot::MoveChannelsTargetTitle), frame().text(Slot::WholeNumbersOnly));
        return;
    }
    // Every channel of the move is checked before anything moves.
    if (!moveFits(source.first, source.last, *target)) {
        showNotice(this, frame().text(Slot::MoveChannelsTargetTitle), frame().text(Slot::AtMostTwentyChannels));
        return;
    }
    corvela::moveChannels(program_.desk, static_cast<int>(source.first), static_cast<int>(source.last),
        static_cast<int>(*target),
        [this](int from, int to) { moveChannelSceneData(program_.scenes, from, to); });
    redraw();
}

// A fader with no channel ignores the button. Left press flashes with Alt and Ctrl passed on;
// right press asks for a flash type and, with Alt or Ctrl held, also changes the channel's mode,
// even after a cancelled question.
void MainConsole::flashPressed(int fader, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    auto& console = program_.console;
    const int channel = console.channelOfFader(fader);
    if (!channel)
        return;
    const FlashModifiers held{modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ControlModifier)};
    if (button == Qt::LeftButton) {
        console.flashPress(channel, held);
    } else if (button == Qt::RightButton) {
        const QString answer = frame().ask(PromptType::Input, "Flash Button", frame().text(Slot::FlashTypeQuestion));
        if (answer != kCancelAnswer)
            console.applyFlashType(channel, answer.toStdString());
        if (held.alt || held.ctrl)
            console.changeModeByModifiers(channel, held);
    }
    redraw();
}

void MainConsole::flashReleased(int fader, Qt::MouseButton button)
{
    const int channel = program_.console.channelOfFader(fader);
    // Only the left button ends a flash, matching the left press that starts one.
    if (!channel || button != Qt::LeftButton)
        return;
    program_.console.flashRelease(channel);
    redraw();
}

void MainConsole::followFade(bool ended)
{
    // While the output runs, the tick draws, so only the end of a fade redraws here; while
    // stopped, at most one redraw falls within each kOutputInterval, and the end of a fade always
    // redraws.
    const bool tickDraws = program_.output.running();
    if (!ended && (tickDraws || (sinceFadeRedraw_.isValid() && sinceFadeRedraw_.elapsed() < kOutputInterval)))
        return;
    program_.console.refresh();
    redraw();
    sinceFadeRedraw_.start();
}

void MainConsole::setAutoIndicator(const QColor& colour)
{
    // While the output runs, a fade's blink waits for the next tick (within 30 ms) and is painted
    // with the Send lamp: one paint of the console instead of two at every fade tick.
    if (program_.output.running() && isVisible()) {
        pendingAuto_ = colour;
        return;
    }
    pendingAuto_.reset();
    autoIndicator_->setColour(colour);
}

// Returns true only for a press on a value label, which is consumed; fader events always go on to
// the fader. Without scene commands nothing is handled.
bool MainConsole::sceneMarkEvent(QObject* watched, QEvent* event)
{
    auto* commands = program_.sceneCommands;
    const auto type = event->type();
    if (!commands || (type != QEvent::MouseButtonPress && type != QEvent::FocusIn && type != QEvent::KeyPress))
        return false;
    for (int k = 1; k <= kConsoleFaders; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const int channel = program_.console.channelOfFader(k);
        if (watched == columns_[index]->valueLabel() && type == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            commands->valueLabelPressed(channel, mouse->button(), mouse->modifiers());
            return true;
        }
        if (watched != columns_[index]->fader())
            continue;
        // Touching a fader by mouse or keyboard enters it; a window coming to the front does not.
        // Focus that came back with the window (after a message box) leaves the fader to be
        // entered by the first press of a mouse button or a key that moves it.
        static const std::set<Qt::FocusReason> touching{Qt::MouseFocusReason, Qt::TabFocusReason,
            Qt::BacktabFocusReason, Qt::ShortcutFocusReason};
        static const std::set<int> movingKeys{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        bool touched = false;
        if (type == QEvent::FocusIn) {
            touched = touching.count(static_cast<QFocusEvent*>(event)->reason()) > 0;
            if (!touched)
                enteredChannel_ = 0;
        } else if (type == QEvent::MouseButtonPress) {
            // A press enters the fader only when its channel is not the one entered already, so
            // repeated clicks do not enter it again.
            touched = channel != enteredChannel_;
        } else {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only a moving key counts, and not with Ctrl or Alt held.
            touched = channel != enteredChannel_ && movingKeys.count(key->key()) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        }
        if (touched) {
            enteredChannel_ = channel;
            commands->faderEntered(channel);
        }
        return false;
    }
    return false;
}

void MainConsole::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The background: no control under the mouse, or only a caption (faders pass the right button on).
    QWidget* under = childAt(event->position().toPoint());
    if (event->button() == Qt::RightButton && program_.sceneCommands && (!under || qobject_cast<QLabel*>(under)))
        program_.sceneCommands->rangeMarking();
}

bool MainConsole::eventFilter(QObject* watched, QEvent* event)
{
    if (sceneMarkEvent(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers();
        // Ctrl+Shift with another key opens direct entry; the Ctrl or Shift key itself is excluded
        // because pressing it while the other is held already carries both modifiers.
        const bool isModifierKey = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift;
        if (modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier) && !isModifierKey) {
            if (watched == masterFader_) {
                // Fader 0 stands for the master in directValueEntry.
                directValueEntry(0);
                return true;
            }
            for (int k = 1; k <= kConsoleFaders; ++k) {
                if (watched == fader(k)) {
                    directValueEntry(k);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainConsole::directValueEntry(int fader)
{
    const QString answer = frame().ask(PromptType::Input, frame().text(Slot::DirectValueTitle), frame().text(Slot::DirectValuePrompt));
    const auto typed = answer.toStdString();
    // A typed level from 0 to 255 becomes position 255 - level, so 200 gives 55; setValue is not
    // blocked, so masterMoved follows.
    if (fader == 0) { // the master takes the typed value as its level
        const auto value = parseInteger(typed);
        if (value && *value >= 0 && *value <= 255) {
            masterFader_->setValue(255 - static_cast<int>(*value));
            masterFader_->setFocus();
        } else {
            showNotice(this, "Corvela", frame().text(Slot::OnlyValues0To255));
        }
        return;
    }
    // The console model turns the typed text into a position for this fader; no position means the
    // text is refused.
    const auto position = program_.console.positionForTypedValue(fader, typed);
    if (!position) {
        showNotice(this, "Corvela", frame().text(Slot::OnlyValues0To255));
        return;
    }
    auto* slider = this->fader(fader);
    slider->setValue(*position);
    // Focus goes to the frame first and then to the slider only if it can take it.
    frame().setFocus();
    if (slider->isVisible())
        slider->setFocus();
}

void MainConsole::showFaderMenu(int fader, const QPoint& globalPosition)
{
    openFaderMenu(program_, this, faderPopup_, program_.console.channelOfFader(fader), this->fader(fader), true,
        globalPosition, SurfaceControl{SurfaceTarget::ConsoleFader, fader});
}

void MainConsole::renameChannel(int channel, int fader)
{
    if (askChannelName(program_, channel))
        redrawFaderNow(fader);
}

// Does nothing while the prompt panel is open, when no fader has keyboard focus, or when the
// focused fader shows no channel.
void MainConsole::renameFocusedChannel()
{
    if (frame().promptPanel()->isOpen())
        return;
    int fader = 1;
    while (fader <= kConsoleFaders && this->fader(fader) != QApplication::focusWidget())
        ++fader;
    if (fader > kConsoleFaders)
        return;
    const int channel = program_.console.channelOfFader(fader);
    if (channel)
        renameChannel(channel, fader);
}

void MainConsole::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Something of the console came into sight: the columns left while covered catch up.
    catchUp_.painted(this, [this] { redraw(); });
}

void MainConsole::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resize events can arrive while program_.frame is null; then the window is not rescaled.
    if (program_.frame)
        frame().rescaleWindow(this);
}

void MainConsole::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    renameFocusedChannel();
}

void MainConsole::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from the parent; a right click then renames the focused fader's
    // channel.
    event->accept();
    renameFocusedChannel();
}

void MainConsole::takeStartSettings()
{
    const QFont consoleFont = font();
    // Placements of the console, scene desk and membership list, the console font and the language
    // are merged into the settings to save.
    const OpenWindows windows{placementOf(this), placementOf(program_.sceneDesk), geometryOf(program_.membershipList),
        {consoleFont.family().toStdString(), consoleFont.pointSize(), consoleFont.bold(), consoleFont.italic()},
        frame().language()};
    program_.settings = startSettingsToSave(program_.settings, windows, program_.directories.data.string(),
        program_.functionKeys, program_.desk);
}

void MainConsole::saveStartSettings()
{
    takeStartSettings();
    const auto& folder = program_.directories.program;
    // A start file that failed to load is kept beside it before its first save replaces it.
    const auto save = [this](const std::filesystem::path& file, const std::function<void()>& write) {
        try {
            // The damaged copy is kept once; erasing the mark lets later saves overwrite the file
            // directly.
            if (program_.damagedStartFiles.contains(file)) {
                keepDamagedCopy(file);
                program_.damagedStartFiles.erase(file);
            }
            write();
        } catch (const FileError& error) {
            showNotice(this, "Corvela", frame().describe(error));
        }
    };
    save(folder / "corvela.ini", [&] { writeStartSettings(folder / "corvela.ini", program_.settings); });
    save(folder / "default.bib", [&] { writeLibrary(folder / "default.bib", program_.desk, 1, kChannelCount, true); });
    save(folder / "default.fsc", [&] { writeFunctionKeys(folder / "default.fsc", program_.functionKeys); });
}

void MainConsole::chooseFont()
{
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, frame().font(), this, QString(), QFontDialog::DontUseNativeDialog);
    if (!chosen)
        return;
    // The point size is held from 4 to 16, so 20 becomes 16; underline and strike out are dropped.
    font.setPointSize(std::clamp(font.pointSize(), 4, 16));
    font.setUnderline(false);
    font.setStrikeOut(false);
    applyFont(font);
}

void MainConsole::applyFont(const QFont& font)
{
    // The font goes to the console, the frame and its status bar alike.
    setFont(font);
    frame().setFont(font);
    frame().statusBar()->setFont(font);
}

} // namespace corvela
