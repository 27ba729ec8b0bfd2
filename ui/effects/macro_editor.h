#pragma once
// The macro editor: eight slots, each a figure drawn on a square area and played on its PAN
// and TILT channels by the output tick (MacroRunner), saved to and loaded from .mkr files.

#include "effects/macro_runner.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSlider;
class QTableWidget;

namespace corvela {

struct Program;
class MainFrame;
class MacroDrawingArea;

class MacroEditor : public QWidget {
    Q_OBJECT
public:
    explicit MacroEditor(Program& program);
    ~MacroEditor() override;

    // "&Neues Makro": the next slot, enabled and current. False when all eight exist.
    bool createSlot();
    void selectSlot(int number);
    int currentSlot() const { return current_; }
    MacroFigure chosenFigure() const;
    void chooseFigure(MacroFigure figure);

    // The drawing area's events, in picture coordinates.
    void startFigureAt(QPoint at);
    void pressAt(QPoint at);
    void moveTo(QPoint at, bool leftButton, bool shift);

    // "Anwenden": offsets and scales of the fields applied, the figure made again.
    void applyFields();
    void startPlayback();
    void stopPlayback();
    void deleteSlot();
    void saveSlot();
    void loadSlot();
    // Key M: the "Macro :" prompt.
    void askMacro();

    // Check boxes, markers and the point table follow the runner.
    void followRunner();
    QSize sizeHint() const override { return {720, 430}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    MainFrame& frame() const;
    MacroRunner& runner() const;
    MacroSlot& slot() const { return runner().slot(current_); }
    void buildControls();
    void channelFieldsEdited();
    void showHint();
    void showFactorsAndScales();
    void showPoints();
    void pointEdited(int row, int column);
    // The steps field, 1..kMaxMacroPoints.
    int steps();
    // The factor fields into the slot; false (and nothing stored) when one is not a number.
    bool takeFactors();
    void showClickLabels(const std::optional<MacroPoint>& first, const std::optional<MacroPoint>& second);

    Program& program_;
    int current_ = 1;
    MacroDrawingArea* area_ = nullptr;
    QTableWidget* points_ = nullptr;
    std::array<QRadioButton*, kMacroFigureNumbers> figureRadios_{}; // indexed by figure number (0, 3 unused)
    std::array<QRadioButton*, kMacroSlots> slotRadios_{};
    std::array<QCheckBox*, kMacroSlots> slotChecks_{};
    QLineEdit* stepsField_ = nullptr;
    QLineEdit* xFactorField_ = nullptr;
    QLineEdit* yFactorField_ = nullptr;
    QLineEdit* panField_ = nullptr;
    QLineEdit* tiltField_ = nullptr;
    QLineEdit* xScaleField_ = nullptr;
    QLineEdit* yScaleField_ = nullptr;
    QLineEdit* xOffsetField_ = nullptr;
    QLineEdit* yOffsetField_ = nullptr;
    QSlider* stepWidth_ = nullptr;
    QLabel* stepWidthValue_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* firstPoint_ = nullptr;
    QLabel* secondPoint_ = nullptr;
    QLabel* positionX_ = nullptr;
    QLabel* positionY_ = nullptr;
    QMenu* menu_ = nullptr;
    bool showingPoints_ = false;
};

} // namespace corvela
