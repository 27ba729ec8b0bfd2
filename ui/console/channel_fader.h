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

private:
    int selectionStart_ = 255;
    int selectionEnd_ = 255;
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
