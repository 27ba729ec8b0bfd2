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
    setTickInterval(26);
    // Position 0 sits at the top; the up key moves the knob up.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setValue(255);
}

void ChannelFader::setSelection(int start, int end)
{
    if (start == selectionStart_ && end == selectionEnd_)
        return;
    selectionStart_ = start;
    selectionEnd_ = end;
    update(barStrip_.isNull() ? rect() : barStrip_);
}

void ChannelFader::setValueAndSelection(int value, int start, int end)
{
    const bool selectionMoved = start != selectionStart_ || end != selectionEnd_;
    selectionStart_ = start;
    selectionEnd_ = end;
    if (value != this->value())
        setValue(value); // repaints, the new selection included
    else if (selectionMoved)
        update(barStrip_.isNull() ? rect() : barStrip_);
}

ChannelFader::Parts ChannelFader::parts() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Parts parts;
    parts.groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    parts.handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    parts.barStrip = QRect(parts.groove.center().x() - 3, parts.groove.top(), 6, parts.groove.height());
    return parts;
}

void ChannelFader::sliderChange(SliderChange change)
{
    // Asking the style where the handle went would cost more than the repaint saves; the handle
    // moves as every style's does, which the next paint checks.
    if (change != SliderValueChange || handleShown_.isNull() || !handleFollowsValue_ || size() != laidOutSize_) {
        QSlider::sliderChange(change);
        return;
    }
    const QRect handle = handleShown_.translated(0, handleTopFor(sliderPosition()) - handleShown_.top());
    // The style may draw a pixel or two of frame or focus around the handle. Two rectangles, not
    // a region: the desk's windows move hundreds of faders at a tick.
    update((handleShown_ | handle).marginsAdded(QMargins(2, 2, 2, 2)));
    update(barStrip_);
    handleShown_ = handle;
}

int ChannelFader::handleTopFor(int value) const
{
    return handleOffset_ +
        QStyle::sliderPositionFromValue(minimum(), maximum(), value, height() - handleShown_.height(), !invertedAppearance());
}

void ChannelFader::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const Parts parts = this->parts();
    const QRect& groove = parts.groove;
    const QRect& handle = parts.handle;
    if (!handleShown_.isNull() && handleFollowsValue_ && size() == laidOutSize_ &&
        handle != handleShown_.translated(0, handleTopFor(sliderPosition()) - handleShown_.top())) {
        // This style places the handle its own way: whole repaints from now on.
        handleFollowsValue_ = false;
        update();
    }
    handleShown_ = handle;
    barStrip_ = parts.barStrip;
    laidOutSize_ = size();
    handleOffset_ = handle.top() -
        QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), height() - handle.height(), !invertedAppearance());
    const int span = groove.height() - handle.height();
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
    painter.fillRect(QRect(QPoint(centre - 2, y(selectionStart_)), QPoint(centre + 2, y(selectionEnd_))),
        isEnabled() ? QColor(0, 120, 215) : QColor(150, 150, 150));
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void setCaptionColour(QAbstractButton* button, const QColor& colour)
{
    // The console redraws every tick: change the palette only when the colour changes.
    if (!colour.isValid()) {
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
