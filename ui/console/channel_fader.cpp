/*
 * Paints a vertical 0..255 fader without the style's groove. It draws a grey bar, tick marks on
 * both sides and a coloured selection bar, then lets the style draw only the knob on top.
 * setSelection and setValueAndSelection store the bar's ends and repaint only when something
 * moved. The file also colours button captions through the palette. FlashButton passes each mouse
 * press and release on as a signal after the normal button handling.
 */
#include "console/channel_fader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace corvela {

ChannelFader::ChannelFader(QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    setRange(0, 255);
    setPageStep(10);
    setSingleStep(1);
    setTickPosition(QSlider::TicksBothSides);
    // With an interval of 26, ticks fall at 0, 26, … 234, which is ten marks. paintEvent draws its
    // own ticks with the same step.
    setTickInterval(26);
    // Position 0 sits at the top; the up key moves the knob up.
    setInvertedAppearance(true);
    setInvertedControls(true);
    // Starts at 255, which matches the selection's initial ends of 255..255.
    setValue(255);
}

void ChannelFader::setSelection(int start, int end)
{
    // Repeated calls with the same ends return here without a repaint.
    if (start == selectionStart_ && end == selectionEnd_)
        return;
    selectionStart_ = start;
    selectionEnd_ = end;
    update();
}

void ChannelFader::setValueAndSelection(int value, int start, int end)
{
    // The move is measured before the fields are overwritten. setValue already repaints, so
    // update() is called only when the value stays and the bar moved.
    const bool selectionMoved = start != selectionStart_ || end != selectionEnd_;
    selectionStart_ = start;
    selectionEnd_ = end;
    if (value != this->value())
        setValue(value); // repaints, the new selection included
    else if (selectionMoved)
        update();
}

void ChannelFader::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.height() - handle.height();
    // Maps a level to a y coordinate along the knob's travel, with 0 at the top. For a groove 200
    // high and a handle 20 high, span is 180. Level 128 then lies 10 + 180*128/255 = 10 + 90 = 100
    // pixels below the groove top, using integer division.
    const auto y = [&](int value) { return groove.top() + handle.height() / 2 + span * value / 255; };
    const int centre = groove.center().x();

    // A neutral groove of our own: the selection bar alone shows the level.
    QPainter painter(this);
    painter.fillRect(QRect(centre - 3, y(0), 6, y(255) - y(0)), QColor(200, 200, 200));
    painter.setPen(palette().color(QPalette::WindowText));
    for (int value = 0; value <= 255; value += tickInterval()) {
        painter.drawLine(2, y(value), centre - 10, y(value));
        painter.drawLine(centre + 10, y(value), width() - 3, y(value));
    }
    // The bar runs between the two selection ends. It is blue when the fader is enabled and grey
    // when it is disabled. With both ends at 255 it shrinks to a line one pixel high at the
    // bottom.
    painter.fillRect(QRect(QPoint(centre - 2, y(selectionStart_)), QPoint(centre + 2, y(selectionEnd_))),
        isEnabled() ? QColor(0, 120, 215) : QColor(150, 150, 150));
    // Limiting subControls to the handle keeps the style from drawing its own groove and ticks
    // over the ones drawn above.
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void setCaptionColour(QAbstractButton* button, const QColor& colour)
{
    // The console redraws every tick: change the palette only when the colour changes.
    if (!colour.isValid()) {
        // An invalid colour drops the palette only when one was set, so the button goes back to
        // the window's palette.
        if (button->testAttribute(Qt::WA_SetPalette))
            button->setPalette(QPalette());
        return;
    }
    QPalette palette = button->palette();
    if (button->testAttribute(Qt::WA_SetPalette) && palette.color(QPalette::ButtonText) == colour)
        return;
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

QColor captionColour(const QAbstractButton* button)
{
    return button->palette().color(QPalette::ButtonText);
}

// The base handler runs first, so the button has already handled the press, and on release any
// click, before flashDown or flashUp is emitted.
void FlashButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    emit flashDown(event->button(), event->modifiers());
}

void FlashButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    emit flashUp(event->button(), event->modifiers());
}

} // namespace corvela
