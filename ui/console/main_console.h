#pragma once
// The main console: twelve paged channel faders with value labels and flash buttons, the master,
// 43 page buttons, the scroll bar, start/freeze, converter reset and blackout.

#include "app/on_screen.h"
#include "console/fader_column.h"
#include "console/indicator_lamp.h"
#include "output/desk.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <utility>

class QScrollBar;
class QMenu;

namespace corvela {

struct Program;
class MainFrame;

class MainConsole : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOutputInterval = kOutputTickMs;

    explicit MainConsole(Program& program);

    // Switches the output ticks on or off as the engine's output state says; a stopped output
    // also clears the send and auto indicators. A change is told by outputStateChanged.
    void followOutputState();
    bool outputTimerActive() const;

    // Redraws every control from the engine state.
    void redraw();
    void moveMaster(int position);
    // A fader moved from outside the console (a control surface), as if the operator moved it.
    void moveFader(int fader, int position);

    // Handlers reached from buttons and the frame's menus.
    void toggleOutputRunning();
    void resetConverter();
    void toggleBlackout();
    // Shows the output tick that ran last on the ticker's thread.
    void outputTick();
    void askAndInvertChannels();
    void askAndMoveChannels();
    void saveStartSettings();
    // The start settings as the windows stand now, into the program's settings.
    void takeStartSettings();
    void chooseFont();
    void applyFont(const QFont& font);

    // A fade tick moved levels: the faders follow at the end of the fade, and otherwise with the
    // output tick, or at its rate while the output is frozen.
    void followFade(bool ended);
    // The console's "Auto" indicator, driven by the crossfade while no manual step is set.
    void setAutoIndicator(const QColor& colour);

    QSize sizeHint() const override;
    ChannelFader* fader(int index) const { return columns_[static_cast<std::size_t>(index)]->fader(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

signals:
    void outputStateChanged(bool running);
    // An output tick is being shown, before the console draws it: fades and steps due by the
    // next tick run now (TickPacedTimer), so their levels are drawn and sent with this one's.
    void tickShown();

private:
    void buildControls();
    void place(QWidget* widget, double x, double y, double w, double h);
    void faderMoved(int fader, int position);
    void masterMoved(int position);
    void showPage(int page);
    void scrollChannels(int position);
    void flashPressed(int fader, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void flashReleased(int fader, Qt::MouseButton button);
    void directValueEntry(int fader);
    void showFaderMenu(int fader, const QPoint& globalPosition);
    void renameChannel(int channel, int fader);
    void renameFocusedChannel();
    // Returns where the column changed; a caller that does not repaint it leaves that to the column.
    QRect redrawFader(int fader);
    void redrawFaderNow(int fader) { update(redrawFader(fader)); }
    // Draws the columns in the part of the console that is in sight (all of them when none is).
    // With onlyChanged, a column (and the console's own controls) drawn from the same state as
    // last time is passed over: an idle tick then draws nothing but the Send lamp.
    void redraw(const QRegion& seen, bool onlyChanged = false);
    // What a fader column is drawn from; its hint follows the channel's function name by notice.
    ColumnSource columnSource(int fader) const;
    // What the page buttons, scroll bar, master and start button are drawn from.
    struct ControlsSource {
        int page = 0;
        int range = 0;
        int scroll = 0;
        int masterPosition = 0;
        bool blackout = false;
        bool running = false;
        bool startedByOperator = false;
        bool operator==(const ControlsSource&) const = default;
    };
    ControlsSource controlsSource() const;
    MainFrame& frame() const;
    // Scene marks: value-label clicks and entering a fader; true when the event was used.
    bool sceneMarkEvent(QObject* watched, QEvent* event);

    Program& program_;
    double scale_ = 1.0;
    std::array<FaderColumn*, 13> columns_{};
    std::array<QPushButton*, 44> pageButtons_{};
    ChannelFader* masterFader_ = nullptr;
    QLabel* masterValueLabel_ = nullptr;
    QLabel* masterLabel_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QPushButton* startBtn_ = nullptr;
    QPushButton* resetBtn_ = nullptr;
    QPushButton* blackoutBtn_ = nullptr;
    IndicatorLamp* sendIndicator_ = nullptr;
    IndicatorLamp* autoIndicator_ = nullptr;
    std::optional<bool> shownRunning_; // the output state followed last
    QPointer<QMenu> faderPopup_;
    int lastInverted_ = 0;
    int enteredChannel_ = 0; // the channel whose fader was entered last by a touch
    bool sendIndicatorRed_ = false;
    // A fade's Auto colour waiting for the output tick, which paints it with the Send lamp.
    std::optional<QColor> pendingAuto_;
    QElapsedTimer sinceFadeRedraw_;
    std::pair<int, int> pageButtonsDrawn_{0, 0}; // chosen page and channel range last drawn
    std::array<ColumnSource, 13> drawnColumns_{};
    ControlsSource drawnControls_{};
    SightCatchUp catchUp_; // fader columns left undrawn while out of sight
    RememberedSight sight_; // the part in sight at the output tick
};

} // namespace corvela
