/*
 * Lets MIDI and OSC control surfaces work the desk, and shows and edits what each surface control
 * is bound to. The MIDI and OSC receivers only wake the window from their threads. handleWaiting
 * then drains both queues on the GUI thread and passes each message to the SurfaceController,
 * which acts through ProgramDesk and reports MIDI clock pulses to Beats. After a batch, and
 * whenever a flash button or the active scene changes, sendFeedback collects the states to show
 * and sends them back. Ports, OSC rules and bindings live in surfaces.ini in the program directory
 * and are written on apply, on learning and on removal.
 */
#include "surfaces/control_surfaces_window.h"

#include "app/main_frame.h"
#include "app/notices.h"
#include "app/password_window.h"
#include "app/program.h"
#include "app/texts.h"
#include "console/main_console.h"
#include "effects/macro_editor.h"
#include "effects/sync_groups_window.h"
#include "files/damaged_copy.h"
#include "files/text_file.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_commands.h"
#include "scenes/sequence_table_window.h"
#include "sound/beat_clock_timer.h"
#include "sound/manual_beat_panel.h"
#include "surfaces/surface_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <tuple>

namespace corvela {

namespace {
// Bundles the two OSC listening settings in the order OscListening takes them: first whether only
// this computer may send, then the allowed client addresses.
OscListening listeningOf(const SurfaceSettings& settings)
{
    return {settings.oscThisComputerOnly, settings.oscAllowedClients};
}

constexpr int kReconnectInterval = 2000; // ms; MIDI systems tell no one when a device comes back
constexpr int kClockSilence = 1000;      // ms without a pulse: the MIDI clock is gone
} // namespace

// The desk as the surfaces move it: every action goes through the window or engine call an
// operator's click would reach.
class ControlSurfacesWindow::ProgramDesk final : public SurfaceDesk {
public:
    explicit ProgramDesk(Program& program) : program_(program) {}

    // A console fader is moved to the distance between the channel's reference level and the
    // surface level. With reference 255, a surface level of 55 moves it to 200; with reference 0,
    // it moves to 55. A fader number that maps to no channel (0) is ignored.
    void setFaderLevel(const SurfaceControl& control, int level) override
    {
        auto& desk = program_.desk;
        switch (control.target) {
        case SurfaceTarget::ConsoleFader:
            if (const int channel = program_.console.channelOfFader(control.index))
                program_.mainConsole->moveFader(control.index, std::abs(desk.faderReference[channel] - level));
            return;
        // The master is turned over: surface level 0 moves the master to 255, and 255 moves it to
        // 0.
        case SurfaceTarget::Master: program_.mainConsole->moveMaster(255 - level); return;
        case SurfaceTarget::GroupFader:
        case SurfaceTarget::DeviceFader:
            // Group and device faders write the channel's level straight into the desk and then
            // only redraw the console, without a fader move.
            if (const int channel = fadersChannel(control)) {
                desk.level[channel] = static_cast<std::uint8_t>(level);
                program_.mainConsole->redraw();
            }
            return;
        case SurfaceTarget::SyncFader:
            if (auto* panel = syncPanel(control.index))
                panel->setValue(level);
            return;
        default: return;
        }
    }

    void press(const SurfaceControl& control) override
    {
        // For the two sequence targets, the control's index picks the sequence window directly,
        // counted from 0.
        const auto table = static_cast<std::size_t>(control.index);
        switch (control.target) {
        case SurfaceTarget::Flash:
            if (const int channel = program_.console.channelOfFader(control.index)) {
                // The press is paired with release(), which ends the flash for the same fader's
                // channel.
                program_.console.flashPress(channel, {});
                program_.mainConsole->redraw();
            }
            return;
        case SurfaceTarget::Blackout: program_.mainConsole->toggleBlackout(); return;
        case SurfaceTarget::MenuBlackout: program_.frame->toggleMenuBlackout(); return;
        case SurfaceTarget::StartFreeze: program_.mainConsole->toggleOutputRunning(); return;
        case SurfaceTarget::QuickScene: program_.sceneDesk->callQuickButtonScene(control.index); return;
        case SurfaceTarget::SceneStart: program_.sceneDesk->startChosenEntry(); return;
        case SurfaceTarget::SceneStep: program_.sceneDesk->stepToNextEntry(); return;
        case SurfaceTarget::SequenceRun: program_.sequenceWindows[table]->toggleRunning(); return;
        case SurfaceTarget::SequenceStep: program_.sequenceWindows[table]->stepOnce(); return;
        case SurfaceTarget::AutomaticMode:
            // Automatic mode follows the first sequence: a press turns it off while that sequence
            // runs and on otherwise, which matches what lit() shows.
            if (program_.sequences[0]->running())
                program_.sequenceCommands->automaticOff();
            else
                program_.sequenceCommands->automaticOn();
            return;
        case SurfaceTarget::BeatTap: program_.manualBeatPanel->tap(); return;
        case SurfaceTarget::Macro:
            // Each press flips the macro slot, and then the macro editor is brought in line with
            // the slot's new state.
            program_.macros.setSlotEnabled(control.index, !program_.macros.slot(control.index).enabled);
            program_.macroEditor->followRunner();
            return;
        default: return;
        }
    }

