#pragma once
// The main console: twelve paged channel faders with value labels and flash buttons, the master,
// 43 page buttons, the scroll bar, start/freeze, converter reset and blackout.

#include "console/channel_fader.h"

#include <QLabel>
#include <QWidget>

#include <array>

class QScrollBar;
class QTimer;
class QMenu;

namespace corvela {

struct Program;
class TDMXMDI;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOutputInterval = 30; // ms

    explicit TForm1(Program& program);

    // Switches the output timer on at the end of start-up; the start command is not sent then.
    void startOutput();
    void stopOutputTimer();
    bool outputTimerActive() const;

    // Redraws every control from the engine state.
    void redraw();
    void moveMaster(int position);

    // Handlers reached from buttons and the frame's menus.
    void StartBtnClick();
    void setOutputCaptionRunning(bool running) { captionRunning_ = running; }
    void ResetbtnClick();
    void BitBtn6Click();
    void AutoXMitTimer();
    void Button14Click();
    void KanaeleverschiebenClick();
    void Einstellungenspeichern1Click();
    void Schriftart1Click();
    void setze_schrift(const QFont& font);

    // The console's "Auto" indicator, driven by the crossfade while no manual step is set.
    void setAutoIndicator(const QColor& colour);

    QSize sizeHint() const override;
    ChannelFader* fader(int index) const { return faders_[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void place(QWidget* widget, double x, double y, double w, double h);
    void faderChange(int fader, int position);
    void masterFaderchange(int position);
    void Ebene(int page);
    void LMDScrollBar1Scroll(int position);
    void FlashOn(int fader, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void FlashOff(int fader, Qt::MouseButton button);
    void directValueEntry(int fader);
    void FaderPopupPopup(int fader, const QPoint& globalPosition);
    void dazuClick(int channel, int fader);
    void renameChannel(int channel, int fader);
    void Fader_Benennen();
    void redrawFader(int fader);
    TDMXMDI& frame() const;
    // Scene marks: value-label clicks and entering a fader; true when the event was used.
    bool sceneMarkEvent(QObject* watched, QEvent* event);
    QColor markColour(int channel) const;

    Program& program_;
    double scale_ = 1.0;
    std::array<ChannelFader*, 13> faders_{};
    std::array<QLabel*, 13> valueLabels_{};
    std::array<FlashButton*, 13> channelButtons_{};
    std::array<QPushButton*, 44> pageButtons_{};
    ChannelFader* masterFader_ = nullptr;
    QLabel* masterWert_ = nullptr;
    QLabel* masterLabel_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QPushButton* startBtn_ = nullptr;
    QPushButton* resetBtn_ = nullptr;
    QPushButton* blackoutBtn_ = nullptr;
    QLabel* sendIndicator_ = nullptr;
    QLabel* autoIndicator_ = nullptr;
    QTimer* autoXMit_ = nullptr;
    QMenu* faderPopup_ = nullptr;
    bool captionRunning_ = true;
    int lastInverted_ = 0;
    bool sendIndicatorRed_ = false;
};

} // namespace corvela
