#include "console/universe_view.h"

#include "output/desk.h"

#include <QPainter>

#include <cmath>

namespace corvela {

namespace {
constexpr int kMargin = 8;
constexpr int kLabelHeight = 15;
constexpr int kBarHeight = 35;

// A rectangle of the design layout, scaled to the view's size.
QRect scaledCell(const QWidget& view, int left, int top, int right, int bottom)
{
    const double sx = static_cast<double>(view.width()) / UniverseView::kWidth;
    const double sy = static_cast<double>(view.height()) / UniverseView::kHeight;
    const auto x = [sx](int at) { return static_cast<int>(std::lround(at * sx)); };
    const auto y = [sy](int at) { return static_cast<int>(std::lround(at * sy)); };
    // One pixel of gap to the next cell, as at the design size.
    return QRect(QPoint(x(left), y(top)), QPoint(x(right) - 2, y(bottom) - 2));
}
} // namespace

UniverseView::UniverseView(const Desk& desk) : desk_(desk)
{
    setObjectName("Form2");
    setWindowTitle("Universe");
    resize(kWidth, kHeight);
}

void UniverseView::levelsChanged()
{
    if (isVisible() && (!parentWidget() || parentWidget()->isVisible()))
        update();
}

QRect UniverseView::labelRect(int channel) const
{
    const int x = (channel - 1) % kColumns * kCellWidth + kMargin;
    const int y = (channel - 1) / kColumns * kRowHeight + kMargin;
    return scaledCell(*this, x, y, x + kCellWidth, y + kLabelHeight);
}

QRect UniverseView::gaugeRect(int channel) const
{
    const int x = (channel - 1) % kColumns * kCellWidth + kMargin;
    const int y = (channel - 1) / kColumns * kRowHeight + kMargin + kLabelHeight;
    return scaledCell(*this, x, y, x + kCellWidth, y + kBarHeight);
}

void UniverseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double scale = std::min(1.0, static_cast<double>(height()) / kHeight);
    QFont small = font();
    small.setPointSizeF(std::max(5.0, small.pointSizeF() * 0.75 * scale));
    painter.setFont(small);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        const QRect label = labelRect(channel);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(label);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignCenter, QString::number(channel));
        const QRect gauge = gaugeRect(channel);
        painter.fillRect(gauge, QColor(192, 192, 192));
        const int height = gauge.height() * desk_.output[channel] / 255;
        painter.fillRect(QRect(gauge.left(), gauge.bottom() - height + 1, gauge.width(), height), QColor(0, 0, 160));
    }
}

} // namespace corvela
