#pragma once
// A vertical channel fader: positions 0..255 with 0 at the top, and a selection bar beside
// the groove that shows the level that actually goes out.

#include <QPushButton>
#include <QSlider>

namespace corvela {

class ChannelFader : public QSlider {
    Q_OBJECT
public:
    explicit ChannelFader(QWidget* parent);
    void setSelection(int start, int end);
    // Moves the fader and its selection bar with at most one repaint.
    void setValueAndSelection(int value, int start, int end);
    int selectionStart() const { return selectionStart_; }
    int selectionEnd() const { return selectionEnd_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A move repaints only where the handle was and is and the bar's strip: a tick that moves
    // every fader then sends a fraction of their pixels to the display.
    void sliderChange(SliderChange change) override;

private:
    struct Parts {
        QRect groove;
        QRect handle;
        QRect barStrip; // the groove's middle, where the selection bar is drawn
    };
    Parts parts() const;

    int selectionStart_ = 255;
    int selectionEnd_ = 255;
    // Where the handle stands for a value, as the style placed it at the last paint.
    int handleTopFor(int value) const;

    QRect handleShown_; // where the handle was last drawn or asked to be
    QRect barStrip_;    // where the bar was last drawn
    QSize laidOutSize_; // the size those were found for
    int handleOffset_ = 0;
    bool handleFollowsValue_ = true;
};

// Colours a button's caption through its palette; an invalid colour gives back the window's own.
// Buttons are never coloured by style sheets: a style sheet fixes the font the button has then,
// so a font chosen later for the window would pass it by.
void setCaptionColour(QAbstractButton* button, const QColor& colour);
QColor captionColour(const QAbstractButton* button);

// A channel button: reports which mouse button went down or up, with the modifiers held.
class FlashButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void setCaptionColour(const QColor& colour) { corvela::setCaptionColour(this, colour); }
    QColor captionColour() const { return corvela::captionColour(this); }

signals:
    void flashDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void flashUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace corvela
