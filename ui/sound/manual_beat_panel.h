#pragma once
// The frame's manual-beat panel: four taps of the space bar set the tempo, and the run steps
// the chosen sequence tables one row per beat on a timer, the desk working on meanwhile.

#include <QFrame>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace corvela {

struct Program;
class MainFrame;

class ManualBeatPanel : public QFrame {
    Q_OBJECT
public:
    ManualBeatPanel(Program& program, QWidget* parent);

    // The frame menu's "Manueller &Beat".
    void open();
    // Handlers.
    void startRun();
    void stopRun();
    void endBeat();

    bool runs() const;
    // One tap of the tempo (the space bar, or a control surface).
    void tap();
    // One beat for the chosen tables, each row's scene on the output at once.
    void stepChosenTables();
    QLineEdit* tapField() const { return tapField_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playBeat();
    void stepOutsideRun();
    void chooseTables();
    MainFrame& frame() const;

    Program& program_;
    QLabel* instruction_ = nullptr;
    QLineEdit* tapField_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* end_ = nullptr;
    std::array<QCheckBox*, 4> tables_{};
    QTimer* timer_ = nullptr;
};

} // namespace corvela