    void release(const SurfaceControl& control) override
    {
        // Only flash buttons act on release; every other target does its work on press alone.
        if (control.target != SurfaceTarget::Flash)
            return;
        if (const int channel = program_.console.channelOfFader(control.index)) {
            program_.console.flashRelease(channel);
            program_.mainConsole->redraw();
        }
    }

    // Reports where a target stands so the surface can show it; nullopt means the control names
    // nothing that exists. A console fader reports the channel's desk level as it is, with no
    // reference applied, and the master reports desk.master().
    std::optional<int> faderLevel(const SurfaceControl& control) const override
    {
        const auto& desk = program_.desk;
        switch (control.target) {
        case SurfaceTarget::ConsoleFader:
            if (const int channel = program_.console.channelOfFader(control.index))
                return desk.level[channel];
            return std::nullopt;
        case SurfaceTarget::Master: return desk.master();
        case SurfaceTarget::GroupFader:
        case SurfaceTarget::DeviceFader:
            if (const int channel = fadersChannel(control))
                return desk.level[channel];
            return std::nullopt;
        case SurfaceTarget::SyncFader:
            if (auto* panel = syncPanel(control.index))
                return panel->value();
            return std::nullopt;
        default: return std::nullopt;
        }
    }

    bool lit(const SurfaceControl& control) const override
    {
        switch (control.target) {
        case SurfaceTarget::Blackout: return program_.desk.blackout;
        case SurfaceTarget::MenuBlackout: return program_.output.menuBlackout();
        case SurfaceTarget::StartFreeze: return program_.output.running();
        case SurfaceTarget::SequenceRun: return program_.sequences[static_cast<std::size_t>(control.index)]->running();
        case SurfaceTarget::AutomaticMode: return program_.sequences[0]->running();
        case SurfaceTarget::Macro: return program_.macros.slot(control.index).enabled;
        case SurfaceTarget::Flash: return program_.console.flashHeld(program_.console.channelOfFader(control.index));
        case SurfaceTarget::QuickScene: {
            const int active = program_.sceneDesk->model().activeScene();
            const auto* button = program_.sceneDesk->quickCallButton(control.index);
            // A quick scene lamp is lit only while a scene is active and the button's caption
            // names that scene. An active scene of 0 counts as none, so no lamp lights then.
            return active != 0 && button && SceneDeskModel::sceneOfButton(button->text().toStdString()) == active;
        }
        default: return false;
        }
    }

private:
    // Finds the channel behind a group or device fader. Index picks the group (1 to kGroupCount)
    // or the device, and sub is the 1-based place in its channel list, so group 2, sub 3 gives
    // groups[1].channels[2]. An index or sub out of range, an unknown device, or a value that is
    // not a channel gives 0, which callers treat as nothing to move.
    int fadersChannel(const SurfaceControl& control) const
    {
        const FaderWindowSetup* setup = nullptr;
        if (control.target == SurfaceTarget::GroupFader && control.index >= 1 && control.index <= kGroupCount)
            setup = &program_.groups[static_cast<std::size_t>(control.index - 1)];
        else if (control.target == SurfaceTarget::DeviceFader)
            setup = program_.devices.find(control.index);
        if (!setup || control.sub < 1 || control.sub > static_cast<int>(setup->channels.size()))
            return 0;
        const int channel = setup->channels[static_cast<std::size_t>(control.sub - 1)];
        return isChannel(channel) ? channel : 0;
    }

