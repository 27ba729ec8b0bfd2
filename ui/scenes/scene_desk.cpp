/*
 * Builds and runs the scene desk window: a grid of quick-call buttons, a list that mirrors the
 * store's scene entries, a vertical fade-time slider with its millisecond readout, the Start and
 * Step buttons and the fade-time mode choice. A click, key or button resolves to a scene number
 * through the store and SceneDeskModel. The desk then shows that scene's fade time and hands the
 * output to SceneCommands as the zero-based index scene - 1. The slider holds negated times, so
 * every read negates the value back. Key and right-click handling on the child widgets goes
 * through one event filter.
 */
#include "scenes/scene_desk.h"

#include "app/window_layout.h"

#include "app/window_placement.h"

#include "app/notices.h"
#include "app/program.h"
#include "app/scaling.h"
#include "app/main_frame.h"
#include "files/text_file.h"
#include "scenes/function_key_table.h"
#include "scenes/function_key_table_window.h"
#include "scenes/scene_commands.h"
#include "scenes/membership_list.h"
#include "scenes/sequence_table.h"
#include "scenes/sequence_table_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

#include <algorithm>
#include <set>

namespace corvela {

namespace {
// Design size in unscaled units; sizeHint multiplies it by scale_ and truncates to int.
constexpr double kDesignWidth = kSceneDeskDesignWidth;
constexpr double kDesignHeight = kSceneDeskDesignHeight;
// Buttons fill row by row. For example, button 23 lands in row 2, column 2, so place gets x = 6 +
// 2*40 = 86 and y = 8 + 2*27 = 62 before scaling.
constexpr int kButtonColumns = 10;
} // namespace

// The program is held by reference, so it must outlive the desk; the model works on the same scene
// store.
SceneDesk::SceneDesk(Program& program) : program_(program), model_(program.scenes)
{
    setObjectName("Scene_child");
    setWindowTitle("Szenen");
    // Scaled by screen width / 1280, never below the design size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scale_ = sceneDeskScale(screen->availableGeometry().width());
    // Controls must exist before listChanged, which fills list_.
    buildControls();
    listChanged();
}

// Dereferences program_.frame without a check; resizeEvent tests it first because a resize can
// come before the frame is set.
MainFrame& SceneDesk::frame() const
{
    return *program_.frame;
}

// Coordinates and sizes are in design units and are multiplied by scale_.
void SceneDesk::place(QWidget* widget, double x, double y, double w, double h)
{
    placeScaled(widget, scale_, x, y, w, h);
}

void SceneDesk::buildControls()
{
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    place(group, 6, 4, 408, 178);
    // Numbering starts at 1 and quickCall_ has kQuickCallButtons + 1 slots, so a button number
    // indexes the array directly and slot 0 stays empty.
    for (int number = 1; number <= kQuickCallButtons; ++number) {
        // The label "S<n>" is what callQuickButtonScene parses, so the label, not the button's
        // position, decides which scene it calls.
        auto* button = new QPushButton(QStringLiteral("S%1").arg(number), group);
        button->setObjectName(QStringLiteral("SceneButton%1").arg(number));
        const int row = (number - 1) / kButtonColumns;
        const int column = (number - 1) % kButtonColumns;
        place(button, 6 + column * 40, 8 + row * 27, 38, 25);
        // A click does not pull keyboard focus away from the widget that has it.
        button->setFocusPolicy(Qt::NoFocus);
        // The filter catches a right click, which reassigns the button's label.
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, number] { callQuickButtonScene(number); });
        quickCall_[static_cast<std::size_t>(number)] = button;
    }

    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    // Multiple selection is the normal mode; chooseSingle switches to single selection and
    // chooseEntry switches back.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter takes Delete, Insert, Return and Enter from the list before the list handles
    // them.
    list_->installEventFilter(this);
    place(list_, 6, 188, 300, 294);
    // A single click only shows the entry's members; a double click chooses the entry and may
    // start a fade.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showEntryMembers(list_->row(item)); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { chooseEntry(list_->row(item)); });

    fadeTimeLabel_ = new QLabel("Überblendzeit", this);
    fadeTimeLabel_->setObjectName("fadeTimeLabel");
    fadeTimeLabel_->setToolTip("Rechte Maustaste: Änderung der Überblendzeit");
    // A right click on this label asks for a new slider range.
    fadeTimeLabel_->installEventFilter(this);
    place(fadeTimeLabel_, 312, 188, 102, 18);

    fadeSlider_ = new QSlider(Qt::Vertical, this);
    fadeSlider_->setObjectName("TrackBar1");
    fadeSlider_->setInvertedAppearance(true); // the longest time at the top
    // One page step moves the time by 1000 ms.
    fadeSlider_->setPageStep(1000);
    place(fadeSlider_, 348, 210, 30, 196);
    // This fires for programmatic changes as well, so code that only shows a time blocks the
    // slider's signals to keep it from writing into a scene.
    connect(fadeSlider_, &QSlider::valueChanged, this, [this](int position) { fadeSliderMoved(position); });

    fadeTimeDisplay_ = new QLabel("0", this);
    fadeTimeDisplay_->setObjectName("fadeTimeDisplay");
    fadeTimeDisplay_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fadeTimeDisplay_->setFrameShape(QFrame::StyledPanel);
    place(fadeTimeDisplay_, 312, 412, 70, 20);
    auto* unit = new QLabel("ms", this);
    unit->setObjectName("msLabel");
    place(unit, 386, 412, 28, 20);

    startButton_ = new QPushButton("&Start", this);
    startButton_->setObjectName("startbutton");
    place(startButton_, 312, 438, 102, 26);
    connect(startButton_, &QPushButton::clicked, this, [this] { startChosenEntry(); });

    stepButton_ = new QPushButton("S&tep", this);
    stepButton_->setObjectName("Button13");
    stepButton_->installEventFilter(this);
    place(stepButton_, 312, 468, 102, 26);
    connect(stepButton_, &QPushButton::clicked, this, [this] { stepToNextEntry(); });

    individual_ = new QRadioButton("Individuelle Überblendzeit", this);
    individual_->setObjectName("individualFadeTime");
    // Turning one radio on turns the other off; both emit toggled, and only the one turning on
    // calls the model, so each switch makes exactly one model call.
    individual_->setChecked(true);
    place(individual_, 6, 488, 200, 20);
    general_ = new QRadioButton("Generelle Überblendzeit", this);
    general_->setObjectName("generalFadeTime");
    place(general_, 6, 510, 200, 20);
    connect(individual_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            model_.chooseIndividualFadeTime();
    });
    connect(general_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            model_.chooseGeneralFadeTime();
    });

    showMembership_ = new QCheckBox("Faderzugehörigkeit zeigen", this);
    showMembership_->setObjectName("showFaderMembership");
    // With this box unchecked, a single click on an entry does nothing.
    showMembership_->setChecked(true);
    place(showMembership_, 210, 488, 204, 20);

    // Sets the initial range from the model and shows the clamped start value.
    applySliderRange();
    resize(sizeHint());
}

