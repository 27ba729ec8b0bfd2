#pragma once
// The whole program: the engine state and every window, created in the fixed start-up order.
// main(), the tests and the benchmarks all start the program through createProgram().

#include "app/clock.h"
#include "app/directories.h"
#include "app/start_settings.h"
#include "console/console_model.h"
#include "devices/device_registry.h"
#include "devices/groups.h"
#include "devices/trackball_control.h"
#include "effects/macro_runner.h"
#include "output/converter_link.h"
#include "output/desk.h"
#include "output/network_outputs.h"
#include "output/output_control.h"
#include "output/output_ticker.h"
#include "scenes/crossfade.h"
#include "scenes/function_key_table.h"
#include "scenes/scene_store.h"
#include "scenes/sequence_table.h"
#include "sound/manual_beat.h"
#include "sound/sound_settings.h"

#include <filesystem>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace corvela {

class MainFrame;
class MainConsole;
class SceneDesk;
class MembershipList;
class SceneCommands;
class UniverseView;
class LibrariesWindow;
class PanTilt16Window;
class SequenceTableWindow;
class SequenceCommands;
class NetworkOutputWindow;
class ManualBeatPanel;
class BeatClockTimer;
class GroupWindow;
class GroupCommands;
class GroupSelection;
class DeviceWindow;
class DeviceCommands;
class TrackballWindow;
class FunctionKeyTableWindow;
class PasswordWindow;
class StartScreen;
class MacroEditor;
class SyncGroupsWindow;
class StagePlanWindow;
class SoundControlWindow;
class LedParWindow;
class ShowCommands;
class FixtureBrowser;
class ControlSurfacesWindow;

struct Program {
    Program(const std::filesystem::path& programDirectory, std::unique_ptr<ConverterTransport> transport);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Desk desk;
    Directories directories;
    StartSettings settings;
    FunctionKeyTable functionKeys{};
    FunctionKeyRows functionKeyRows{}; // the function-key table's cells; empty at every start
    ConverterLink link;
    OutputControl output;
    // The output tick's own thread; the console shows each tick.
    OutputTicker ticker;
    std::atomic<bool> tickShowPending{false};
    ConsoleModel console;
    // Scenes: the store, the manual-step flag every crossfade engine shares, the console's engine.
    SceneStore scenes;
    SteadyClock clock;
    bool manualStep = false;
    Crossfade consoleFade;
    // Start files that failed to load; each is kept as "<name>.damaged" before its next save.
    std::set<std::filesystem::path> damagedStartFiles;
    // The four sequence tables A-D, each with its own crossfade engine.
    std::array<std::unique_ptr<SequenceTable>, kSequenceTables> sequences;
    // Tables A-D as the beats step them.
    std::array<SequenceTable*, kSequenceTables> sequenceTables() const
    {
        std::array<SequenceTable*, kSequenceTables> tables{};
        for (std::size_t table = 0; table < tables.size(); ++table)
            tables[table] = sequences[table].get();
        return tables;
    }
    std::string sequenceSelector; // the table called by letter last
    // The tempo tapped by hand and the run it drives.
    ManualBeat manualBeat;
    // The one beat the desk follows: taps, the sound control's beat tracker (and a MIDI clock)
    // feed it; the sound control and the manual beat's run step on its beats, which its timer
    // (beatClockTimer) hands out.
    BeatClock beatClock;
    // sACN, Art-Net and OLA beside the converter; every output tick feeds them.
    NetworkOutputs network;
    // The ten group windows' channels, trackball channels, names, colours and places.
    GroupSetups groups = initialGroupSetups();
    DeviceRegistry devices;
    TrackballControl trackball;
    // "sndctrl.ini": the sound control's settings and the program password.
    SoundControlStore soundControl;
    // Loads the devices of "standard.grg"; set by the devices once they exist, called by the
    // start screen.
    std::function<void()> loadStandardDevices;
    // The eight pan/tilt macros; every output tick steps them.
    MacroRunner macros{desk};
    // Set once every window exists; rescaling waits for it.
    bool ready = false;

    // Windows; the frame owns every other window.
    MainFrame* frame = nullptr;
    MainConsole* mainConsole = nullptr;
    SceneDesk* sceneDesk = nullptr;
    MembershipList* membershipList = nullptr;
    SceneCommands* sceneCommands = nullptr; // the console's scene commands
    LibrariesWindow* libraries = nullptr;
    PanTilt16Window* panTilt16 = nullptr;
    UniverseView* universe = nullptr;
    std::array<SequenceTableWindow*, kSequenceTables> sequenceWindows{};
    SequenceCommands* sequenceCommands = nullptr;
    NetworkOutputWindow* networkOutput = nullptr;
    ManualBeatPanel* manualBeatPanel = nullptr;
    BeatClockTimer* beatClockTimer = nullptr;
    std::array<GroupWindow*, kGroupCount> groupWindows{};
    GroupCommands* groupCommands = nullptr;
    GroupSelection* groupSelection = nullptr;
    std::map<int, DeviceWindow*> deviceWindows; // by device number
    DeviceCommands* deviceCommands = nullptr;
    TrackballWindow* trackballWindow = nullptr;
    FunctionKeyTableWindow* functionKeyTable = nullptr; // made when first needed (functionKeyTableOf)
    PasswordWindow* passwordWindow = nullptr; // a window of its own, above the frame
    StartScreen* startScreen = nullptr;       // until the start-up is finished
    MacroEditor* macroEditor = nullptr;
    SyncGroupsWindow* syncGroups = nullptr;
    StagePlanWindow* stagePlan = nullptr; // one icon per device
    SoundControlWindow* soundControlWindow = nullptr;
    LedParWindow* ledPar = nullptr;
    ShowCommands* showCommands = nullptr; // the whole show, the close check and the recovery show
    FixtureBrowser* fixtureBrowser = nullptr; // made when first opened (fixtureBrowserOf)
    ControlSurfacesWindow* surfaces = nullptr; // MIDI and OSC
};

// Creates the windows in their start-up order and switches the output timer on; the start
// screen finishes the start-up a second later.
// Returns nothing when the program directory holds no start settings (the operator was told).
std::unique_ptr<Program> createProgram(const std::filesystem::path& programDirectory,
    std::unique_ptr<ConverterTransport> transport);

// The browser of the peer programs' fixture definitions, made the first time it is asked for:
// most sessions never open it, and its controls cost start-up time.
FixtureBrowser& fixtureBrowserOf(Program& program);
// The function-key table, made the first time it is shown or a function key is called.
FunctionKeyTableWindow& functionKeyTableOf(Program& program);
// Makes the window of that objectName when it is one made on demand and not made yet, so that a
// show that had it open finds it.
void makeWindowOnDemand(Program& program, std::string_view objectName);

} // namespace corvela
