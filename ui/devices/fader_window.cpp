/*
 * Implements the trackball area and the behaviour that group and device windows share. Fader
 * columns are made only when first needed. A window's setup is the only record of its channels:
 * each menu command edits the setup and then calls applySetup, which copies the setup into the
 * window, shows the columns and forces a full redraw. On each output tick, refresh compares every
 * column in sight with what it was last drawn from and repaints only what changed, in one update.
 * Fader, flash, value-label and ball handlers write levels to the desk, and the next refresh moves
 * the faders back to those levels.
 */
#include "devices/fader_window.h"

#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/on_screen.h"
#include "app/program.h"
#include "app/storable_text.h"
#include "app/texts.h"
#include "console/fader_menu.h"
#include "console/main_console.h"
#include "devices/device_window.h"
#include "devices/fader_assignment.h"
#include "devices/group_window.h"
#include "devices/trackball_window.h"
#include "files/line_text.h"
#include "files/text_file.h"
#include "scenes/scene_commands.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStatusBar>

#include <cstdlib>

namespace corvela {

namespace {

// The ball is a 16 by 16 yellow disc that is a child of the area, and it is moved by the top-left
// corner of its position.
class Ball : public QWidget {
public:
    explicit Ball(QWidget* parent) : QWidget(parent)
    {
        setObjectName("jstick");
        // Without this, a press on the ball would reach the ball widget instead of the area, and
        // the area would emit no dragged signal while the mouse is over the ball.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::yellow);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect());
    }
};

} // namespace

// The ball widget starts at the default position of the ball_ field. Background filling has to be
// on so that the palette's Window colour is actually painted behind the ball.
TrackballArea::TrackballArea(QWidget* parent) : QFrame(parent)
{
    setObjectName("Area");
    setProperty(kKeepsPlace, true);
    setCursor(Qt::CrossCursor);
    setAutoFillBackground(true);
    setColour(Qt::black);
    ballWidget_ = new Ball(this);
    ballWidget_->move(ball_.left, ball_.top);
    resize(kWidth, kHeight);
}

// An unchanged position returns early, so output ticks with the same levels never move the widget
// again.
void TrackballArea::setBall(const BallPosition& ball)
{
    if (ball == ball_)
        return;
    ball_ = ball;
    ballWidget_->move(ball.left, ball.top);
}

// applySetup calls this on every setup change, and the early return avoids a palette change, with
// its repaint, when the colour stays the same.
void TrackballArea::setColour(const QColor& colour)
{
    if (palette().color(QPalette::Window) == colour)
        return;
    QPalette shade = palette();
    shade.setColor(QPalette::Window, colour);
    setPalette(shade);
}

QColor TrackballArea::colour() const
{
    return palette().color(QPalette::Window);
}

// pressed_ is set for any button, so any held button stops followLevels from moving the ball, but
// only the left button drags.
void TrackballArea::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    if (event->button() == Qt::LeftButton)
        emit dragged(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}

void TrackballArea::mouseReleaseEvent(QMouseEvent*)
{
    pressed_ = false;
    emit released();
}

// Move events carry no single button, so the held buttons are tested instead.
void TrackballArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        emit dragged(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}

// columnCount is only the capacity: no columns are made here. Status panels 0 and 1 name the
// trackball channels and panels 2 and 3 show the ball's values. Renaming a channel on the desk
// calls showChannelNames for that channel.
FaderWindow::FaderWindow(Program& program, int columnCount, const QString& flashButtonName,
    const QString& emptyValueText, bool faderMenuOverride)
    : program_(program), faderMenuOverride_(faderMenuOverride), columnCapacity_(columnCount),
      flashButtonName_(flashButtonName), emptyValueText_(emptyValueText)
{
    area_ = new TrackballArea(this);
    connect(area_, &TrackballArea::dragged, this, &FaderWindow::ballDragged);
    windowMenu_ = new QMenu(this);
    windowMenu_->setObjectName("PopupMenu1");
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    static constexpr std::array<int, 5> widths{115, 115, 100, 100, 50};
    static const std::array<const char*, 5> texts{"X-Control: Fader1", "Y-Control: Fader2", "X-Value :", "Y-Value:", ""};
    // The two arrays and panels_ all have five entries, so one index serves all three.
    for (std::size_t panel = 0; panel < panels_.size(); ++panel) {
        panels_[panel] = new QLabel(texts[panel], statusBar_);
        panels_[panel]->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        panels_[panel]->setFixedWidth(widths[panel]);
        statusBar_->addWidget(panels_[panel]);
    }
    followChannelNames(program_.desk, this, [this](int channel) { showChannelNames(channel); });
}

// number counts from 1 and must not exceed columnCount(), because makeColumns stops at the
// capacity and the index below would then fall past the end.
FaderColumn* FaderWindow::column(int number)
{
    makeColumns(number);
    return columns_[static_cast<std::size_t>(number - 1)];
}

// Numbering starts after the columns already made, so a call with a count at or below
// columns_.size() does nothing, and a count above the capacity is cut to the capacity. Each
// column's flash button is named flashButtonName_ followed by its number. Every handler captures
// that number.
void FaderWindow::makeColumns(int count)
{
    for (int number = static_cast<int>(columns_.size()) + 1; number <= std::min(count, columnCapacity_); ++number) {
        auto* column = new FaderColumn(this, number, flashButtonName_ + QString::number(number));
        column->setValueText(emptyValueText_);
        // The event filters send value-label presses and fader presses and keys to eventFilter.
        column->valueLabel()->installEventFilter(this);
        column->fader()->installEventFilter(this);
        column->setShown(false);
        connect(column, &FaderColumn::moved, this, [this, number](int position) { columnMoved(number, position); });
        connect(column, &FaderColumn::flashDown, this,
            [this, number](Qt::MouseButton button, Qt::KeyboardModifiers held) { flashPressed(number, button, held); });
        connect(column, &FaderColumn::flashUp, this,
            [this, number](Qt::MouseButton button, Qt::KeyboardModifiers held) { flashReleased(number, button, held); });
        connect(column, &FaderColumn::menuRequested, this, [this, number](const QPoint& at) {
            // column(number) is looked up again inside the lambda so that the menu receives the
            // fader as it exists when the menu opens.
            openFaderMenu(program_, this, faderMenu_, channelOfColumn(number), this->column(number)->fader(),
                faderMenuOverride_, at, surfaceFader(number));
        });
        columns_.push_back(column);
    }
}

// A channel of 0 renames every column. The loop indexes columns_ by position in channels_, so the
// columns must already be made, which showChannels does first.
void FaderWindow::showChannelNames(int channel)
{
    for (std::size_t index = 0; index < channels_.size(); ++index) {
        if (channel == 0 || channels_[index] == channel)
            columns_[index]->showChannelName(program_.desk, channels_[index]);
    }
}

// Columns count from 1, and a column outside the channel list gives 0, meaning no channel. For
// channels {5, 9}, column 2 gives 9 and column 3 gives 0.
int FaderWindow::channelOfColumn(int number) const
{
    return number >= 1 && number <= static_cast<int>(channels_.size()) ? channels_[static_cast<std::size_t>(number - 1)]
                                                                         : 0;
}

// Before any laid-out size has been set, the hint is the area plus 60 in each direction: 331 by
// 342.
QSize FaderWindow::sizeHint() const
{
    return size_.isValid() ? size_ : QSize(TrackballArea::kWidth + 60, TrackballArea::kHeight + 60);
}

// The stored size becomes the size hint. The layingOut_ flag tells a subclass's resize handling
// that this resize is the window's own layout and not the operator's.
void FaderWindow::setLaidOutSize(const QSize& size)
{
    size_ = size;
    // The window's own layout is not the operator's resize: nothing rescales it.
    layingOut_ = true;
    resize(size);
    // The MDI sub-window is grown by its own margins so that its contents get exactly the laid-out
    // size.
    if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()))
        child->resize(size.grownBy(child->contentsMargins()));
    layingOut_ = false;
    // Zoom scales the window from the layout it has now.
    if (program_.frame)
        program_.frame->recordLayout(this);
}