QSize SceneDesk::sizeHint() const
{
    return {static_cast<int>(kDesignWidth * scale_), static_cast<int>(kDesignHeight * scale_)};
}

// ---- List ------------------------------------------------------------------------------------

void SceneDesk::listChanged()
{
    // The choice stays with the scenes the chosen entries name, wherever their entries now
    // stand; an entry whose scene left the list leaves the choice, never passing it to a neighbour.
    const auto sceneOfItem = [](const QListWidgetItem* item) {
        // Entries are mapped to scene numbers, so the choice is remembered by scene rather than by
        // row.
        return SceneList::sceneOfEntry(item->text().toStdString());
    };
    std::set<int> chosen;
    for (const auto* item : list_->selectedItems())
        chosen.insert(sceneOfItem(item));
    // -1 stands for no current item.
    const int current = list_->currentItem() ? sceneOfItem(list_->currentItem()) : -1;
    // Clearing and refilling would otherwise emit selection and current-item signals to connected
    // slots.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const auto& entry : program_.scenes.list.entries())
        list_->addItem(QString::fromStdString(entry));
    // Only the first row naming the old current scene becomes current; NoUpdate keeps that step
    // from changing the selection.
    bool currentFound = false;
    for (int row = 0; row < list_->count(); ++row) {
        const int scene = sceneOfItem(list_->item(row));
        if (!currentFound && scene == current) {
            list_->setCurrentRow(row, QItemSelectionModel::NoUpdate);
            currentFound = true;
        }
        // Every row whose scene was chosen is selected again. For example, if scene 7 moved from
        // row 2 to row 3 after an insert, row 3 ends up selected.
        if (chosen.count(scene))
            list_->item(row)->setSelected(true);
    }
}

