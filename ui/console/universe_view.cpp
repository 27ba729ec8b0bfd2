#include "console/universe_view.h"

#include "app/on_screen.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvela {

namespace {
constexpr int kMargin = 8;
constexpr int kLabelHeight = 15;
constexpr int kBarHeight = 35;
const QColor kGaugeBackground(192, 192, 192);
const QColor kBar(0, 0, 160);

int barHeight(const QRect& gauge, int level)
{
    return gauge.height() * level / 255;
}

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
    // Every pixel comes from the background picture and the bars.
    setAttribute(Qt::WA_OpaquePaintEvent);
    drawnHeight_.fill(-1);
    resize(kWidth, kHeight);
}

void UniverseView::levelsChanged()
{
    if (sight_.of(this).isEmpty())
        return; // a view that comes into sight is painted whole with the levels of then
    // Only the strip between a bar's old and new top changes; a step of a level or two mostly
    // moves no pixel at all. The region is the strips themselves, not their bounding rectangle:
    // what is repainted goes to the X server as pixels, so a row's bounding rectangle while every
    // bar moves would send most of the view at every tick.
    QRegion changed;
    for (int first = 1; first <= kChannelCount; first += kColumns) {
        const int last = std::min(first + kColumns - 1, kChannelCount);
        QRegion row; // strips of one row overlap in height, so they are joined row by row
        for (int channel = first; channel <= last; ++channel) {
            const QRect gauge = gaugeRect(channel);
            const int height = barHeight(gauge, desk_.output[channel]);
            const int before = drawnHeight_[channel];
            if (before == height)
                continue;
            drawnHeight_[channel] = height;
            row += before < 0 ? gauge
                : QRect(gauge.left(), gauge.bottom() + 1 - std::max(before, height), gauge.width(),
                      std::abs(before - height));
        }
        changed += row;
    }
    if (!changed.isEmpty())
        update(changed);
}

void UniverseView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawnHeight_.fill(-1); // the whole view is painted anew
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

const QPixmap& UniverseView::background()
{
    const qreal ratio = devicePixelRatioF();
    if (!background_.isNull() && background_.size() == size() * ratio)
        return background_;
    background_ = QPixmap(size() * ratio);
    background_.setDevicePixelRatio(ratio);
    background_.fill(palette().color(QPalette::Window));
    QPainter painter(&background_);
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
        painter.fillRect(gaugeRect(channel), kGaugeBackground);
    }
    return background_;
}

void UniverseView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    const auto type = event->type();
    if (type == QEvent::FontChange || type == QEvent::PaletteChange || type == QEvent::StyleChange)
        background_ = QPixmap();
}

void UniverseView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPixmap& picture = background();
    const qreal ratio = picture.devicePixelRatio();
    for (const QRect& exposed : event->region())
        painter.drawPixmap(exposed, picture, QRectF(exposed.topLeft() * ratio, exposed.size() * ratio));
    const QRect bounds = event->rect();
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        const QRect gauge = gaugeRect(channel);
        if (!bounds.intersects(gauge))
            continue;
        const int height = barHeight(gauge, desk_.output[channel]);
        if (height > 0)
            painter.fillRect(QRect(gauge.left(), gauge.bottom() - height + 1, gauge.width(), height), kBar);
    }
}

} // namespace corvela
