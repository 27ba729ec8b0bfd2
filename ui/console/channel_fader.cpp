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
    update();
}

void ChannelFader::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.height() - handle.height();
    const auto y = [&](int value) { return groove.top() + handle.height() / 2 + span * value / 255; };
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(groove.center().x() - 2, y(selectionStart_)), QPoint(groove.center().x() + 2, y(selectionEnd_))),
        QColor(0, 120, 215));
}

void FlashButton::setCaptionColour(const QColor& colour)
{
    QPalette palette = this->palette();
    if (palette.color(QPalette::ButtonText) == colour)
        return;
    palette.setColor(QPalette::ButtonText, colour);
    setPalette(palette);
}

QColor FlashButton::captionColour() const
{
    return palette().color(QPalette::ButtonText);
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