// Prefers the current row when it is also selected; otherwise it takes the first selected item Qt
// returns; -1 when nothing is selected.
int SceneDesk::chosenRow() const
{
    const int current = list_->currentRow();
    if (current >= 0 && list_->item(current)->isSelected())
        return current;
    const auto selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

// Returns 0 for any row outside the store's list, including -1 from chosenRow; callers test the
// result with isSceneNumber before using it.
int SceneDesk::sceneOfRow(int row) const
{
    if (row < 0 || row >= program_.scenes.list.size())
        return 0;
    return program_.scenes.list.sceneAt(row);
}

// A row outside the list, such as -1 from an absent position, leaves the list with nothing chosen.
void SceneDesk::chooseSingle(int row)
{
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->clearSelection();
    if (row >= 0 && row < list_->count())
        list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// ---- Fade-time slider --------------------------------------------------------------------

void SceneDesk::applySliderRange()
{
    // setRange may clamp the value and emit valueChanged, which without the blocker would store a
    // time into the chosen scene.
    const QSignalBlocker block(fadeSlider_);
    fadeSlider_->setRange(model_.sliderMinimum(), model_.sliderMaximum());
    // Reads the value after any clamping, so the readout matches the slider.
    fadeTimeDisplay_->setText(QString::number(-fadeSlider_->value()));
}

void SceneDesk::widenSlider(int fadeTime)
{
    // The model widens its range first; the slider then takes the model's bounds.
    model_.widenTo(fadeTime);
    applySliderRange();
}

void SceneDesk::showFadeTime(int fadeTime)
{
    // A time beyond the slider's range widens it: the slider must never clip a stored time.
    widenSlider(fadeTime);
    const QSignalBlocker block(fadeSlider_);
    // Stored negated: a 2500 ms time sets the slider to -2500.
    fadeSlider_->setValue(-fadeTime);
    fadeTimeDisplay_->setText(QString::number(-fadeSlider_->value()));
}

void SceneDesk::fadeSliderMoved(int position)
{
    // The position is the negated time, so -1200 shows 1200 ms.
    fadeTimeDisplay_->setText(QString::number(-position));
    // The scene is 0 when no entry is chosen; the model still receives the move.
    const int scene = sceneOfRow(chosenRow());
    model_.fadeTimeMoved(-position, scene);
    if (!isSceneNumber(scene))
        return;
    // The sequence tables show the scene's new time in its rows.
    for (std::size_t table = 0; table < program_.sequences.size(); ++table) {
        // Each table reports whether it holds the scene; only those windows redraw their rows.
        if (program_.sequences[table]->sceneFadeTimeChanged(scene, -position))
            program_.sequenceWindows[table]->showRows();
    }
}

void SceneDesk::askSliderRange()
{
    const QString title = frame().text(Slot::FadeTimesTitle);
    // The shortest and longest times are asked one after the other, and each can fail with its own
    // notice.
    if (!model_.setShortestTime(frame().ask(PromptType::Input, title, frame().text(Slot::ShortestTimePrompt)).toStdString()))
        showNotice(this, title, frame().text(Slot::WholeNumbersOnly));
    if (!model_.setLongestTime(frame().ask(PromptType::Input, title, frame().text(Slot::LongestTimePrompt)).toStdString()))
        showNotice(this, title, frame().text(Slot::WholeNumbersOnly));
    // Applies whatever range the model holds after both answers, even when one was refused.
    applySliderRange();
}

// ---- Calling scenes ------------------------------------------------------------------------

void SceneDesk::callQuickButtonScene(int button)
{
    // The scene comes from the button's current label; a label that yields no scene makes the
    // click do nothing.
    const auto scene = SceneDeskModel::sceneOfButton(quickCall_[static_cast<std::size_t>(button)]->text().toStdString());
    if (!scene)
        return;
    // A scene without a list entry gives -1, which clears the choice, yet its values are still
    // applied.
    chooseSingle(program_.scenes.list.positionOf(*scene).value_or(-1));
    showFadeTime(model_.atLeastOneMillisecond(*scene));
    // SceneCommands takes a zero-based index, hence scene - 1.
    program_.sceneCommands->applySceneValues(*scene - 1);
}

void SceneDesk::assignQuickButton(int button)
{
    // The last numeric choice is offered as the default answer.
    const QString answer = frame().ask(
        PromptType::Input, frame().text(Slot::SceneNumberPrompt), frame().text(Slot::ScenePrompt), QString::fromStdString(model_.lastNumericChoice));
    // Any answer except cancel becomes the label unchecked; callQuickButtonScene decides on the
    // next click whether it names a scene.
    if (answer != kCancelAnswer)
        quickCall_[static_cast<std::size_t>(button)]->setText("S" + answer);
}

void SceneDesk::showEntryMembers(int row)
{
    // This gate applies only to showing members; a double click still works when the box is
    // unchecked.
    if (!showMembership_->isChecked())
        return;
    const int scene = sceneOfRow(row);
    if (!isSceneNumber(scene))
        return;
    model_.currentScene = scene;
    // Shows the stored time unchanged, unlike the fade paths, which use atLeastOneMillisecond.
    showFadeTime(program_.scenes.scene(scene).fadeTime);
    program_.membershipList->showMembers(scene);
    program_.membershipList->keepClearOf(this);
    // The list keeps the keyboard (Delete, Insert, Enter); the membership list stays in front.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame().mdiArea()->setActiveSubWindow(window);
    program_.membershipList->parentWidget()->raise();
    list_->setFocus();
}

void SceneDesk::chooseEntry(int row)
{
    // Undoes the single-selection mode that chooseSingle may have set.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const int scene = sceneOfRow(row);
    if (!isSceneNumber(scene))
        return;
    model_.currentScene = scene;
    showFadeTime(model_.atLeastOneMillisecond(scene));
    program_.manualStep = true;
    // A hidden Start button means automatic mode, so the fade begins at once; otherwise the entry
    // is only chosen and shown.
    if (startButton_->isHidden())
        program_.sceneCommands->startConsoleFade(scene - 1);
}

void SceneDesk::startChosenEntry()
{
    startEntry(chosenRow(), true);
}

void SceneDesk::startEntry(int row, bool byButton)
{
    const int scene = sceneOfRow(row);
    if (!isSceneNumber(scene))
        return;
    model_.currentScene = scene;
    // Only the Start button writes the slider's time into the scene; key starts keep the stored
    // time.
    if (byButton)
        program_.scenes.scene(scene).fadeTime = -fadeSlider_->value();
    program_.manualStep = true;
    program_.sceneCommands->startConsoleFade(scene - 1);
}

void SceneDesk::stepToNextEntry()
{
    // The model picks the position after the chosen row; the choice then moves there and the fade
    // uses that scene's stored time.
    const int next = model_.nextStepPosition(chosenRow());
    chooseSingle(next);
    const int scene = sceneOfRow(next);
    if (!isSceneNumber(scene))
        return;
    model_.currentScene = scene;
    showFadeTime(program_.scenes.scene(scene).fadeTime);
    program_.manualStep = true;
    program_.sceneCommands->startConsoleFade(scene - 1);
}

void SceneDesk::setStartVisible(bool visible)
{
    startButton_->setVisible(visible);
}

// ---- Keys ------------------------------------------------------------------------------------

void SceneDesk::startSceneFromKey(int scene)
{
    // A scene with no entry in the list is ignored.
    const auto row = program_.scenes.list.positionOf(scene);
    if (!row)
        return;
    chooseSingle(*row);
    startEntry(*row, false);
}

void SceneDesk::startChosenEntryFromKey()
{
    startEntry(chosenRow(), false);
}

std::optional<std::string> SceneDesk::chosenEntryText() const
{
    const int row = chosenRow();
    if (row < 0 || row >= program_.scenes.list.size())
        return std::nullopt;
    return program_.scenes.list.at(row);
}

void SceneDesk::passKey(int key, Qt::KeyboardModifiers modifiers)
{
    // While the prompt panel is open, keys are dropped so that they do not start scenes behind the
    // question.
    if (frame().promptPanel()->isOpen())
        return;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // For example, F3 at level 0 gives function key 3, and F3 at level 2 gives 2 *
        // kKeysPerLevel + 3.
        const int functionKey = frame().functionKeyLevel() * kKeysPerLevel + (key - Qt::Key_F1 + 1);
        if (modifiers.testFlag(Qt::ShiftModifier))
            functionKeyTableOf(program_).assignSceneByKey(functionKey);
        else
            functionKeyTableOf(program_).callKey(functionKey, key == Qt::Key_F10);
        return;
    }
    if (key != Qt::Key_S)
        return;
    const QString answer = frame().ask(
        PromptType::Input, frame().text(Slot::NumericSceneChoiceTitle), frame().text(Slot::SceneNumberPrompt), QString::fromStdString(model_.lastNumericChoice));
    // Stored before the cancel check, so even a cancel answer becomes the next default.
    model_.lastNumericChoice = answer.toStdString();
    if (answer == kCancelAnswer)
        return;
    // An answer that is not a number, or not a scene number, does nothing.
    const auto typed = parseInteger(answer.toStdString());
    if (!typed || !isSceneNumber(*typed))
        return;
    // The entry that names the scene, wherever it stands in the list.
    const auto row = program_.scenes.list.positionOf(static_cast<int>(*typed));
    if (!row)
        return;
    chooseSingle(*row);
    startEntry(*row, false);
}

void SceneDesk::listKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Delete) {
        // Shift+Delete deletes every scene; plain Delete deletes the chosen ones.
        const bool all = modifiers.testFlag(Qt::ShiftModifier);
        // The question is about the scenes chosen now; the list may change while it is open.
        std::vector<int> chosenScenes;
        // The choice is saved as scene numbers, because rows may shift while the question is open.
        for (const auto* item : list_->selectedItems())
            chosenScenes.push_back(sceneOfRow(list_->row(item)));
        // Only the answer "1" goes on to delete.
        if (frame().ask(PromptType::YesNoTitled, frame().text(Slot::ConfirmationTitle), frame().text(all ? Slot::DeleteAllScenesQuestion : Slot::DeleteChosenScenesQuestion)) != "1")
            return;
        if (all) {
            model_.deleteAll();
            program_.membershipList->clearMembers();
        } else {
            std::vector<int> rows;
            // Each saved scene is mapped back to its current row; scenes whose entries have
            // already gone are skipped.
            for (const int scene : chosenScenes) {
                if (const auto row = program_.scenes.list.positionOf(scene))
                    rows.push_back(*row);
            }
            model_.deleteEntries(rows);
        }
        listChanged();
        // Moves focus to the frame after the list is rebuilt.
        frame().setFocus();
    } else if (key == Qt::Key_Insert) {
        const int scene = sceneOfRow(chosenRow());
        if (!isSceneNumber(scene))
            return;
        showNotice(this, "Corvela", "Szene einfügen");
        // Find the entry again: the list may have changed while the notice was open.
        const auto row = program_.scenes.list.positionOf(scene);
        if (!row)
            return;
        // insertAt returns false when the model refuses the insert; the list is rebuilt in either
        // case.
        if (!model_.insertAt(*row))
            showNotice(this, "Corvela", frame().text(Slot::SceneNumberTitle) + " > 500!");
        listChanged();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return and Enter use the current row, not chosenRow, so a selected but not current row
        // is not chosen.
        chooseEntry(list_->currentRow());
    }
}