    // Sync faders are numbered from 1 over the panels that exist, skipping empty slots: with
    // panels {A, none, B}, number 2 gives B. Number 0, a negative number or a number past the last
    // panel gives nullptr.
    SyncGroupPanel* syncPanel(int number) const
    {
        int counted = 0;
        for (const auto& panel : program_.syncGroups->panels())
            if (panel && ++counted == number)
                return panel;
        return nullptr;
    }

    Program& program_;
};

// A MIDI clock is one more source of the program's beat clock, which the manual beat and the
// sound control follow; it never steps anything itself.
class ControlSurfacesWindow::Beats final : public BeatListener {
public:
    Beats(Program& program, QTimer& silence) : program_(program), silence_(silence) {}
    // Each pulse hands the event to the beat clock with the program clock's time, rearms the beat
    // clock's timer and restarts the silence timer, so pulses less than kClockSilence apart keep
    // the MIDI source alive.
    void beat(const BeatEvent& event) override
    {
        program_.beatClock.follow(event, program_.clock.now());
        program_.beatClockTimer->rearm();
        silence_.start();
    }
    void stopped() override { stopFollowing(); }
    // The clock stopped, fell silent or the desk was locked: its beats end.
    void stopFollowing()
    {
        silence_.stop();
        // Only a running beat clock that follows MIDI is stopped, so a beat from any other source
        // keeps going when the MIDI clock ends.
        if (program_.beatClock.source() != BeatSource::Midi || !program_.beatClock.running())
            return;
        program_.beatClock.stop();
        program_.beatClockTimer->rearm();
    }

private:
    Program& program_;
    QTimer& silence_;
};

ControlSurfacesWindow::ControlSurfacesWindow(Program& program)
    : program_(program), clockSilence_(new QTimer(this)), desk_(std::make_unique<ProgramDesk>(program)),
      beats_(std::make_unique<Beats>(program, *clockSilence_)),
      controller_(std::make_unique<SurfaceController>(*desk_, *beats_))
{
    setObjectName("MidiOsc");
    // A clock that stops sending without a Stop (a cable pulled, the player closed) ends its beats.
    clockSilence_->setSingleShot(true);
    clockSilence_->setInterval(kClockSilence);
    connect(clockSilence_, &QTimer::timeout, this, [this] { beats_->stopFollowing(); });
    // Pad lights follow the flash buttons and the active scene where they change.
    program_.console.setFlashListener([this] { sendFeedback(); });
    program_.sceneDesk->model().setActiveSceneListener([this] { sendFeedback(); });
    buildControls();
    // From here on the texts follow the frame's language. The first call fills the labels, the
    // target list and the empty combo items that buildControls made.
    connect(program_.frame, &MainFrame::languageChanged, this, &ControlSurfacesWindow::applyLanguage);
    applyLanguage(program_.frame->language());

    // Problems the controller meets while handling messages are shown in the status line, in the
    // language current when they arise.
    controller_->problemListener = [this](SurfaceProblem problem, const std::string& detail) {
        say(qtText(surfaceProblemText(language_, problem, detail)));
    };
    // The wake-up may come from the receivers' threads. exchange lets only the first wake-up queue
    // a handleWaiting call until handleWaiting clears the flag, so three messages arriving
    // together lead to one call that takes all three.
    const auto wake = [this] {
        if (wakePending_.exchange(true))
            return;
        QMetaObject::invokeMethod(this, &ControlSurfacesWindow::handleWaiting, Qt::QueuedConnection);
    };
    midi_.setWakeUp(wake);
    osc_.setWakeUp(wake);

    std::error_code unreadable;
    // The file is read when it exists, and also when its existence cannot be checked, so an
    // unreadable file ends in the error notice. A read failure keeps the default settings and
    // marks the file damaged, which makes save() keep a copy before it overwrites the file.
    if (std::filesystem::exists(settingsFile(), unreadable) || unreadable) {
        try {
            settings_ = readSurfaceSettings(settingsFile());
        } catch (const FileError& error) {
            program_.damagedStartFiles.insert(settingsFile());
            showNotice(this, qtText(surfaceText(language_, SurfaceText::WindowTitle)),
                qtText(surfaceText(language_, SurfaceText::NotLoaded)) + "\n" + program_.frame->describe(error));
        }
    }
    // Bindings, ports and OSC come from the settings, which are the defaults when the file was
    // missing or failed to load.
    controller_->setBindings(settings_.bindings);
    midi_.chooseInput(settings_.midiInput);
    midi_.chooseOutput(settings_.midiOutput);
    if (!midi_.moduleProblem().empty())
        say(moduleMissingText());
    if (settings_.oscEnabled) {
        const std::string problem = osc_.open(settings_.oscPort, listeningOf(settings_));
        if (!problem.empty())
            say(qtText(surfaceText(language_, SurfaceText::OscCannotListen) + " " + problem));
    }
    showPorts();
    showBindings();

    // Asks the MIDI system nothing while no port is wanted, and stops once there is none.
    reconnect_ = new QTimer(this);
    connect(reconnect_, &QTimer::timeout, this, &ControlSurfacesWindow::reconnectPorts);
    reconnect_->start(kReconnectInterval);
}

// Clears the console's and scene desk's listeners so they no longer call sendFeedback on this
// window, and empties the wake-ups so the receivers stop queueing handleWaiting on it. The scene
// desk is checked first because it may already be gone.
ControlSurfacesWindow::~ControlSurfacesWindow()
{
    // The input threads end before what they call goes.
    if (program_.surfaces == this)
        program_.surfaces = nullptr;
    program_.console.setFlashListener({});
    if (program_.sceneDesk)
        program_.sceneDesk->model().setActiveSceneListener({});
    midi_.setWakeUp({});
    osc_.setWakeUp({});
    osc_.close();
}

std::filesystem::path ControlSurfacesWindow::settingsFile() const
{
    return program_.directories.program / "surfaces.ini";
}

// Builds the widgets without any texts; applyLanguage sets every caption afterwards.
void ControlSurfacesWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    system_ = new QLabel(this);
    system_->setObjectName("MidiSystem");
    layout->addWidget(system_);

