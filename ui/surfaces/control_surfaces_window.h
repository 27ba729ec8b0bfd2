#pragma once
// The MIDI and OSC window (Options menu): MIDI ports, the OSC port, the bindings with learn and
// remove. It owns the surfaces: the MIDI ports and the liblo server hand their messages over from
// their own threads; the desk's thread takes them in batches, so a controller sending a
// thousand messages a second costs one wake-up per batch. Feedback goes out after each batch
// and with each output tick the console shows.

#include "app/language.h"
#include "surfaces/midi_ports.h"
#include "surfaces/osc_endpoint.h"
#include "surfaces/surface_controller.h"

#include <QWidget>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace corvela {

struct Program;

class ControlSurfacesWindow : public QWidget {
    Q_OBJECT
public:
    explicit ControlSurfacesWindow(Program& program);
    ~ControlSurfacesWindow() override;

    SurfaceController& controller() { return *controller_; }
    MidiPorts& midi() { return midi_; }
    OscEndpoint& osc() { return osc_; }

    // The next controller moved or pad pressed is bound to the control.
    void learn(const SurfaceControl& control);
    // Sends what changed on the desk to the bound controllers and the OSC clients.
    void sendFeedback();
    // Takes every message waiting and handles it; the wake-up from the input threads calls it.
    void handleWaiting();
    // The Apply button: ports and OSC as the window shows them, saved to surfaces.ini.
    void applySettings();
    void removeChosenBinding();
    void learnChosenControl();
    void applyLanguage(Language language);

    QLabel* status() const { return status_; }
    QListWidget* bindingList() const { return bindings_; }
    QSize sizeHint() const override { return {560, 520}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void showPorts();
    void showSystem();
    QString moduleMissingText() const;
    void showBindings();
    void showTargetRange();
    void say(const QString& text);
    void save();
    void reconnectPorts();
    std::filesystem::path settingsFile() const;

    Program& program_;
    Language language_ = Language::German;
    QTimer* clockSilence_ = nullptr;
    class ProgramDesk;
    class Beats;
    std::unique_ptr<ProgramDesk> desk_;
    std::unique_ptr<Beats> beats_;
    std::unique_ptr<SurfaceController> controller_;
    MidiPorts midi_;
    OscEndpoint osc_;
    SurfaceSettings settings_;
    std::atomic<bool> wakePending_{false};
    bool handling_ = false; // feedback waits until the batch is handled
    std::vector<MidiMessage> midiBatch_;
    std::vector<OscReceived> oscBatch_;
    std::vector<MidiMessage> midiOut_;
    std::vector<OscReply> oscOut_;

    QLabel* system_ = nullptr;
    QLabel* inputLabel_ = nullptr;
    QLabel* outputLabel_ = nullptr;
    QComboBox* input_ = nullptr;
    QComboBox* output_ = nullptr;
    QCheckBox* oscOn_ = nullptr;
    QLabel* oscPortLabel_ = nullptr;
    QSpinBox* oscPort_ = nullptr;
    QComboBox* oscListen_ = nullptr;
    QLabel* oscAllowedLabel_ = nullptr;
    QLineEdit* oscAllowed_ = nullptr;
    std::set<std::string> refusedClients_; // told once each
    QPushButton* apply_ = nullptr;
    QLabel* bindingsLabel_ = nullptr;
    QListWidget* bindings_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* target_ = nullptr;
    QSpinBox* index_ = nullptr;
    QSpinBox* sub_ = nullptr;
    QPushButton* learn_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* reconnect_ = nullptr;
};

} // namespace corvela