bool SceneDesk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == list_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other keys pass on to the list's own handling.
        static const std::set<int> handled{Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Return, Qt::Key_Enter};
        if (handled.count(key->key())) {
            listKeyPressed(key->key(), key->modifiers());
            // Returning true consumes the key, so the list does not also handle it.
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == stepButton_) {
        // Auto-repeat releases are skipped, so holding the key steps once; the event is not
        // consumed.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            stepToNextEntry();
    } else if (event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Right clicks are consumed on the label and on the quick-call buttons and pass on from
        // every other watched widget.
        if (watched == fadeTimeLabel_) {
            askSliderRange();
            return true;
        }
        for (int number = 1; number <= kQuickCallButtons; ++number) {
            if (watched == quickCall_[static_cast<std::size_t>(number)]) {
                assignQuickButton(number);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Window ----------------------------------------------------------------------------------

void SceneDesk::storeGeometry()
{
    // Size, place and window state go into the program settings for the next run.
    const WindowPlacement placement = placementOf(this);
    program_.settings.sceneDesk = placement.geometry;
    program_.settings.sceneDeskState = placement.state;
}

void SceneDesk::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides, which come from the window system, do not store geometry.
    if (!event->spontaneous())
        storeGeometry();
}

void SceneDesk::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame may not exist yet, because buildControls resizes the desk during construction.
    if (program_.frame)
        frame().rescaleWindow(this);
}

} // namespace corvela
