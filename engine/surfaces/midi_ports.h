#pragma once
// MIDI ports through RtMidi: the ALSA sequencer where there is one, otherwise JACK. The input's
// messages are parsed on RtMidi's thread and wait in a queue for the desk's thread; the chosen
// ports are looked for again by name, so a device plugged in again is used again. The system
// itself (RtMidi, and under JACK a client watching the server) is the module corvela-midi,
// loaded the first time it is needed: a port list, a port chosen, a reconnect while a port is
// wanted. A desk that wants no port never loads it.

#include "surfaces/midi_messages.h"
#include "surfaces/midi_system.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvela {

class MidiPorts {
public:
    MidiPorts();
    ~MidiPorts();
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    // "ALSA", "JACK", or empty when neither could be reached (or the module could not be loaded).
    std::string systemName() const;
    // Whether the system was looked for (the module loaded, or found missing); asks nothing.
    bool systemLookedFor() const { return looked_; }
    std::vector<std::string> inputNames();
    std::vector<std::string> outputNames();

    // The ports wanted; empty for none. A port not there now is opened once it appears.
    void chooseInput(const std::string& name);
    void chooseOutput(const std::string& name);
    const std::string& wantedInput() const { return wantedInput_; }
    const std::string& wantedOutput() const { return wantedOutput_; }
    bool inputOpen() const { return !openInput_.empty(); }
    bool outputOpen() const { return !openOutput_.empty(); }

    // Opens a wanted port that appeared and closes one that vanished; true when anything changed.
    bool reconnect();
    // Under JACK: the server went away and its ports are not let go yet (reconnect does that).
    bool serverGone() const { return system_ && system_->serverGone(); }

    // Messages received since the last call, in order.
    void takeMessages(std::vector<MidiMessage>& out);
    void send(const std::vector<MidiMessage>& messages);

    // Called on the input's thread when messages start waiting (not again until they are taken).
    void setWakeUp(std::function<void()> wakeUp);
    // Whatever RtMidi complained about last, or why the module could not be loaded; empty when
    // nothing.
    std::string lastProblem() const;
    // Why the MIDI module could not be loaded (what the loader said); empty when it was loaded or
    // was not needed yet.
    const std::string& moduleProblem() const { return moduleProblem_; }

    // Feeds bytes as the input's thread does; tests and benchmarks use it.
    void receive(const unsigned char* bytes, std::size_t size);

private:
    // The system, the module loaded for it the first time; nullptr when it cannot be loaded.
    MidiSystem* system() const;
    bool openPort(MidiDirection direction);
    void serverShutDown();

    std::string wantedInput_, wantedOutput_;
    std::string openInput_, openOutput_; // the port names now open
    mutable std::mutex mutex_;           // guards everything below
    MidiStreamParser parser_;
    std::vector<MidiMessage> waiting_;
    std::function<void()> wakeUp_;
    // Loaded on first use, even by a question such as systemName(); last, so it goes first (its
    // threads call receive() and the wake-up).
    mutable bool looked_ = false;
    mutable std::string moduleProblem_;
    mutable std::unique_ptr<MidiSystem> system_;
};

// A port name without the numbers the ALSA sequencer gives it ("Pads:Pads MIDI 1 24:0" is
// "Pads:Pads MIDI 1"), which change when the device is plugged in again.
std::string stablePortName(const std::string& name);

} // namespace corvela
