#pragma once
// What group windows and device windows share: a trackball area with its ball, a number of
// fader columns over freely chosen channels, the window menu's commands and the handlers of
// faders, flash buttons, value labels and the ball. Windows keep no levels: every fader writes
// its channel's level, and the output tick moves the faders back to the levels (refresh), so the
// last writer wins.

#include "app/on_screen.h"
#include "console/fader_column.h"
#include "devices/column_levels.h"
#include "devices/groups.h"
#include "surfaces/surface_bindings.h"

#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QStatusBar;

namespace corvela {

struct Program;
class MainFrame;
enum class AssignmentFault;

// The black area in which the ball (a yellow circle) drives two channels.
class TrackballArea : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 271;
    static constexpr int kHeight = 282;

    explicit TrackballArea(QWidget* parent);
    void setBall(const BallPosition& ball);
    BallPosition ball() const { return ball_; }
    void setColour(const QColor& colour);
    QColor colour() const;
    // A mouse button is down in the area: the ball then leaves the levels alone.
    bool pressed() const { return pressed_; }

signals:
    // The mouse went down or moved with the left button held; area coordinates.
    void dragged(int x, int y);
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* ballWidget_;
    BallPosition ball_{116, kBallTopOffset};
    bool pressed_ = false;
};

class FaderWindow : public QWidget {
    Q_OBJECT
public:
    // A column's value label shows emptyValueText until its first channel is drawn.
    FaderWindow(Program& program, int columnCount, const QString& flashButtonName, const QString& emptyValueText,
        bool faderMenuOverride);

    // The columns the window can hold. They are made when first needed, not with the window:
    // most of the ten group windows stay empty in most shows, and each column is three controls.
    int columnCount() const { return columnCapacity_; }
    // Makes the columns up to `number` when they are not made yet; a new one is hidden.
    FaderColumn* column(int number);
    const std::vector<int>& channels() const { return channels_; }
    TrackballArea* area() const { return area_; }
    QLabel* statusPanel(int index) const { return panels_[static_cast<std::size_t>(index)]; }
    QSize sizeHint() const override;

    // Moves the shown faders to their channels' levels and the ball with them, and colours
    // captions and labels by channel mode and scene mark. Nothing while the window is hidden.
    void refresh();
    // The same, with every column in sight drawn again.
    void redrawWhole();
    // Shows the setup's name, channels, trackball channels, colour and area.
    void applySetup();

    // Window menu commands. Each finds its setup again after a question: a device may be
    // deleted while one is open.
    void askChannels();
    void askName();
    void askTrackballChannels();
    void chooseAreaColour();
    void toggleAreaVisible();
    void markAllChannels(bool marked);

protected:
    // The setup this window shows; nothing once its device is gone.
    virtual FaderWindowSetup* setup() = 0;
    // What a control surface learns for fader `number` of this window.
    virtual SurfaceControl surfaceFader(int number) const = 0;
    // Places the shown columns and gives the window its size; the trackball area's visibility counts.
    virtual void placeColumns() = 0;
    virtual void nameChanged() {}
    // The rename question's title and prompt.
    virtual QString nameTitle() const;
    virtual QString namePrompt() const;
    // Adds a command to the window menu; the key is its objectName and language table key.
    QAction* addMenuCommand(QMenu* menu, const QString& key, const QString& caption, const std::function<void()>& command);
    void setLaidOutSize(const QSize& size);
    // True while the window gives itself its laid-out size.
    bool layingOut() const { return layingOut_; }
    void showChannels();

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Program& program_;
    TrackballArea* area_;
    QMenu* windowMenu_;
    QAction* areaVisibleItem_ = nullptr;
    QStatusBar* statusBar_;
    std::array<QLabel*, 5> panels_{};
    std::vector<FaderColumn*> columns_; // the columns made so far, from column 1
    std::vector<int> channels_;
    bool layingOut_ = false;
    int xChannel_ = 0;
    int yChannel_ = 0;

private:
    void makeColumns(int count);
    void assign(const std::string& list);
    void columnMoved(int number, int position);
    void flashPressed(int number, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void flashReleased(int number, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void ballDragged(int x, int y);
    void followLevels();
    void askDirectValue(int number);
    int channelOfColumn(int number) const;
    // Sets the hints of the columns over the channel (0: all) to its function name.
    void showChannelNames(int channel);
    // Returns where the column changed.
    QRect drawColumn(std::size_t index, const QColor& plainText);
    // Finds the columns inside the part of the window in sight.
    void findColumnsInSight(const QRegion& seen);

    QPointer<QMenu> faderMenu_;
    // What each column was last drawn from; columns out of sight at the last refresh.
    std::vector<ColumnSource> drawnColumns_;
    SightCatchUp catchUp_; // fader columns left undrawn while out of sight
    RememberedSight sight_; // the part in sight at the output tick
    // The columns in sight, found again with the part in sight (a column moving is such a change)
    // or after new channels, so a tick passes over the columns out of sight without looking at them.
    std::vector<std::size_t> columnsInSight_;
    quint64 columnsFoundAt_ = 0; // the sight they were found in; 0: find them again
    bool faderMenuOverride_;
    int columnCapacity_;
    QString flashButtonName_;
    QString emptyValueText_;
    QSize size_;
};

// Places a control at a fixed size: a value label whose text changes every output tick then
// asks its window for no new layout.
void placeFixed(QWidget* control, int x, int y, int width, int height);

// Tells what a refused channel list was refused for.
void tellAssignmentFault(MainFrame& frame, QWidget* parent, AssignmentFault fault, int columns);

// Colour number ("red in the low byte") to a colour and back.
QColor colourOfNumber(ColourNumber number);
ColourNumber numberOfColour(const QColor& colour);

// The output tick's refresh of every group and device window on screen.
void refreshFaderWindows(Program& program);

} // namespace corvela