QAction* FaderWindow::addMenuCommand(QMenu* menu, const QString& key, const QString& caption,
    const std::function<void()>& command)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(key);
    connect(action, &QAction::triggered, this, command);
    return action;
}

// Columns without a channel are hidden and captioned with their own column number. Shown columns
// are captioned with their channel. Placement follows the show state, and redrawWhole makes the
// next draw cover every column.
void FaderWindow::showChannels()
{
    makeColumns(static_cast<int>(channels_.size()));
    for (int number = 1; number <= static_cast<int>(columns_.size()); ++number) {
        auto* shown = columns_[static_cast<std::size_t>(number - 1)];
        const int channel = channelOfColumn(number);
        shown->setShown(channel != 0);
        shown->setCaption(QString::number(channel ? channel : number));
    }
    showChannelNames(0);
    placeColumns();
    redrawWhole();
}

// A window whose device is gone shows nothing new. The channel list is cut to the capacity, so 25
// channels in a 20-column window keep the first 20.
void FaderWindow::applySetup()
{
    const FaderWindowSetup* shown = setup();
    if (!shown)
        return;
    setWindowTitle(QString::fromStdString(shown->name));
    if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()))
        child->setWindowTitle(windowTitle());
    area_->setColour(colourOfNumber(shown->areaColour));
    area_->setVisible(shown->areaVisible);
    if (areaVisibleItem_)
        areaVisibleItem_->setChecked(shown->areaVisible);
    channels_ = shown->channels;
    if (channels_.size() > static_cast<std::size_t>(columnCapacity_))
        channels_.resize(static_cast<std::size_t>(columnCapacity_));
    // A changed channel list changes which columns are in sight, so a stamp of 0 makes the next
    // refresh find them again.
    columnsFoundAt_ = 0;
    xChannel_ = shown->xChannel;
    yChannel_ = shown->yChannel;
    statusPanel(0)->setText(QStringLiteral("X-Control: Chn%1").arg(xChannel_));
    statusPanel(1)->setText(QStringLiteral("Y-Control: Chn%1").arg(yChannel_));
    showChannels();
}

