#pragma once
// Windows are designed in fixed coordinates and scaled to the screen when they are created.

#include <QWidget>

#include <cmath>

namespace corvela {

// Places a control at its design position and size multiplied by the window's scale.
inline void placeScaled(QWidget* widget, double scale, double x, double y, double w, double h)
{
    widget->setGeometry(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)),
        static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));
}

} // namespace corvela