    auto* ports = new QGridLayout;
    inputLabel_ = new QLabel(this);
    input_ = new QComboBox(this);
    input_->setObjectName("MidiInput");
    outputLabel_ = new QLabel(this);
    output_ = new QComboBox(this);
    output_->setObjectName("MidiOutput");
    oscOn_ = new QCheckBox(this);
    oscOn_->setObjectName("OscOn");
    oscPortLabel_ = new QLabel(this);
    oscPort_ = new QSpinBox(this);
    oscPort_->setObjectName("OscPort");
    oscPort_->setRange(kOscPortMin, kOscPortMax);
    oscPort_->setProperty("keepsTypedKeys", true);
    oscListen_ = new QComboBox(this);
    oscListen_->setObjectName("OscListen");
    // Two empty items hold the listening choice: 0 means any sender and 1 means this computer
    // only. applyLanguage names them, and showPorts and applySettings set and read the index.
    oscListen_->addItems({QString(), QString()});
    oscAllowedLabel_ = new QLabel(this);
    oscAllowed_ = new QLineEdit(this);
    oscAllowed_->setObjectName("OscAllowed");
    oscAllowed_->setPlaceholderText("192.168.1.20, 192.168.1.21");
    apply_ = new QPushButton(this);
    apply_->setObjectName("ApplySurfaces");
    ports->addWidget(inputLabel_, 0, 0);
    ports->addWidget(input_, 0, 1, 1, 3);
    ports->addWidget(outputLabel_, 1, 0);
    ports->addWidget(output_, 1, 1, 1, 3);
    ports->addWidget(oscOn_, 2, 0);
    ports->addWidget(oscPortLabel_, 2, 1);
    ports->addWidget(oscPort_, 2, 2);
    ports->addWidget(apply_, 2, 3);
    ports->addWidget(oscListen_, 3, 1, 1, 3);
    ports->addWidget(oscAllowedLabel_, 4, 0);
    ports->addWidget(oscAllowed_, 4, 1, 1, 3);
    layout->addLayout(ports);

    bindingsLabel_ = new QLabel(this);
    layout->addWidget(bindingsLabel_);
    bindings_ = new QListWidget(this);
    bindings_->setObjectName("Bindings");
    layout->addWidget(bindings_, 1);

