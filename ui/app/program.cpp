/*
 * Builds the whole program. The Program constructor wires the engine parts together, and
 * createProgram first checks that start settings exist, then creates every window in a fixed
 * order, shows the frame and raises the start screen. The output ticker's callback runs on the
 * ticker's thread and hands each tick to the main console through a queued call. Windows that most
 * sessions never open are made on first use through madeOnDemand. The destructor stops the threads
 * before any window is deleted.
 */
#include "app/program.h"

#include "app/notices.h"
#include "app/password_window.h"
#include "app/shared_icon_style.h"
#include "app/show_commands.h"
#include "app/start_screen.h"
#include "app/main_frame.h"
#include "surfaces/control_surfaces_window.h"
#include "console/led_par_window.h"
#include "console/pan_tilt16_window.h"
#include "console/main_console.h"
#include "console/universe_view.h"
#include "effects/macro_editor.h"
#include "effects/sync_groups_window.h"
#include "console/libraries_window.h"
#include "files/text_file.h"
#include "scenes/function_key_table_window.h"
#include "scenes/scene_commands.h"
#include "scenes/membership_list.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_commands.h"
#include "scenes/sequence_table_window.h"
#include "sound/manual_beat_panel.h"
#include "sound/beat_clock_timer.h"
#include "sound/sound_control_window.h"
#include "output/network_output_window.h"
#include "devices/device_commands.h"
#include "devices/fixture_browser.h"
#include "devices/stage_plan_window.h"
#include "devices/group_commands.h"
#include "devices/group_window.h"
#include "devices/trackball_window.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace corvela {

namespace {
// A child window takes the size and place kept in the start settings, but never hides its
// controls: a window scaled up for a wider screen keeps at least its own size.
void placeChild(ChildWindow* child, const WindowGeometry& geometry)
{
    // A zero or negative width or height keeps the window's own geometry. For example, a stored
    // 300×200 for a window whose size hint is 400×150 becomes 400×200.
    if (geometry.width > 0 && geometry.height > 0) {
        const QSize own = child->sizeHint();
        child->setGeometry(geometry.left, geometry.top, std::max(geometry.width, own.width()),
            std::max(geometry.height, own.height()));
    }
}
} // namespace

// Members are built in their declaration order in Program, so desk and link already exist when
// output takes them, and output exists before the ticker.
Program::Program(const std::filesystem::path& programDirectory, std::unique_ptr<ConverterTransport> transport)
    : directories(programDirectory), link(std::move(transport)), output(desk, link),
      ticker(output,
          [this] {
              // One notice waits at a time: a desk that is behind shows the newest tick once.
              if (!mainConsole || tickShowPending.exchange(true))
                  return;
              // The callback runs on the ticker's thread, so the console is redrawn through a
              // queued call on the GUI thread.
              QMetaObject::invokeMethod(mainConsole, [this] {
                  // The flag is cleared before the console shows the tick, so a tick that arrives
                  // meanwhile queues one more show instead of being lost.
                  tickShowPending = false;
                  mainConsole->outputTick();
                  if (showCommands)
                      showCommands->deskMayHaveChanged();
              }, Qt::QueuedConnection);
          }),
      console(desk),
      consoleFade(scenes, desk, clock, manualStep), network(clock, networkTransports(standardNetworkPorts())),
      soundControl(programDirectory / "sndctrl.ini")
{
    // One engine per table index 0 to kSequenceTables-1, all sharing the scene store, the desk and
    // the clock.
    for (int table = 0; table < kSequenceTables; ++table)
        sequences[static_cast<std::size_t>(table)] = std::make_unique<SequenceTable>(table, scenes, desk, clock);
    // From here every output tick is also handed to the network outputs.
    output.setListener(&network);
}

Program::~Program()
{
    // The threads report to the windows: stop them before the windows go.
    ticker.shutdown();
    // The link and the network threads stop next, in that order, before the windows are deleted.
    link.shutdown();
    network.shutdown();
    // The password window is never added to the frame, so the frame does not delete it and it is
    // deleted here. Deleting a null pointer, as after a failed createProgram, does nothing.
    delete passwordWindow;
    delete frame;
}

