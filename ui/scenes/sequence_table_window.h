#pragma once
// One sequence table window (A-D): the grid of steps, start/stop, "Step", "start with step 1",
// the general fade and dwell sliders. The table itself is engine state; the window shows it
// and wakes the table when its next step or fade tick is due.

#include "app/language.h"
#include "scenes/sequence_table.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace corvela {

struct Program;
class TickPacedTimer;
class MainFrame;

class SequenceTableWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    SequenceTableWindow(Program& program, int table);

    QSize sizeHint() const override;
    SequenceTable& table() { return table_; }
    QTableWidget* grid() const { return grid_; }
    QTimer* timer() const;

    // The grid shows the table's rows again (after a load, a programme, a scene change).
    void showRows();
    // Start/stop button; the chosen grid row gives the first interval.
    void toggleRunning();
    void start();
    void stop();
    void stepOnce();
    // Caption, status panel and timer follow the table's running state.
    void showRunning();
    // Puts the dragged scene list entries into the grid from the row on.
    void dropEntries(int row, const QStringList& entries);
    // Right mouse button: the chosen row's scene on the output at once.
    void recallChosenRow();
    // A row the table played for someone else (the manual beat): the table's state, the row
    // and the status panels follow.
    void showRecalledRow(const StepReport& report);
    int chosenRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void wakeUp(Clock::Duration early);
    void schedule();
    void showStep(const StepReport& report);
    void showFadeTick(const FadeTick& tick);
    void cellEdited(int row, int column);
    void gridKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void removeRowAsked(int row);
    void clearAsked();
    void generalFadeChanged();
    void generalDwellChanged();
    void showSliderCaptions();
    void showSceneFaders(int scene);
    MainFrame& frame() const;
    QString text(Slot slot) const;

    Program& program_;
    SequenceTable& table_;
    QTableWidget* grid_ = nullptr;
    QPushButton* startStop_ = nullptr;
    QPushButton* step_ = nullptr;
    QCheckBox* startWithFirstStep_ = nullptr;
    QSlider* fadeSlider_ = nullptr;
    QSlider* dwellSlider_ = nullptr;
    QCheckBox* generalFade_ = nullptr;
    QCheckBox* generalDwell_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    TickPacedTimer* timer_ = nullptr;
    bool filling_ = false; // the grid is being refilled: its change signals are not edits
};

} // namespace corvela