// The list is parsed against the capacity. A refused list only produces a notice and leaves the
// setup as it was.
void FaderWindow::assign(const std::string& list)
{
    const FaderAssignment assignment = parseFaderAssignment(list, columnCount());
    FaderWindowSetup* changed = setup();
    if (!changed)
        return;
    if (!assignment.ok()) {
        tellAssignmentFault(*program_.frame, this, assignment.fault, columnCount());
        return;
    }
    changed->channels = assignment.channels;
    applySetup();
}

// The question can keep running events while it waits, and the window may be deleted during that
// time. The QPointer shows whether the window still exists afterwards. A cancel is assigned as the
// list "0".
void FaderWindow::askChannels()
{
    auto& frame = *program_.frame;
    const FaderWindowSetup* before = setup();
    if (!before)
        return;
    const QPointer<FaderWindow> alive(this);
    const QString answer = frame.ask(PromptType::Input, frame.text(Slot::ChannelAssignmentTitle),
        frame.text(Slot::ChannelAssignmentPrompt), QString::fromStdString(channelListText(before->channels)));
    if (alive)
        assign(answer == kCancelAnswer ? std::string("0") : answer.toStdString());
}

QString FaderWindow::nameTitle() const
{
    return program_.frame->text(Slot::GroupNameTitle);
}

QString FaderWindow::namePrompt() const
{
    return program_.frame->text(Slot::GroupNamePrompt);
}

