#pragma once
// The universe view: the transmitted level of all 510 channels as bars, 30 channels a row.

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Desk& desk_;
};

} // namespace corvela
