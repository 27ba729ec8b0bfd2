#pragma once
// MIDI ports through RtMidi: the ALSA sequencer where there is one, otherwise JACK. The input's
// messages are parsed on RtMidi's thread and wait in a queue for the desk's thread; the chosen
// ports are looked for again by name, so a device plugged in again is used again. Under JACK a
// client of our own watches the server: once it is gone nothing is sent (RtMidi would wait for
// ever on a full buffer), its ports are let go, and new ones are made when a server is back.

#include "surfaces/midi_messages.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace corvela {

class MidiPorts {
public:
    MidiPorts();
    ~MidiPorts();
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    // "ALSA", "JACK", or empty when neither could be reached.
    std::string systemName() const;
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
    bool serverGone() const { return serverGone_; }

    // Messages received since the last call, in order.
    void takeMessages(std::vector<MidiMessage>& out);
    void send(const std::vector<MidiMessage>& messages);

    // Called on the input's thread when messages start waiting (not again until they are taken).
    void setWakeUp(std::function<void()> wakeUp);
    // Whatever RtMidi complained about last; empty when nothing.
    std::string lastProblem() const;

    // Feeds bytes as the input's thread does; tests and benchmarks use it.
    void receive(const unsigned char* bytes, std::size_t size);

private:
    bool openInput();
    bool openOutput();
    bool makePorts(int api);
    bool watchServer();
    void serverShutDown();

    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
    std::string system_;
    void* watch_ = nullptr; // the JACK client watching the server
    std::atomic<bool> serverGone_{false};
    // Ports of a server that went away are closed here (closing one waits up to a second), and
    // no new JACK client is opened before they are gone: libjack frees a dead server's clients
    // when the next one opens, and closing them after that would crash.
    std::vector<std::jthread> retired_;
    std::atomic<int> retiring_{0};
    std::string wantedInput_, wantedOutput_;
    std::string openInput_, openOutput_; // the port names now open
    mutable std::mutex mutex_;           // guards everything below
    MidiStreamParser parser_;
    std::vector<MidiMessage> waiting_;
    std::function<void()> wakeUp_;
    std::string problem_;
};

// A port name without the numbers the ALSA sequencer gives it ("Pads:Pads MIDI 1 24:0" is
// "Pads:Pads MIDI 1"), which change when the device is plugged in again.
std::string stablePortName(const std::string& name);

} // namespace corvela
