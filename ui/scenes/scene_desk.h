#pragma once
// The scene desk: the scene list, sixty quick-call buttons S1-S60, the fade-time slider and
// the buttons that start the console's crossfade.

#include "scenes/scene_desk_model.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

namespace corvela {

struct Program;
class MainFrame;

class SceneDesk : public QWidget {
    Q_OBJECT
public:
    static constexpr int kQuickCallButtons = 60;

    explicit SceneDesk(Program& program);

    QSize sizeHint() const override;
    SceneDeskModel& model() { return model_; }
    QPushButton* quickCallButton(int number) const { return quickCall_[static_cast<std::size_t>(number)]; }

    // The scene list changed in the store: the list box follows; the choice stays on the same
    // scenes, or on none when their entries are gone.
    void listChanged();
    // A loaded file's longest fade time must fit on the slider.
    void widenSlider(int fadeTime);
    // "&Automatisch" hides "&Start": a chosen entry then fades in at once.
    void setStartVisible(bool visible);
    // Keys the frame passes on: S (numeric scene choice) and F1-F12, Shift+F1-F12 (function keys
    // of the frame's current level).
    void passKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A function key's scene: its entry is chosen and faded to with the scene's own fade time.
    void startSceneFromKey(int scene);
    // "&Start" as a function key runs it: the chosen entry with its own fade time.
    void startChosenEntryFromKey();
    // The text of the chosen entry, for a drop onto the function-key table.
    std::optional<std::string> chosenEntryText() const;
    // Size and place into the frame's window settings.
    void storeGeometry();

    // Handlers.
    void callQuickButtonScene(int button);
    void assignQuickButton(int button);
    void showEntryMembers(int row);
    void chooseEntry(int row);
    void startChosenEntry();
    void stepToNextEntry();
    void fadeSliderMoved(int position);
    void askSliderRange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void place(QWidget* widget, double x, double y, double w, double h);
    void listKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // Starts the crossfade to the scene of the entry; byButton stores the shown fade time first.
    void startEntry(int row, bool byButton);
    void chooseSingle(int row);
    int chosenRow() const;
    int sceneOfRow(int row) const;
    void showFadeTime(int fadeTime);
    void applySliderRange();
    MainFrame& frame() const;

    Program& program_;
    SceneDeskModel model_;
    double scale_ = 1.0;
    std::array<QPushButton*, kQuickCallButtons + 1> quickCall_{};
    QListWidget* list_ = nullptr;
    QSlider* fadeSlider_ = nullptr;
    QLabel* fadeTimeDisplay_ = nullptr;
    QLabel* fadeTimeLabel_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stepButton_ = nullptr;
    QRadioButton* individual_ = nullptr;
    QRadioButton* general_ = nullptr;
    QCheckBox* showMembership_ = nullptr;
};

} // namespace corvela