// The setup is looked up only after the question and only while the window is alive. nameChanged
// runs after applySetup, so the subclass sees the new title.
void FaderWindow::askName()
{
    auto& frame = *program_.frame;
    const QPointer<FaderWindow> alive(this);
    const QString answer = askStorableName(frame, nameTitle(), namePrompt(), windowTitle());
    FaderWindowSetup* changed = alive ? setup() : nullptr;
    if (answer == kCancelAnswer || !changed)
        return;
    changed->name = storableName(answer.toStdString());
    applySetup();
    nameChanged();
}

// The loop repeats only when both answers name the same channel. It then asks again, starting from
// the setup's unchanged channels. A channel of 0 in the setup is offered as 1 for X and 2 for Y.
void FaderWindow::askTrackballChannels()
{
    auto& frame = *program_.frame;
    const QPointer<FaderWindow> alive(this);
    for (;;) {
        if (!alive) // a notice about the same channel twice waited for the operator
            return;
        const FaderWindowSetup* before = setup();
        if (!before)
            return;
        const int x = before->xChannel ? before->xChannel : 1;
        const int y = before->yChannel ? before->yChannel : 2;
        const QString first = frame.ask(PromptType::Input, frame.text(Slot::XChannelTitle), frame.text(Slot::XChannelPrompt),
            QString::number(x));
        if (first == kCancelAnswer || !alive)
            return;
        TrackballAnswer answer = parseTrackballAnswer(first.toStdString());
        bool secondCancelled = false;
        // When the first answer already holds both channels, answer.y is set and the second
        // question is skipped.
        if (answer.fault == TrackballAnswer::Fault::None && !answer.y) {
            const QString second = frame.ask(PromptType::Input, frame.text(Slot::YChannelTitle),
                frame.text(Slot::YChannelPrompt), QString::number(y));
            if (!alive)
                return;
            secondCancelled = second == kCancelAnswer;
            // A cancelled second question is taken as "0" for Y. A second answer holding two
            // numbers counts as not a number.
            const TrackballAnswer yAnswer = parseTrackballAnswer(secondCancelled ? "0" : second.toStdString());
            answer.y = yAnswer.x;
            if (yAnswer.y)
                answer.fault = TrackballAnswer::Fault::NotANumber;
            else if (yAnswer.fault != TrackballAnswer::Fault::None)
                answer.fault = yAnswer.fault;
        }
        if (answer.fault == TrackballAnswer::Fault::NotANumber) {
            showNotice(this, "Corvela", frame.text(Slot::OneNumberOnly));
            return;
        }
        if (answer.fault == TrackballAnswer::Fault::OutOfRange) {
            showNotice(this, "Corvela", qtText(extraText(frame.language(), ExtraText::ChannelOutOfRange)));
            return;
        }
        // With Y cancelled, the same-channel check is skipped. For example, answers 5 and 5 give a
        // notice and a fresh question, while 5 and a cancel store Y from the parse of "0".
        if (!secondCancelled && answer.x == *answer.y) {
            showNotice(this, "Corvela", frame.text(Slot::SameChannelTwice));
            continue;
        }
        FaderWindowSetup* changed = setup();
        if (!changed)
            return;
        changed->xChannel = answer.x;
        changed->yChannel = *answer.y;
        // A window without channels gets faders for its trackball channels.
        if (changed->channels.empty()) {
            for (const int channel : {answer.x, *answer.y}) {
                if (channel)
                    changed->channels.push_back(channel);
            }
        }
        applySetup();
        return;
    }
}

// An invalid colour means the dialog was cancelled, and the setup is then left alone.
void FaderWindow::chooseAreaColour()
{
    const QPointer<FaderWindow> alive(this);
    const QColor chosen = QColorDialog::getColor(area_->colour(), this);
    FaderWindowSetup* changed = alive ? setup() : nullptr;
    if (!chosen.isValid() || !changed)
        return;
    changed->areaColour = numberOfColour(chosen);
    applySetup();
}

