#pragma once
// A label of fixed width (a status bar panel) that shows what fits and ends a longer text with
// "…", so a long text never runs into the panel beside it. text() stays the whole text.

#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace corvela {

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QString shownText() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
    }
    // Inside the frame, with the margin and a few pixels of air on either side.
    QRect textRect() const
    {
        const int inset = std::max(margin(), 0) + kAir;
        return contentsRect().adjusted(inset, 0, -inset, 0);
    }

    // The panel takes the width its bar gives it; a long text never widens it.
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + 2 * (frameWidth() + kAir),
            QLabel::minimumSizeHint().height()};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    static constexpr int kAir = 3;
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        style()->drawItemText(&painter, textRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
            shownText(), foregroundRole());
    }
};

} // namespace corvela