    auto* learnRow = new QHBoxLayout;
    target_ = new QComboBox(this);
    target_->setObjectName("LearnTarget");
    index_ = new QSpinBox(this);
    index_->setObjectName("LearnIndex");
    index_->setProperty("keepsTypedKeys", true);
    sub_ = new QSpinBox(this);
    sub_->setObjectName("LearnSub");
    sub_->setProperty("keepsTypedKeys", true);
    learn_ = new QPushButton(this);
    learn_->setObjectName("LearnButton");
    remove_ = new QPushButton(this);
    remove_->setObjectName("RemoveBinding");
    learnRow->addWidget(target_, 1);
    learnRow->addWidget(index_);
    learnRow->addWidget(sub_);
    learnRow->addWidget(learn_);
    learnRow->addWidget(remove_);
    layout->addLayout(learnRow);

    status_ = new QLabel(this);
    status_->setObjectName("SurfaceStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);

    connect(apply_, &QPushButton::clicked, this, &ControlSurfacesWindow::applySettings);
    connect(remove_, &QPushButton::clicked, this, &ControlSurfacesWindow::removeChosenBinding);
    connect(learn_, &QPushButton::clicked, this, &ControlSurfacesWindow::learnChosenControl);
    // Changing the target sets the index and sub ranges that the chosen target allows.
    connect(target_, &QComboBox::currentIndexChanged, this, &ControlSurfacesWindow::showTargetRange);
}

void ControlSurfacesWindow::applyLanguage(Language language)
{
    language_ = language;
    const auto text = [language](SurfaceText which) { return qtText(surfaceText(language, which)); };
    setWindowTitle(text(SurfaceText::WindowTitle));
    // showSystem asks the MIDI system, which the window does only while it is in sight.
    if (isVisible())
        showSystem();
    inputLabel_->setText(text(SurfaceText::MidiInput));
    outputLabel_->setText(text(SurfaceText::MidiOutput));
    oscOn_->setText(text(SurfaceText::OscOn));
    oscPortLabel_->setText(text(SurfaceText::OscPort));
    oscListen_->setItemText(0, text(SurfaceText::OscFromEverywhere));
    oscListen_->setItemText(1, text(SurfaceText::OscFromThisComputer));
    oscAllowedLabel_->setText(text(SurfaceText::OscAllowedClients));
    apply_->setText(text(SurfaceText::Apply));
    bindingsLabel_->setText(text(SurfaceText::Bindings));
    learn_->setText(text(SurfaceText::Learn));
    remove_->setText(text(SurfaceText::Remove));
    const int chosen = target_->currentIndex();
    // Signals stay blocked while the list is rebuilt, so clearing and refilling do not call
    // showTargetRange with a passing index. The earlier choice is restored, or the first target
    // when there was none (-1), and the ranges are then set once.
    target_->blockSignals(true);
    target_->clear();
    for (std::size_t target = 0; target < kSurfaceTargetCount; ++target)
        target_->addItem(qtText(surfaceTargetName(language, static_cast<SurfaceTarget>(target))));
    target_->setCurrentIndex(std::max(chosen, 0));
    target_->blockSignals(false);
    showTargetRange();
    // Item 0 of each port list is the "no port" entry. Before showPorts has filled the lists they
    // are empty, and there is nothing to rename.
    if (input_->count() > 0) {
        input_->setItemText(0, text(SurfaceText::NoPort));
        output_->setItemText(0, text(SurfaceText::NoPort));
    }
    showBindings();
}

void ControlSurfacesWindow::showTargetRange()
{
    // A spin box whose range holds only one value is disabled, because the target offers no choice
    // there.
    const auto range = controlRange(static_cast<SurfaceTarget>(std::max(target_->currentIndex(), 0)));
    index_->setRange(range.indexMin, range.indexMax);
    index_->setEnabled(range.indexMax > range.indexMin);
    sub_->setRange(range.subMin, range.subMax);
    sub_->setEnabled(range.subMax > range.subMin);
}

void ControlSurfacesWindow::showEvent(QShowEvent* event)
{
    // Each time the window appears, the port lists are refilled, now with the ports the MIDI
    // system offers.
    QWidget::showEvent(event);
    showPorts();
}

QString ControlSurfacesWindow::moduleMissingText() const
{
    return qtText(surfaceText(language_, SurfaceText::MidiModuleMissing) + "\n" + midi_.moduleProblem());
}

// A module that cannot be loaded is said in the first line, and why (the loader's lines) below.
void ControlSurfacesWindow::showSystem()
{
    const std::string name = midi_.systemName();
    if (!name.empty()) {
        system_->setText(qtText(surfaceText(language_, SurfaceText::MidiSystem, name)));
    } else if (!midi_.moduleProblem().empty()) {
        system_->setText(qtText(surfaceText(language_, SurfaceText::MidiModuleMissing)));
        say(moduleMissingText());
    } else {
        system_->setText(qtText(surfaceText(language_, SurfaceText::NoMidiSystem)));
    }
}

// The MIDI system is asked for its ports only while the window is in sight (opening it loads the
// module); out of sight the lists hold just the ports wanted.
void ControlSurfacesWindow::showPorts()
{
    const bool asked = isVisible();
    if (asked)
        showSystem();
    // Refills one port list: item 0 is "no port" with empty data, followed by the offered ports
    // with their names as data. Names that differ but give the same stablePortName count as the
    // same port, so the wanted port is appended as an extra item only when none matches.
    const auto fill = [this](QComboBox* box, const std::vector<std::string>& names, const std::string& wanted) {
        box->clear();
        box->addItem(qtText(surfaceText(language_, SurfaceText::NoPort)), QString());
        bool found = wanted.empty();
        for (const auto& name : names) {
            box->addItem(qtText(name), qtText(name));
            found = found || stablePortName(name) == stablePortName(wanted);
        }
        if (!found)
            box->addItem(qtText(wanted), qtText(wanted)); // wanted, not plugged in now
        // The exact name is chosen when it is present; otherwise the last item with the same
        // stable name is chosen. With nothing wanted, item 0 is chosen.
        const int at = wanted.empty() ? 0 : box->findData(qtText(wanted));
        if (at >= 0) {
            box->setCurrentIndex(at);
        } else {
            for (int item = 1; item < box->count(); ++item)
                if (stablePortName(box->itemData(item).toString().toStdString()) == stablePortName(wanted))
                    box->setCurrentIndex(item);
        }
    };
    // Out of sight, the name lists are empty, so each box holds "no port" and, when one is wanted,
    // the wanted port.
    fill(input_, asked ? midi_.inputNames() : std::vector<std::string>{}, midi_.wantedInput());
    fill(output_, asked ? midi_.outputNames() : std::vector<std::string>{}, midi_.wantedOutput());
    // The OSC controls are reset to the saved settings, so edits that were not applied are dropped
    // whenever this runs, for example when the window is shown again.
    oscOn_->setChecked(settings_.oscEnabled);
    oscPort_->setValue(settings_.oscPort);
    oscListen_->setCurrentIndex(settings_.oscThisComputerOnly ? 1 : 0);
    oscAllowed_->setText(qtText(oscClientListText(settings_.oscAllowedClients)));
}

void ControlSurfacesWindow::showBindings()
{
    if (!bindings_)
        return;
    // Rows follow the controller's binding order, which removeChosenBinding relies on. The chosen
    // row is kept when it still exists after the refill.
    const int row = bindings_->currentRow();
    bindings_->clear();
    for (const auto& binding : controller_->bindings())
        bindings_->addItem(qtText(surfaceBindingName(language_, binding)));
    if (row >= 0 && row < bindings_->count())
        bindings_->setCurrentRow(row);
}

void ControlSurfacesWindow::say(const QString& text)
{
    status_->setText(text);
}

void ControlSurfacesWindow::save()
{
    // The controller holds the live bindings; they are copied in before writing so that the file
    // matches the list.
    settings_.bindings = controller_->bindings();
    try {
        // A file that failed to load is kept beside it before the first save replaces it.
        if (program_.damagedStartFiles.contains(settingsFile())) {
            keepDamagedCopy(settingsFile());
            program_.damagedStartFiles.erase(settingsFile());
        }
        writeSurfaceSettings(settingsFile(), settings_);
    } catch (const FileError& error) {
        // A failed write only shows a notice; the settings in memory stay, and the next save
        // writes them again.
        showNotice(this, qtText(surfaceText(language_, SurfaceText::WindowTitle)),
            qtText(surfaceText(language_, SurfaceText::NotSaved)) + "\n" + program_.frame->describe(error));
    }
}

void ControlSurfacesWindow::applySettings()
{
    const auto clients = readOscClientList(oscAllowed_->text().toStdString());
    // An address list with any entry that is not an address stops the whole apply: nothing is
    // changed, and the focus goes to the list.
    if (!clients.bad.empty()) {
        showNotice(this, windowTitle(), qtText(surfaceText(language_, SurfaceText::OscNotAnAddress, clients.bad)));
        oscAllowed_->setFocus();
        return;
    }
    // Computed before the settings are overwritten, so a change in who may send reopens the OSC
    // port even when the port number stays the same.
    const bool listeningChanged = settings_.oscThisComputerOnly != (oscListen_->currentIndex() == 1) ||
        settings_.oscAllowedClients != clients.addresses;
    settings_.oscThisComputerOnly = oscListen_->currentIndex() == 1;
    settings_.oscAllowedClients = clients.addresses;
    // The field is rewritten from the parsed addresses as oscClientListText renders them.
    oscAllowed_->setText(qtText(oscClientListText(clients.addresses)));
    // Forgetting the refused senders lets each be reported once more under the new rules.
    refusedClients_.clear();
    settings_.midiInput = input_->currentData().toString().toStdString();
    settings_.midiOutput = output_->currentData().toString().toStdString();
    settings_.oscEnabled = oscOn_->isChecked();
    settings_.oscPort = oscPort_->value();
    // A port name that does not come back unchanged from a round trip through Windows-1252 gets a
    // notice, but it is still chosen and saved.
    for (const auto& name : {settings_.midiInput, settings_.midiOutput})
        if (windows1252ToUtf8(utf8ToWindows1252(name)) != name)
            showNotice(this, windowTitle(), qtText(surfaceText(language_, SurfaceText::NameNotStorable, name)));
    midi_.chooseInput(settings_.midiInput);
    midi_.chooseOutput(settings_.midiOutput);
    controller_->resendMidi();
    QString said;
    // A missing MIDI module is reported only when some port is wanted; otherwise each wanted port
    // says whether it opened.
    if (!midi_.moduleProblem().empty() && !(settings_.midiInput.empty() && settings_.midiOutput.empty()))
        said += moduleMissingText() + "\n";
    else
        for (const auto& [name, open] :
            {std::pair{settings_.midiInput, midi_.inputOpen()}, std::pair{settings_.midiOutput, midi_.outputOpen()}}) {
            if (name.empty())
                continue;
            said += qtText(surfaceText(language_, open ? SurfaceText::PortOpen : SurfaceText::PortMissing, name)) + "\n";
        }
    if (!settings_.oscEnabled) {
        osc_.close();
    } else if (!osc_.isOpen() || osc_.port() != settings_.oscPort || listeningChanged) {
        const std::string problem = osc_.open(settings_.oscPort, listeningOf(settings_));
        said += problem.empty() ? qtText(surfaceText(language_, SurfaceText::OscListening, std::to_string(settings_.oscPort)))
                                : qtText(surfaceText(language_, SurfaceText::OscCannotListen) + " " + problem);
    }
    // trimmed drops the last newline; when nothing was said, the status line is emptied.
    say(said.trimmed());
    save();
    sendFeedback();
}

void ControlSurfacesWindow::reconnectPorts()
{
    // Runs every kReconnectInterval milliseconds, and also from handleWaiting when the JACK server
    // is gone.
    if (midi_.systemLookedFor() && midi_.systemName().empty()) {
        reconnect_->stop(); // no MIDI system here, or no module to reach one
        return;
    }
    const bool inputWasOpen = midi_.inputOpen();
    const bool outputWasOpen = midi_.outputOpen();
    // When reconnect returns false, nothing is announced and no feedback is sent.
    if (!midi_.reconnect())
        return;
    for (const auto& [name, was, now] : {std::tuple{midi_.wantedInput(), inputWasOpen, midi_.inputOpen()},
             std::tuple{midi_.wantedOutput(), outputWasOpen, midi_.outputOpen()}}) {
        // Each port whose open state changed during the call is announced as opened or gone, under
        // the name that is wanted for it.
        if (was != now)
            say(qtText(surfaceText(language_, now ? SurfaceText::PortOpen : SurfaceText::PortGone, name)));
    }
    // An output that has just come back gets the controller's MIDI sent again, followed by the
    // current feedback.
    if (midi_.outputOpen() && !outputWasOpen)
        controller_->resendMidi();
    sendFeedback();
}

void ControlSurfacesWindow::learn(const SurfaceControl& control)
{
    // The controller binds this control to a following surface message; handleWaiting reports and
    // saves once that has happened.
    controller_->learn(control);
    say(qtText(surfaceText(language_, SurfaceText::Learning, surfaceControlName(language_, control))));
}

void ControlSurfacesWindow::learnChosenControl()
{
    // Index and sub come from the spin boxes, whose ranges showTargetRange set. A combination that
    // validControl rejects starts no learning.
    SurfaceControl control{static_cast<SurfaceTarget>(std::max(target_->currentIndex(), 0)), index_->value(), sub_->value()};
    if (validControl(control))
        learn(control);
}

void ControlSurfacesWindow::removeChosenBinding()
{
    const int row = bindings_->currentRow();
    if (row < 0)
        return;
    // The list row is the binding's position in the controller, because showBindings lists the
    // bindings in that order.
    controller_->removeBinding(static_cast<std::size_t>(row));
    showBindings();
    save();
}

void ControlSurfacesWindow::handleWaiting()
{
    // The flag is cleared first, so a wake-up that arrives while the batch is handled queues
    // another call instead of being lost.
    wakePending_ = false;
    if (midi_.serverGone())
        reconnectPorts(); // the JACK server went away: its ports are let go at once
    midiBatch_.clear();
    oscBatch_.clear();
    midi_.takeMessages(midiBatch_);
    osc_.takeMessages(oscBatch_);
    // The lock follows the password window on every batch, and while it is locked the MIDI clock's
    // beats end.
    controller_->setLocked(program_.passwordWindow && program_.passwordWindow->locked());
    if (controller_->locked())
        beats_->stopFollowing();
    // handling_ keeps the flash and scene listeners from sending feedback for each message; the
    // one sendFeedback after the batch covers them all.
    handling_ = true;
    bool learned = false;
    bool locked = false;
    for (const auto& message : midiBatch_) {
        const auto outcome = controller_->handleMidi(message);
        learned = learned || outcome == SurfaceOutcome::Learned;
        locked = locked || outcome == SurfaceOutcome::Locked;
    }
    const auto now = program_.clock.now();
    for (const auto& received : oscBatch_) {
        if (received.refused) {
            // Each refused OSC sender is reported once, until applySettings clears the set, and
            // its messages are dropped.
            if (refusedClients_.insert(received.client).second)
                say(qtText(surfaceText(language_, SurfaceText::OscClientRefused, received.client)));
            continue;
        }
        // A single locked outcome in either queue is enough to report the lock once for the whole
        // batch.
        locked = controller_->handleOsc(received.decoded, received.client, now) == SurfaceOutcome::Locked || locked;
    }
    handling_ = false;
    // A learned binding is reported ahead of the lock. The newest binding, taken as the last in
    // the list, is selected and named, and the file is saved.
    if (learned) {
        showBindings();
        bindings_->setCurrentRow(bindings_->count() - 1);
        say(qtText(surfaceText(language_, SurfaceText::Learned, surfaceBindingName(language_, controller_->bindings().back()))));
        save();
    } else if (locked) {
        say(qtText(surfaceText(language_, SurfaceText::Locked)));
    }
    sendFeedback();
}

void ControlSurfacesWindow::sendFeedback()
{
    // Skipped while a batch is handled. collectFeedback fills the outgoing MIDI and OSC lists
    // using the program clock's time, and each list is sent only when it is not empty.
    if (handling_)
        return;
    midiOut_.clear();
    oscOut_.clear();
    controller_->collectFeedback(program_.clock.now(), midiOut_, oscOut_);
    if (!midiOut_.empty())
        midi_.send(midiOut_);
    if (!oscOut_.empty())
        osc_.send(oscOut_);
}

} // namespace corvela