void FaderWindow::toggleAreaVisible()
{
    if (FaderWindowSetup* changed = setup()) {
        changed->areaVisible = !changed->areaVisible;
        applySetup();
    }
}

// Marks are indexed directly by channel number. The main console is redrawn so that it shows the
// same marks.
void FaderWindow::markAllChannels(bool marked)
{
    for (const int channel : channels_)
        program_.scenes.marks[static_cast<std::size_t>(channel)] = marked ? FaderMark::Marked : FaderMark::Unmarked;
    refresh();
    program_.mainConsole->redraw();
}

void FaderWindow::refresh()
{
    // Hidden or wholly covered, the window draws nothing; Qt paints it when it comes into sight
    // and the next tick brings it up to date. Partly in sight, a column under another window or
    // outside the window's frame is left as it is (a repaint there would make Qt paint what covers
    // it again) and catches up when any of the window is painted; the fader with the keyboard is
    // always drawn.
    const QRegion seen = sight_.of(this);
    if (seen.isEmpty())
        return;
    if (columnsFoundAt_ != sight_.foundAt())
        findColumnsInSight(seen);
    const QColor plainText = palette().color(QPalette::WindowText);
    // New columns get a default source. This differs from any drawn source, so their first refresh
    // draws them whole.
    drawnColumns_.resize(columns_.size());
    // One repaint of everything that changed: a repaint asked for by each control costs Qt more
    // than the whole window's.
    QRegion changed;
    for (const std::size_t index : columnsInSight_)
        changed += drawColumn(index, plainText);
    // behind is true when some columns with channels were out of sight. catchUp_ then refreshes
    // the window on its next paint.
    const bool behind = columnsInSight_.size() < channels_.size();
    if (const QWidget* focus = QApplication::focusWidget(); behind && focus && focus->parentWidget() == this) {
        // Even when the focused fader is out of sight, it is still drawn, so keyboard changes to
        // it show at once.
        for (std::size_t index = 0; index < channels_.size(); ++index) {
            if (columns_[index]->fader() == focus)
                changed += drawColumn(index, plainText);
        }
    }
    if (!changed.isEmpty())
        update(changed);
    catchUp_.setBehind(behind);
    followLevels();
}

// Only columns that have a channel are tested, by their area against the seen region. The stamp
// records the sight they were found in.
void FaderWindow::findColumnsInSight(const QRegion& seen)
{
    columnsInSight_.clear();
    for (std::size_t index = 0; index < channels_.size(); ++index) {
        if (seen.intersects(columns_[index]->area()))
            columnsInSight_.push_back(index);
    }
    columnsFoundAt_ = sight_.foundAt();
}

// The source is built from the desk level and the scene state. If it equals what was last drawn,
// an empty rectangle is returned and nothing is repainted.
QRect FaderWindow::drawColumn(std::size_t index, const QColor& plainText)
{
    const auto& desk = program_.desk;
    auto* shown = columns_[index];
    const int channel = channels_[index];
    ColumnSource source = channelColumnSource(desk, program_.scenes, channel, plainText);
    source.position = desk.positionForLevel(channel);
    source.selection = columnSelection(desk, channel, source.position);
    ColumnSource& drawn = drawnColumns_[index];
    if (source == drawn)
        return {};
    // A column drawn whole (its source reset) or over another channel sets its colours again.
    if (drawn.channel != source.channel || drawn.mode != source.mode)
        shown->setModeColour(modeColour(source.mode));
    if (drawn.channel != source.channel || drawn.mark != source.mark)
        shown->setMarkColour(QColor::fromRgba(source.mark));
    // The source is stored before showLevel, so the next refresh compares against it. The
    // rectangle that is returned joins the window's single update.
    drawn = source;
    return shown->showLevel(source.position, source.selection, columnLabel(desk, channel));
}

