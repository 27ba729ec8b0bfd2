#pragma once
// The universe view: the transmitted level of all 510 channels as bars, 30 channels a row.
// The cells are laid out for kWidth × kHeight and scaled to the view's size, so all 510 stay in
// sight in a window smaller than that.

#include <QWidget>

namespace corvela {

struct Desk;

class UniverseView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 30;
    static constexpr int kCellWidth = 35;
    static constexpr int kRowHeight = 50;
    static constexpr int kWidth = 1072;
    static constexpr int kHeight = 898;

    explicit UniverseView(const Desk& desk);
    // Called by every output tick; paints only while the view is on screen.
    void levelsChanged();
    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // Where a channel's number and its bar gauge are drawn at the view's present size.
    QRect labelRect(int channel) const;
    QRect gaugeRect(int channel) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Desk& desk_;
};

} // namespace corvela