std::unique_ptr<Program> createProgram(const std::filesystem::path& programDirectory,
    std::unique_ptr<ConverterTransport> transport)
{
    // The program exists before the check, so an early return destroys it through the destructor,
    // whose shutdowns then run with no windows made.
    auto program = std::make_unique<Program>(programDirectory, std::move(transport));
    // Either settings file is enough. Only when both are missing is the operator told and nothing
    // returned.
    if (checkFile(programDirectory / "corvela.ini").state == FileState::Missing &&
        checkFile(programDirectory / "ostrel.ini").state == FileState::Missing) {
        showNotice(nullptr, "Corvela Update", "Bitte erst die Original-CD installieren!");
        return nullptr;
    }
    // The shared frame icons are set before any child window is made.
    shareFrameIcons();
    // The windows in their start-up order.
    auto* frame = new MainFrame(*program);
    program->frame = frame;
    program->sceneDesk = new SceneDesk(*program);
    placeChild(frame->addChildWindow(program->sceneDesk), program->settings.sceneDesk);
    frame->registerTexts(program->sceneDesk);
    program->mainConsole = new MainConsole(*program);
    frame->addChildWindow(program->mainConsole);
    frame->registerTexts(program->mainConsole);
    program->startScreen = new StartScreen(*program);
    program->sceneCommands = new SceneCommands(*program);
    program->membershipList = new MembershipList(*program);
    auto* membershipWindow = frame->addChildWindow(program->membershipList);
    placeChild(membershipWindow, program->settings.membershipList);
    // The window keeps its stored geometry while hidden, so the scene desk later shows it in
    // place.
    membershipWindow->hide(); // shown by the scene desk
    frame->registerTexts(program->membershipList);
    program->libraries = new LibrariesWindow(*program);
    frame->addChildWindow(program->libraries)->hide();
    frame->registerTexts(program->libraries);
    QObject::connect(frame, &MainFrame::languageChanged, program->libraries, &LibrariesWindow::applyLanguage);
    program->panTilt16 = new PanTilt16Window(*program);
    frame->addChildWindow(program->panTilt16)->hide();
    // The universe view takes only the desk and follows no language table.
    program->universe = new UniverseView(program->desk);
    frame->addChildWindow(program->universe)->hide();
    program->networkOutput = new NetworkOutputWindow(*program);
    frame->addChildWindow(program->networkOutput)->hide();
    // Groups are numbered from 1, so group 1 is stored at index 0 and group kGroupCount at index
    // kGroupCount-1.
    for (int group = 1; group <= kGroupCount; ++group) {
        auto* window = new GroupWindow(*program, group);
        program->groupWindows[static_cast<std::size_t>(group - 1)] = window;
        frame->addChildWindow(window)->hide();
        frame->registerTexts(window);
    }
    program->groupCommands = new GroupCommands(*program);
    program->groupSelection = new GroupSelection(*program);
    frame->addChildWindow(program->groupSelection)->hide();
    frame->registerTexts(program->groupSelection);
    program->trackballWindow = new TrackballWindow(*program);
    frame->addChildWindow(program->trackballWindow)->hide();
    frame->registerTexts(program->trackballWindow);
    program->macroEditor = new MacroEditor(*program);
    frame->addChildWindow(program->macroEditor)->hide();
    frame->registerTexts(program->macroEditor);
    program->syncGroups = new SyncGroupsWindow(*program);
    frame->addChildWindow(program->syncGroups)->hide();
    frame->registerTexts(program->syncGroups);

    for (int table = 0; table < kSequenceTables; ++table) {
        auto* window = new SequenceTableWindow(*program, table);
        program->sequenceWindows[static_cast<std::size_t>(table)] = window;
        frame->addChildWindow(window)->hide();
        frame->registerTexts(window);
    }
    program->sequenceCommands = new SequenceCommands(*program);
    // The beat clock timer is parented to the frame and is not a child window; it hands out the
    // beat clock's beats.
    program->beatClockTimer = new BeatClockTimer(program->beatClock, program->clock, frame);
    program->soundControlWindow = new SoundControlWindow(*program);
    frame->addChildWindow(program->soundControlWindow)->hide();
    frame->registerTexts(program->soundControlWindow);
    // The manual beat panel sits inside the frame's central widget instead of being a separate
    // child window.
    program->manualBeatPanel = new ManualBeatPanel(*program, frame->centralWidget());
    program->ledPar = new LedParWindow(*program);
    frame->addChildWindow(program->ledPar)->hide();
    frame->registerTexts(program->ledPar);
    // The password window stays a window of its own, so it gets only its texts from the frame.
    program->passwordWindow = new PasswordWindow(*program);
    frame->registerTexts(program->passwordWindow);

    program->surfaces = new ControlSurfacesWindow(*program);
    frame->addChildWindow(program->surfaces)->hide();

    program->stagePlan = new StagePlanWindow(*program);
    frame->addChildWindow(program->stagePlan)->hide();
    frame->registerTexts(program->stagePlan);

    // The menus are created once every window above exists.
    program->frame->createMenus();
    program->deviceCommands = new DeviceCommands(*program);
    // The lambda captures the device commands pointer, not the program, so the start screen can
    // load the standard devices later through it.
    program->loadStandardDevices = [commands = program->deviceCommands] { commands->loadStandardDevices(); };
    program->showCommands = new ShowCommands(*program);
    // Rescaling waits for this flag, so it is set only after every window has been made.
    program->ready = true;
    // Desktops without a window manager ignore the maximised state: fill the screen then too.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        program->frame->setGeometry(screen->availableGeometry());
    // The geometry is set first, so a desktop that ignores the maximised state still gets a frame
    // filling the available screen.
    program->frame->showMaximized();
    program->frame->applyLanguage();
    program->mainConsole->followOutputState();
    program->mainConsole->redraw();
    // The start screen is centred after the frame has been shown, so it takes the frame's final
    // place.
    program->startScreen->centreOnFrame();
    program->startScreen->show();
    program->startScreen->raise();
    return program;
}

namespace {

// Makes the window on the first call; it joins the frame hidden, as the windows made at start do.
template <class Window>
Window& madeOnDemand(Program& program, Window*& made, bool followsLanguageTables)
{
    // A later call returns the same window; the pointer in Program keeps it.
    if (!made) {
        made = new Window(program);
        program.frame->addChildWindow(made)->hide();
        if (followsLanguageTables)
            program.frame->registerTexts(made);
    }
    return *made;
}

} // namespace

FixtureBrowser& fixtureBrowserOf(Program& program)
{
    // Passing false keeps the frame from registering its texts, since this window follows the
    // language itself.
    return madeOnDemand(program, program.fixtureBrowser, false); // it follows the language itself
}

FunctionKeyTableWindow& functionKeyTableOf(Program& program)
{
    return madeOnDemand(program, program.functionKeyTable, true);
}

// Any other object name does nothing, and so does a window that has already been made.
void makeWindowOnDemand(Program& program, std::string_view objectName)
{
    if (objectName == FixtureBrowser::kObjectName)
        fixtureBrowserOf(program);
    else if (objectName == FunctionKeyTableWindow::kObjectName)
        functionKeyTableOf(program);
}

} // namespace corvela
