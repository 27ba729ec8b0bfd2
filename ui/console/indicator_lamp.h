#pragma once
// A small square lamp that shows a colour, or stays empty: the console's "Send" and "Auto"
// indicators. A lamp that blinks with every output tick repaints its own few pixels and nothing
// else; a palette or style change would restyle it and make its window repaint around it.

#include <QColor>
#include <QWidget>

namespace corvela {

class IndicatorLamp : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorLamp(QWidget* parent);
    // An invalid colour empties the lamp. The same colour again draws nothing. Painted at once,
    // or, with `withWindow`, together with the window's next paint (a repaint of the other lamp).
    void setColour(const QColor& colour, bool withWindow = false);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

} // namespace corvela
