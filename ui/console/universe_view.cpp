#include "console/universe_view.h"

#include "output/desk.h"

#include <QPainter>

namespace corvela {

namespace {
constexpr int kMargin = 8;
constexpr int kLabelHeight = 15;
constexpr int kBarHeight = 35;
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

void UniverseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QFont small = font();
    small.setPointSizeF(std::max(5.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        const int column = (channel - 1) % kColumns;
        const int row = (channel - 1) / kColumns;
        const int x = column * kCellWidth + kMargin;
        const int y = row * kRowHeight + kMargin;
        const QRect label(x, y, kCellWidth - 1, kLabelHeight - 1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(label);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignCenter, QString::number(channel));
        const QRect gauge(x, y + kLabelHeight, kCellWidth - 1, kBarHeight - 1);
        painter.fillRect(gauge, QColor(192, 192, 192));
        const int height = (kBarHeight - 1) * desk_.output[channel] / 255;
        painter.fillRect(QRect(gauge.left(), gauge.bottom() - height + 1, gauge.width(), height), QColor(0, 0, 160));
    }
}

} // namespace corvela
