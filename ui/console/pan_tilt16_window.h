#pragma once
// The 16-bit pan/tilt window: each fader drives a coarse and a fine channel.

#include "console/channel_tools.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;

namespace corvela {

struct Program;

class PanTilt16Window : public QWidget {
    Q_OBJECT
public:
    enum Axis { Pan = 0, Tilt = 1 };

    explicit PanTilt16Window(Program& program);

    void axisMoved(Axis axis, int position);
    // Shift + left click on an axis button: asks for the coarse and the fine channel.
    void assignChannels(Axis axis);
    // A coarse and fine pair offered by a patch.
    void takeChannels(Axis axis, SixteenBitAxis channels);
    const SixteenBitAxis& axis(Axis which) const { return axes_[which]; }
    // The size the faders and buttons are placed for.
    QSize sizeHint() const override { return {250, 390}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Program& program_;
    std::array<SixteenBitAxis, 2> axes_{SixteenBitAxis{1, 14}, SixteenBitAxis{2, 15}};
    std::array<QSlider*, 2> faders_{};
    std::array<QLabel*, 2> coarseLabels_{};
    std::array<QLabel*, 2> fineLabels_{};
    std::array<QPushButton*, 2> buttons_{};
};

} // namespace corvela
