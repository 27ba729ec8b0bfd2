#pragma once
// The whole program: the engine state and every window, created in the fixed start-up order.
// main(), the tests and the benchmarks all start the program through createProgram().

#include "app/clock.h"
#include "app/directories.h"
#include "app/start_settings.h"
#include "console/console_model.h"
#include "effects/macro_runner.h"
#include "output/converter_link.h"
#include "output/desk.h"
#include "output/network_outputs.h"
#include "output/output_control.h"
#include "scenes/crossfade.h"
#include "scenes/scene_store.h"
#include "scenes/sequence_table.h"
#include "sound/manual_beat.h"

#include <filesystem>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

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
class MacroEditor;

struct Program {
    Program(const std::filesystem::path& programDirectory, std::unique_ptr<ConverterTransport> transport);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Desk desk;
    Directories directories;
    StartSettings settings;
    FunctionKeyTable functionKeys{};
    ConverterLink link;
    OutputControl output;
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
    std::string sequenceSelector; // the table called by letter last
    // The tempo tapped by hand and the run it drives.
    ManualBeat manualBeat;
    // sACN, Art-Net and OLA beside the converter; every output tick feeds them.
    NetworkOutputs network;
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
    MacroEditor* macroEditor = nullptr;
};

// Creates the windows in their start-up order and switches the output timer on.
// Returns nothing when the program directory holds no start settings (the operator was told).
std::unique_ptr<Program> createProgram(const std::filesystem::path& programDirectory,
    std::unique_ptr<ConverterTransport> transport);

} // namespace corvela
