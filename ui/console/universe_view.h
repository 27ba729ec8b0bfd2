#pragma once
// The universe view: the transmitted level of all 510 channels as bars, 30 channels a row.
// The cells are laid out for kWidth × kHeight and scaled to the view's size, so all 510 stay in
// sight in a window smaller than that. The channel numbers and cell frames are drawn once into a
// picture kept for the view's size; each tick repaints only the part of a bar that changed.

#include "app/on_screen.h"
#include "output/desk.h"

#include <QPixmap>
#include <QWidget>

namespace corvela {

class UniverseView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 30;
    static constexpr int kCellWidth = 35;
    static constexpr int kRowHeight = 50;
    static constexpr int kWidth = 1072;
    static constexpr int kHeight = 898;

    explicit UniverseView(const Desk& desk);
    // Called by every output tick; marks for painting what changed of the bars since they were
    // last marked, and nothing while the view is out of sight.
    void levelsChanged();
    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // Where a channel's number and its bar gauge are drawn at the view's present size.
    QRect labelRect(int channel) const;
    QRect gaugeRect(int channel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QPixmap& background();

    const Desk& desk_;
    PerChannel<int> drawnHeight_{}; // each bar's height in pixels when last marked; -1: all of it
    QPixmap background_;       // numbers, frames and empty gauges at the present size
    RememberedSight sight_;    // the part in sight at the output tick
};

} // namespace corvela
