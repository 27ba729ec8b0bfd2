/*
 * Builds the 16-bit pan/tilt window and passes each fader's movement to the desk through its
 * axis's coarse and fine channel pair. For each axis, the constructor creates a slider, two value
 * labels and a button captioned with that pair. A slider's valueChanged reaches axisMoved. Shift +
 * left click on a button is caught by eventFilter and leads to assignChannels. The pair in axes_
 * is replaced only by assignChannels or takeChannels, and both rewrite the button caption so it
 * matches.
 */
#include "console/pan_tilt16_window.h"

#include "app/extra_texts.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/main_frame.h"
#include "app/texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace corvela {

namespace {
// The caption puts the coarse channel number before the fine one, separated by a slash.
QString caption(const SixteenBitAxis& axis)
{
    return QStringLiteral("%1 / %2").arg(axis.coarse).arg(axis.fine);
}
} // namespace

PanTilt16Window::PanTilt16Window(Program& program) : program_(program)
{
    setObjectName("B16");
    setWindowTitle("16 Bit PAN/TILT");
    for (int index : {Pan, Tilt}) {
        const auto which = static_cast<Axis>(index);
        // Pan's column starts at x 20 and Tilt's at 130, which fits the 250-wide sizeHint.
        const int x = 20 + index * 110;
        auto* fader = new QSlider(Qt::Vertical, this);
        fader->setObjectName(QStringLiteral("TrackBar%1").arg(index + 1));
        // Positions run negative so the handle at the top gives the largest value; axisMoved
        // negates them, so a position of -300 is split as 300.
        fader->setRange(-65535, 0);
        fader->setPageStep(100);
        fader->setTickPosition(QSlider::TicksBothSides);
        fader->setTickInterval(1000);
        fader->setInvertedAppearance(true); // -65535 at the top
        // Without this, the wheel and keys would move the handle against the inverted drawing.
        fader->setInvertedControls(true);
        fader->setValue(0);
        fader->setGeometry(x, 40, 40, 300);
        // Each lambda captures its own axis, so both sliders share axisMoved.
        connect(fader, &QSlider::valueChanged, this, [this, which](int position) { axisMoved(which, position); });
        faders_[static_cast<std::size_t>(index)] = fader;

        auto* title = new QLabel(index == Pan ? "PAN" : "TILT", this);
        title->setGeometry(x, 10, 90, 20);
        coarseLabels_[static_cast<std::size_t>(index)] = new QLabel("0", this);
        coarseLabels_[static_cast<std::size_t>(index)]->setObjectName(QStringLiteral("Label%1").arg(index * 2 + 1));
        coarseLabels_[static_cast<std::size_t>(index)]->setGeometry(x + 50, 60, 50, 20);
        fineLabels_[static_cast<std::size_t>(index)] = new QLabel("0", this);
        fineLabels_[static_cast<std::size_t>(index)]->setObjectName(QStringLiteral("Label%1").arg(index * 2 + 2));
        fineLabels_[static_cast<std::size_t>(index)]->setGeometry(x + 50, 90, 50, 20);

        auto* button = new QPushButton(caption(axes_[static_cast<std::size_t>(index)]), this);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(index + 1));
        button->setToolTip("Shift + click: channels");
        button->setGeometry(x, 350, 90, 26);
        // The filter sees the press before the button does, so Shift + click can be taken over.
        button->installEventFilter(this);
        buttons_[static_cast<std::size_t>(index)] = button;
    }
    resize(sizeHint());
}

void PanTilt16Window::axisMoved(Axis which, int position)
{
    const auto& axis = axes_[which];
    // An inactive axis neither updates its labels nor sends to the desk.
    if (!axis.active())
        return;
    const auto split = split16(-position);
    coarseLabels_[which]->setText(QString::number(split.coarse));
    fineLabels_[which]->setText(QString::number(split.fine));
    axis.apply(program_.desk, position);
}

void PanTilt16Window::assignChannels(Axis which)
{
    auto& frame = *program_.frame;
    const QString name = which == Pan ? QStringLiteral("PAN") : QStringLiteral("TILT");
    const QString title = name + " 16 bit";
    const QString coarse = frame.ask(PromptType::Input, title, "Enter " + name + " channel, coarse :");
    const QString fine = frame.ask(PromptType::Input, title, "Enter " + name + " channel, fine :");
    // The pair is taken whole or not at all.
    const auto axis = axisFromTexts(coarse.toStdString(), fine.toStdString());
    // On a rejected pair, axes_ and the caption keep their previous values.
    if (!axis) {
        showNotice(this, title, qtText(extraText(frame.language(), ExtraText::ChannelOutOfRange)));
        return;
    }
    axes_[which] = *axis;
    buttons_[which]->setText(caption(*axis));
}

void PanTilt16Window::takeChannels(Axis which, SixteenBitAxis channels)
{
    // The caption is rewritten here too, so it keeps matching axes_.
    axes_[which] = channels;
    buttons_[which]->setText(caption(channels));
}

bool PanTilt16Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int index : {Pan, Tilt}) {
            if (watched == buttons_[static_cast<std::size_t>(index)] && mouse->button() == Qt::LeftButton &&
                mouse->modifiers().testFlag(Qt::ShiftModifier)) {
                assignChannels(static_cast<Axis>(index));
                // Returning true consumes the press, so the button does not also start a click;
                // plain clicks fall through to QWidget.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvela
