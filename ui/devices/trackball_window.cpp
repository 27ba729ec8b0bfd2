/*
 * Runs the trackball window: the trackball area, a five-panel status bar and a context menu, with
 * mouse drags and arrow keys routed to program_.trackball. Each move goes through the trackball's
 * moveByMouse or moveByKey against the desk. Only when one of them reports a change does showBall
 * redraw the ball, write the X and Y values into panels 2 and 3, and refresh both consoles.
 * askChannels asks for the X and Y channels, each possibly a plus-list, stores them with the typed
 * answers and shows those answers in panels 0 and 1.
 */
#include "devices/trackball_window.h"

#include "app/elided_label.h"
#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/texts.h"
#include "console/main_console.h"
#include "devices/fader_assignment.h"
#include "devices/fader_window.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <map>

namespace corvela {

namespace {
constexpr int kAreaLeft = 90;
constexpr int kAreaTop = 21;
constexpr int kStatusHeight = 26;
} // namespace

TrackballWindow::TrackballWindow(Program& program) : program_(program)
{
    setObjectName("Joystick_Child");
    setWindowTitle("Trackball Area");
    setFocusPolicy(Qt::StrongFocus);
    area_ = new TrackballArea(this);
    area_->move(kAreaLeft, kAreaTop);
    connect(area_, &TrackballArea::dragged, this, &TrackballWindow::ballDragged);
    // A release only clears the dragging flag; nothing is redrawn.
    connect(area_, &TrackballArea::released, this, [this] { program_.trackball.dragging = false; });

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    static constexpr std::array<int, 5> widths{110, 110, 100, 100, 50};
    static const std::array<const char*, 5> texts{"X-Control: ", "Y-Control:", "X-Value :", "Y-Value:", ""};
    for (std::size_t panel = 0; panel < panels_.size(); ++panel) {
        panels_[panel] = new ElidedLabel(texts[panel], statusBar_);
        panels_[panel]->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        // Sunken panels with a margin keep each text apart from the next.
        panels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[panel]->setMargin(2);
        // Shares of the bar in the designed proportions: the panels never overlap, whatever the width.
        statusBar_->addWidget(panels_[panel], widths[panel]);
    }
    const QSize size = sizeHint();
    // The status bar sits at the bottom of the designed size, 26 high and full width.
    statusBar_->setGeometry(0, size.height() - kStatusHeight, size.width(), kStatusHeight);

    menu_ = new QMenu(this);
    menu_->setObjectName("PopupMenu1");
    auto* assign = menu_->addAction("&Faderzuordnung für den Trackball");
    assign->setObjectName("menuTrackballFaderAssignment");
    connect(assign, &QAction::triggered, this, [this] { askChannels(); });
    auto* limits = menu_->addAction("&Raumbegrenzungen"); // the designed item, without a command
    limits->setObjectName("menuRoomLimits");
    limits->setVisible(false);
    resize(size);
}

QSize TrackballWindow::sizeHint() const
{
    // 90 pixels on each side of the area; 21 above it and 42 below it before the status bar.
    return {2 * kAreaLeft + TrackballArea::kWidth, 3 * kAreaTop + TrackballArea::kHeight + kStatusHeight};
}

void TrackballWindow::askChannels()
{
    auto& frame = *program_.frame;
    auto& control = program_.trackball;
    const QString example = "\n" + frame.text(Slot::PlusExample);
    for (;;) {
        // Zero means unset; channels 1 and 2 are filled in before anything is asked.
        if (!control.xChannel)
            control.xChannel = 1;
        if (!control.yChannel)
            control.yChannel = 2;
        const QString xTyped = frame.ask(PromptType::Input, frame.text(Slot::XChannelTitle),
            frame.text(Slot::XChannelPrompt) + example, QString::fromStdString(control.xAnswer));
        if (xTyped == kCancelAnswer)
            return;
        const PlusAnswer x = parsePlusAnswer(xTyped.toStdString(), kTrackballExtraChannels);
        const auto refuse = [&](PlusAnswer::Fault fault) {
            showNotice(this, "Corvela", fault == PlusAnswer::Fault::NotANumber
                    ? frame.text(Slot::OneNumberOnly)
                    : qtText(extraText(frame.language(), ExtraText::ChannelOutOfRange)));
        };
        if (x.fault != PlusAnswer::Fault::None)
            return refuse(x.fault);
        // The extra lists are cleared only once the X answer has parsed.
        control.extraX.clear();
        control.extraY.clear();
        control.xChannel = x.channels.front();
        // extraX holds the whole list, its first channel included, and only when more than one
        // channel was given.
        if (x.channels.size() > 1)
            control.extraX = x.channels;
        control.xAnswer = xTyped.toStdString();

        const QString yTyped = frame.ask(PromptType::Input, frame.text(Slot::YChannelTitle),
            frame.text(Slot::YChannelPrompt) + example, QString::fromStdString(control.yAnswer));
        if (yTyped == kCancelAnswer) {
            // Cancelling the Y question keeps the X channel just set and sets the Y channel to
            // zero.
            control.yChannel = 0;
            return;
        }
        const PlusAnswer y = parsePlusAnswer(yTyped.toStdString(), kTrackballExtraChannels);
        if (y.fault != PlusAnswer::Fault::None)
            return refuse(y.fault);
        control.yChannel = y.channels.front();
        if (y.channels.size() > 1)
            control.extraY = y.channels;
        control.yAnswer = yTyped.toStdString();
        // The same channel for both gives a notice and asks both questions again, with the typed
        // answers as defaults.
        if (control.xChannel == control.yChannel) {
            showNotice(this, "Corvela", frame.text(Slot::SameChannelTwice));
            continue;
        }
        statusPanel(0)->setText(frame.text(Slot::XChannelStatus) + QString::fromStdString(control.xAnswer));
        statusPanel(1)->setText(frame.text(Slot::YChannelStatus) + QString::fromStdString(control.yAnswer));
        refresh();
        return;
    }
}

void TrackballWindow::showBall()
{
    const auto& ball = program_.trackball.ball;
    area_->setBall(ball);
    // X is shown reversed: a left of 0 shows 255, and a left of 255 shows 0.
    statusPanel(2)->setText(program_.frame->text(Slot::XValueStatus) + QString::number(255 - ball.left));
    // Y is shown reversed in the same way, counted from kBallTopOffset.
    statusPanel(3)->setText(program_.frame->text(Slot::YValueStatus) + QString::number(255 + kBallTopOffset - ball.top));
    program_.console.refresh();
    program_.mainConsole->redraw();
}

void TrackballWindow::ballDragged(int x, int y)
{
    if (program_.trackball.moveByMouse(program_.desk, x, y))
        showBall();
}

void TrackballWindow::keyPressEvent(QKeyEvent* event)
{
    static const std::map<int, ArrowKey> arrows{{Qt::Key_Left, ArrowKey::Left}, {Qt::Key_Right, ArrowKey::Right},
        {Qt::Key_Up, ArrowKey::Up}, {Qt::Key_Down, ArrowKey::Down}};
    const auto arrow = arrows.find(event->key());
    // Keys other than arrows, and any key while the prompt panel is open, go to the base handler
    // and never move the ball.
    if (arrow == arrows.end() || program_.frame->promptPanel()->isOpen()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Holding Shift is passed to moveByKey as a flag.
    if (program_.trackball.moveByKey(program_.desk, arrow->second, event->modifiers().testFlag(Qt::ShiftModifier)))
        showBall();
}

void TrackballWindow::refresh()
{
    // A hidden window does nothing here; showEvent calls refresh so the ball catches up with the
    // desk once the window is shown.
    if (!isVisible())
        return;
    program_.trackball.followLevels(program_.desk);
    area_->setBall(program_.trackball.ball);
}

void TrackballWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void TrackballWindow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // popup returns at once, without waiting for a choice.
    menu_->popup(event->globalPos());
}

} // namespace corvela
