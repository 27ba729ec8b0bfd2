#pragma once
// The trackball window: a trackball area not tied to a group, driving one X and one Y channel of
// the whole universe (each with up to 60 further channels) by mouse and arrow keys.

#include <QWidget>

#include <array>

class QLabel;
class QMenu;
class QStatusBar;

namespace corvela {

struct Program;
class TrackballArea;
enum class ArrowKey;

class TrackballWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrackballWindow(Program& program);

    TrackballArea* area() const { return area_; }
    QLabel* statusPanel(int index) const { return panels_[static_cast<std::size_t>(index)]; }
    // Asks for the X and then the Y channels ("1+13+25" drives three channels alike).
    void askChannels();
    // The ball follows the levels of its channels; nothing while hidden.
    void refresh();
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ballDragged(int x, int y);
    void showBall();

    Program& program_;
    TrackballArea* area_;
    QStatusBar* statusBar_;
    std::array<QLabel*, 5> panels_{};
    QMenu* menu_;
};

} // namespace corvela