// The reset sources make refresh draw every column in sight again, colours included.
void FaderWindow::redrawWhole()
{
    drawnColumns_.assign(columns_.size(), ColumnSource{});
    refresh();
}

void FaderWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Something of the window came into sight: the columns left while out of sight catch up.
    catchUp_.painted(this, [this] { refresh(); });
}

// While a mouse button is down in the area, the ball stays where the operator puts it. A trackball
// channel that fails isChannel leaves the ball unmoved.
void FaderWindow::followLevels()
{
    if (area_->pressed() || !isChannel(xChannel_) || !isChannel(yChannel_))
        return;
    area_->setBall(ballForLevels(program_.desk, xChannel_, yChannel_));
}

// A column without a channel writes nothing. The level is written before refresh, so the redraw
// shows the new level.
void FaderWindow::columnMoved(int number, int position)
{
    const int channel = channelOfColumn(number);
    if (!channel)
        return;
    writeColumnLevel(program_.desk, channel, position);
    refresh();
}

// Only the left button flashes. Alt and Ctrl are passed to the console as two flags.
void FaderWindow::flashPressed(int number, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const int channel = channelOfColumn(number);
    if (!channel || button != Qt::LeftButton)
        return;
    program_.console.flashPress(
        channel, {modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ControlModifier)});
    refresh();
    program_.mainConsole->redraw();
}

// A release with Alt or Ctrl held does not call releaseColumnFlash, so the flash is not released
// here.
void FaderWindow::flashReleased(int number, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const int channel = channelOfColumn(number);
    if (!channel || button != Qt::LeftButton || (modifiers & (Qt::AltModifier | Qt::ControlModifier)))
        return;
    releaseColumnFlash(program_.desk, channel);
    refresh();
    program_.mainConsole->redraw();
}

// The ball moves at once. The window does not write the trackball levels itself: it sets the
// values of the faders over the X and Y channels, and each fader's move writes its channel's
// level.
void FaderWindow::ballDragged(int x, int y)
{
    const BallPosition ball = ballForMouse(x, y);
    area_->setBall(ball);
    // The faders of the trackball channels move, and their change writes the levels.
    for (int number = 1; number <= static_cast<int>(channels_.size()); ++number) {
        const int channel = channelOfColumn(number);
        if (channel && channel == xChannel_)
            column(number)->fader()->setValue(xPositionOfBall(ball));
        if (channel && channel == yChannel_)
            column(number)->fader()->setValue(yPositionOfBall(ball));
    }
    // X is 255 minus the left edge, so the starting left of 116 shows 139. Y counts from
    // kBallTopOffset, so a ball at that top shows 255.
    statusPanel(2)->setText(QStringLiteral("X-Value: %1").arg(255 - ball.left));
    statusPanel(3)->setText(QStringLiteral("Y-Value: %1").arg(255 + kBallTopOffset - ball.top));
}

// A cancel, a non-number or a value outside 0 to 255 all give the same notice.
void FaderWindow::askDirectValue(int number)
{
    auto& frame = *program_.frame;
    const QPointer<FaderWindow> alive(this);
    const QString answer = frame.ask(PromptType::Input, frame.text(Slot::DirectValueTitle), frame.text(Slot::DirectValuePrompt));
    if (!alive)
        return;
    const auto value = parseInteger(answer.toStdString());
    const int channel = channelOfColumn(number);
    if (answer == kCancelAnswer || !value || *value < 0 || *value > 255) {
        showNotice(this, "Corvela", frame.text(Slot::OnlyValues0To255));
        return;
    }
    // The fader is set to the distance between the channel's fader reference and the value. With a
    // reference of 255, the value 200 gives a fader value of 55; with a reference of 0, it gives
    // 200.
    if (channel)
        column(number)->fader()->setValue(std::abs(program_.desk.faderReference[channel] - static_cast<int>(*value)));
    frame.setFocus();
}

