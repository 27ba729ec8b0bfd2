/*
 * Carries out the scene commands from the menus and the console: making, recalling and fading
 * scenes, saving and loading scene files, and marking or parking fader channels. Each command asks
 * through the frame's prompts and changes program_.scenes or the desk. It then redraws the main
 * console, and also the scene desk where the list changed. startConsoleFade starts a crossfade;
 * from then on the tick-paced timer calls fadeTick, which advances program_.consoleFade and
 * schedules the next tick until the fade stops running.
 */
#include "scenes/scene_commands.h"

#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/storable_text.h"
#include "app/tick_paced_timer.h"
#include "console/main_console.h"
#include "files/text_file.h"
#include "scenes/scene_desk.h"
#include "scenes/scene_files.h"
#include "scenes/sequence_table_window.h"

#include <QLabel>
#include <QTimer>

#include <array>

namespace corvela {

namespace {
// Indexes of the frame's status panels these commands write to.
enum StatusPanel { kCurrentScene = 1, kFadeTime = 2, kDwellTime = 3, kActiveFader = 4 };
constexpr int kOlderSceneFilter = 1; // the second pair of the open filter, "...|*.sne"

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

// The main console is the parent here and of the timer, so it owns both.
SceneCommands::SceneCommands(Program& program) : QObject(program.mainConsole), program_(program)
{
    setObjectName("SceneCommands");
    fadeTimer_ = new TickPacedTimer(program, program.mainConsole, "ZeitFader", [this](Clock::Duration) { fadeTick(); });
}

QTimer* SceneCommands::fadeTimer() const
{
    return fadeTimer_->timer();
}

void SceneCommands::scheduleFadeTick()
{
    // The next tick is set at now plus the fade's own interval in milliseconds, e.g. 40 ms from
    // now for an interval of 40. A fade that is no longer running stops the timer instead.
    if (program_.consoleFade.running())
        fadeTimer_->startAt(program_.clock.now() + std::chrono::milliseconds(program_.consoleFade.timerInterval()));
    else
        fadeTimer_->stop();
}

MainFrame& SceneCommands::frame() const
{
    return *program_.frame;
}

QString SceneCommands::text(Slot slot) const
{
    return frame().text(slot);
}

void SceneCommands::notice(const QString& text) const
{
    showNotice(program_.frame, "Corvela", text);
}

QString SceneCommands::message(ExtraText text) const
{
    return fromUtf8(extraText(frame().language(), text));
}

void SceneCommands::scenesChanged()
{
    program_.sceneDesk->listChanged();
    program_.mainConsole->redraw();
}

void SceneCommands::showCurrentScene(int scene)
{
    frame().statusPanel(kCurrentScene)->setText(text(Slot::CurrentSceneLabel) + QString::number(scene));
    program_.sceneDesk->model().setActiveScene(scene);
}

// ---- Making and calling scenes -------------------------------------------------------------

void SceneCommands::createScene()
{
    auto& store = program_.scenes;
    if (!store.anyMarked()) {
        notice(text(Slot::MarkFadersFirst));
        return;
    }
    // The list is marked unsaved before the first question, so even a cancelled creation counts as
    // a change.
    store.saved = false;

    const QString numberAnswer =
        frame().ask(PromptType::Input, text(Slot::SceneNumberTitle), text(Slot::SceneToChangePrompt), QString::number(store.currentScene + 1));
    if (numberAnswer == kCancelAnswer)
        return;
    int number = 0;
    switch (checkSceneNumber(numberAnswer.toStdString(), number)) {
    case SceneNumberAnswer::NotANumber:
        notice(text(Slot::WholeNumbersOnly));
        return;
    case SceneNumberAnswer::OutOfRange:
        notice(text(Slot::OnlySceneNumbers1To2500));
        return;
    // A zero answer only resets the current scene to 0 and makes no scene.
    case SceneNumberAnswer::Zero:
        store.currentScene = 0;
        return;
    case SceneNumberAnswer::Valid:
        break;
    }
    // The current scene moves to the new number before the overwrite question, so declining still
    // leaves it there.
    store.currentScene = number;
    Scene& scene = store.scene(number);

    if (!scene.name.empty()) {
        const QString overwrite = frame().ask(
            PromptType::YesNoTitled, text(Slot::ConfirmationTitle), text(Slot::SceneWord) + QString::number(number) + text(Slot::AlreadyExistsOverwrite));
        // Only the answer "1" confirms; any other answer keeps the existing scene.
        if (overwrite != "1")
            return;
    }

    // Each confirmed answer is kept, even when a later question is cancelled.
    struct TimeQuestion {
        Slot title;
        Slot prompt;
        int preset;
        std::optional<int> (*answer)(const std::string&);
        int* field;
    };
    // Both presets are worked out from the store and the number before either question is asked.
    for (const TimeQuestion& question : {TimeQuestion{Slot::FadeTimeTitle, Slot::FadeTimePrompt, fadeTimePreset(store, number), fadeTimeAnswer, &scene.fadeTime},
             TimeQuestion{Slot::DwellTimeTitle, Slot::DwellTimePrompt, dwellTimePreset(store, number), dwellTimeAnswer, &scene.dwellTime}}) {
        const QString typed = frame().ask(
            PromptType::Input, text(question.title), text(question.prompt), QString::number(question.preset));
        if (typed == kCancelAnswer)
            return;
        const auto time = question.answer(typed.toStdString());
        if (!time) {
            notice(text(Slot::WholeNumbersOnly));
            return;
        }
        *question.field = *time;
    }

    const QString name = askStorableName(frame(), text(Slot::SceneNameTitle), text(Slot::SceneNamePrompt), fromUtf8(scene.name));
    if (name == kCancelAnswer)
        return;
    // sceneNameAnswer builds the stored name from the number and the typed text. The channel
    // values are captured only after every question has been answered.
    scene.name = sceneNameAnswer(number, name.toStdString());
    captureScene(store, program_.desk, number);
    // Rows of the sequence tables that hold the scene show its new name.
    for (auto& table : program_.sequences)
        table->sceneRenamed(number, scene.name);
    for (auto* window : program_.sequenceWindows)
        window->showRows();
    scenesChanged();
}

void SceneCommands::recallSceneByNumber()
{
    const QString answer = frame().ask(
        PromptType::Input, text(Slot::RecallSceneTitle), text(Slot::ScenePrompt), QString::number(program_.scenes.currentScene));
    if (answer == kCancelAnswer)
        return;
    int number = 0;
    switch (checkSceneNumber(answer.toStdString(), number)) {
    case SceneNumberAnswer::NotANumber:
        notice(text(Slot::WholeNumbersOnly));
        return;
    // Unlike createScene, zero is refused here like any out-of-range number.
    case SceneNumberAnswer::Zero:
    case SceneNumberAnswer::OutOfRange:
        notice(text(Slot::OnlySceneNumbers1To2500));
        return;
    case SceneNumberAnswer::Valid:
        // applySceneValues takes a zero-based index, so scene 5 is passed as 4.
        applySceneValues(number - 1);
        return;
    }
}

void SceneCommands::applySceneValues(int sceneIndex)
{
    const int number = sceneIndex + 1;
    // Index 0 is scene 1. An index whose scene number is invalid does nothing.
    if (!isSceneNumber(number))
        return;
    showCurrentScene(number);
    recallScene(program_.scenes, program_.desk, number);
    // The running console fade is shortened to the recalled scene's fade time.
    program_.consoleFade.shortenFor(program_.scenes.scene(number).fadeTime);
    program_.console.refresh();
    program_.mainConsole->redraw();
}

// ---- Scene files -----------------------------------------------------------------------------

void SceneCommands::saveScenes()
{
    auto& store = program_.scenes;
    // Nothing is asked before checkSave passes. The notice for too many scenes carries its limit
    // in its own text.
    switch (checkSave(store)) {
    case SaveCheck::EmptyList:
        notice(message(ExtraText::NoScenesToSave));
        return;
    case SaveCheck::TooManyScenes:
        notice(text(Slot::SceneNumberTitle) + " > 500!");
        return;
    case SaveCheck::Ready:
        break;
    }
    FileDialogRequest request;
    request.save = true;
    request.folder = QString::fromStdString(program_.directories.data.string());
    request.filter = text(Slot::SceneSaveFilter);
    request.defaultSuffix = "sce";
    // An empty path means no file was chosen.
    const QString chosen = chooseFile(program_.frame, request);
    if (chosen.isEmpty())
        return;
    try {
        saveSceneFile(store, program_.desk, chosen.toStdString());
    } catch (const FileError& error) {
        notice(message(ExtraText::SceneFileNotSaved) + "\n" + frame().describe(error));
    }
}

void SceneCommands::openScenes()
{
    loadScenes(SceneFileCommand::Load);
}

void SceneCommands::addScenesFromFile()
{
    loadScenes(SceneFileCommand::Add);
}

void SceneCommands::loadScenes(SceneFileCommand command)
{
    FileDialogRequest request;
    request.folder = QString::fromStdString(program_.directories.data.string());
    request.filter = text(Slot::SceneOpenFilter);
    request.defaultSuffix = "sce";
    const ChosenFile chosen = chooseFileAndFilter(program_.frame, request);
    if (chosen.path.isEmpty())
        return;
    // The filter the operator picked says what the file is, whatever the case of its name.
    const std::filesystem::path file = chosen.path.toStdString();
    // Filter index 1 reads the older scene format; any other index reads the current one.
    const auto format = chosen.filter == kOlderSceneFilter ? SceneFileFormat::OlderScenes : SceneFileFormat::Scenes;
    SceneFileLoad load;
    try {
        load = loadSceneFile(program_.scenes, program_.desk, file, format, command);
    } catch (const FileError& error) {
        notice(message(ExtraText::SceneFileNotLoaded) + "\n" + frame().describe(error));
        return;
    }
    // When the file's scenes do not fit, the notice gives their count and the number of free
    // scenes, and the desk and console are not refreshed.
    if (!load.fits) {
        notice(message(ExtraText::ScenesDoNotFit).arg(load.count).arg(load.freeScenes));
        return;
    }
    // The desk's slider is widened to the longest fade time just loaded.
    program_.sceneDesk->widenSlider(load.longestFadeTime);
    scenesChanged();
}

// ---- Marks on the console ----------------------------------------------------------------

void SceneCommands::valueLabelPressed(int channel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!isChannel(channel))
        return;
    // Shift is checked before the button, so Shift with either button toggles parking.
    if (modifiers.testFlag(Qt::ShiftModifier))
        toggleParked(channel);
    else if (button == Qt::LeftButton)
        toggleChannelMark(channel);
    else if (button == Qt::RightButton)
        clearAllMarks();
}

void SceneCommands::toggleChannelMark(int channel)
{
    toggleMark(program_.scenes, channel);
    program_.mainConsole->redraw();
}

void SceneCommands::clearAllMarks()
{
    // Only the answer "1" clears the marks.
    if (frame().ask(PromptType::YesNoTitled, text(Slot::ConfirmationTitle), text(Slot::DeleteAllFaderMarksQuestion)) != "1")
        return;
    clearMarks(program_.scenes);
    program_.mainConsole->redraw();
}

void SceneCommands::toggleParked(int channel)
{
    auto& store = program_.scenes;
    const auto file = program_.directories.resolve(membershipFileName(channel));
    // The state is read before the call, so a failure is reported as failed restoring or failed
    // parking according to how the channel was before.
    const bool wasParked = store.isParked(channel);
    try {
        // A restore without the channel's membership file is no error, but it is reported with the
        // file's path.
        if (parkOrRestore(store, channel, file) == Parking::RestoredWithoutFile)
            notice(message(ExtraText::MembershipFileMissing).arg(QString::fromStdString(file.string())));
    } catch (const FileError& error) {
        const auto lead = wasParked ? ExtraText::MembershipsNotRestored : ExtraText::MembershipsNotParked;
        notice(message(lead) + "\n" + frame().describe(error));
    }
    // The console is redrawn whether parking worked or not.
    program_.mainConsole->redraw();
}

void SceneCommands::rangeMarking()
{
    // Nothing is asked while the prompt panel is already open.
    if (frame().promptPanel()->isOpen())
        return;
    std::array<long long, 2> range{};
    const std::array<Slot, 2> prompts{Slot::FirstFaderOfGroupPrompt, Slot::LastFaderOfGroupPrompt};
    for (std::size_t i = 0; i < range.size(); ++i) {
        const QString answer = frame().ask(PromptType::Input, text(Slot::SetFaderAssignment), text(prompts[i]));
        if (answer == kCancelAnswer)
            return;
        // Answers are parsed as whole numbers. markRange decides whether the range is usable, and
        // the console is only redrawn when it returns true.
        const auto typed = parseInteger(answer.toStdString());
        if (!typed) {
            notice(text(Slot::WholeNumbersOnly));
            return;
        }
        range[i] = *typed;
    }
    if (markRange(program_.scenes, range[0], range[1]))
        program_.mainConsole->redraw();
}

void SceneCommands::faderEntered(int channel)
{
    if (!isChannel(channel))
        return;
    // Entering a fader clears the current scene from the panel and from the desk. The fader's
    // function name goes into the panel that the dwell-time index names.
    frame().statusPanel(kCurrentScene)->clear();
    program_.sceneDesk->model().setActiveScene(0);
    frame().statusPanel(kActiveFader)->setText(text(Slot::ActiveFaderLabel) + QString::number(channel));
    frame().statusPanel(kDwellTime)->setText(fromUtf8(program_.desk.functionName[channel]));
    markEnteredFader(program_.scenes, channel);
    program_.mainConsole->redraw();
}

// ---- Crossfade -------------------------------------------------------------------------------

void SceneCommands::startConsoleFade(int sceneIndex)
{
    const int number = sceneIndex + 1;
    if (!isSceneNumber(number))
        return;
    showCurrentScene(number);
    // The first tick comes straight from start and is shown at once; later ticks come from
    // fadeTick.
    const FadeTick tick = program_.consoleFade.start(number);
    scheduleFadeTick();
    showFadeTick(tick);
    frame().statusPanel(kFadeTime)
        ->setText(text(Slot::FadeTimeLabel) + QString::number(program_.scenes.scene(number).fadeTime) + " ms");
}

void SceneCommands::fadeTick()
{
    // A tick that arrives after the fade has ended only stops the timer.
    if (!program_.consoleFade.running()) {
        fadeTimer_->stop();
        return;
    }
    const FadeTick tick = program_.consoleFade.tick();
    // Each tick shows the fade's target as the current scene again.
    showCurrentScene(program_.consoleFade.targetScene());
    scheduleFadeTick();
    showFadeTick(tick);
}

void SceneCommands::showFadeTick(const FadeTick& tick)
{
    // A tick without a blink leaves the auto indicator as it is; otherwise the indicator turns
    // green or red.
    if (tick.blink != AutoBlink::None)
        program_.mainConsole->setAutoIndicator(tick.blink == AutoBlink::Green ? QColor(Qt::green) : QColor(Qt::red));
    program_.mainConsole->followFade(tick.ended);
}

} // namespace corvela
