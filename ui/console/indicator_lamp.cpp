#include "console/indicator_lamp.h"

#include <QPainter>

namespace corvela {

IndicatorLamp::IndicatorLamp(QWidget* parent) : QWidget(parent)
{
    // The lamp paints every pixel of itself, so nothing behind it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void IndicatorLamp::setColour(const QColor& colour, bool withWindow)
{
    if (colour == colour_ || (!colour.isValid() && !colour_.isValid()))
        return;
    colour_ = colour;
    // Painted at once: a posted repaint would wake the event loop a second time each tick. With
    // the window: the caller repaints the other lamp at once, which paints this one too.
    if (withWindow)
        update();
    else
        repaint();
}

void IndicatorLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
    painter.fillRect(inside, colour_.isValid() ? colour_ : palette().color(QPalette::Window));
}

} // namespace corvela