// A press on a value label goes to the scene commands, even when its channel is 0, and is
// consumed. A fader press is passed on, so the fader still moves. Ctrl+Shift with any key other
// than Ctrl or Shift asks for a direct value and is consumed.
bool FaderWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every paint of every control passes here: only presses and keys are looked at.
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    for (int number = 1; number <= static_cast<int>(columns_.size()); ++number) {
        auto* shown = columns_[static_cast<std::size_t>(number - 1)];
        const int channel = channelOfColumn(number);
        if (watched == shown->valueLabel() && type == QEvent::MouseButtonPress && program_.sceneCommands) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            program_.sceneCommands->valueLabelPressed(channel, mouse->button(), mouse->modifiers());
            refresh();
            return true;
        }
        if (watched != shown->fader())
            continue;
        if (type == QEvent::MouseButtonPress && channel) {
            // Touching a fader marks its channel for the next scene, as on the console.
            if (program_.desk.mode[channel] == ChannelMode::GlobalLinked)
                program_.desk.globalChannel = channel - 1;
            if (program_.sceneCommands)
                program_.sceneCommands->faderEntered(channel);
        }
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool modifierKey = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift;
            if (key->modifiers().testFlag(Qt::ControlModifier) && key->modifiers().testFlag(Qt::ShiftModifier) &&
                !modifierKey) {
                askDirectValue(number);
                return true;
            }
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void FaderWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redrawWhole();
}

// The event is accepted so that it does not travel on to the parent.
void FaderWindow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    windowMenu_->popup(event->globalPos());
}

void placeFixed(QWidget* control, int x, int y, int width, int height)
{
    // The fixed size is set before the move, so the control never asks the layout for a new size.
    control->setFixedSize(width, height);
    control->move(x, y);
}

// A TooMany notice names the capacity in its text: the twenty-column group text for a group, and
// the numbered text for other windows.
void tellAssignmentFault(MainFrame& frame, QWidget* parent, AssignmentFault fault, int columns)
{
    switch (fault) {
    case AssignmentFault::None:
        return;
    case AssignmentFault::TooMany:
        // A group has twenty faders, a device sixty.
        showNotice(parent, "Corvela", columns == kGroupColumns ? frame.text(Slot::AtMostTwentyChannels)
            : qtText(extraText(frame.language(), ExtraText::AtMostChannels)).arg(columns));
        return;
    case AssignmentFault::RangeBoundNotANumber:
        showNotice(parent, "Corvela", qtText(extraText(frame.language(), ExtraText::ListEntryNotTaken)));
        return;
    case AssignmentFault::EntryNotANumber:
        showNotice(parent, "Corvela", QStringLiteral("Error!!"));
        return;
    case AssignmentFault::OutOfRange:
        showNotice(parent, "Corvela", qtText(extraText(frame.language(), ExtraText::ChannelOutOfRange)));
        return;
    }
}

// Red sits in the low byte: 0x0000FF gives pure red and 0xFF0000 gives pure blue.
QColor colourOfNumber(ColourNumber number)
{
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
        static_cast<int>((number >> 16) & 0xFF));
}

// The inverse of colourOfNumber, with alpha dropped: QColor(255, 128, 0) gives 0x0080FF.
ColourNumber numberOfColour(const QColor& colour)
{
    return static_cast<ColourNumber>(colour.red()) | static_cast<ColourNumber>(colour.green()) << 8 |
        static_cast<ColourNumber>(colour.blue()) << 16;
}

// Group window slots can be empty and are skipped. The device windows are refreshed as stored, and
// the trackball window only when it exists.
void refreshFaderWindows(Program& program)
{
    for (auto* window : program.groupWindows) {
        if (window)
            window->refresh();
    }
    for (const auto& [number, window] : program.deviceWindows)
        window->refresh();
    if (program.trackballWindow)
        program.trackballWindow->refresh();
}

} // namespace corvela
