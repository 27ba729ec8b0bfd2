#pragma once
// The MIDI system's ports (RtMidi over the ALSA sequencer or JACK, and a JACK client watching the
// server) live in a module of their own that the desk loads the first time MIDI is needed:
// librtmidi, libjack and libasound cost start-up time and memory that most shows never use. This
// is the whole of what the desk (MidiPorts) and the module share; which port a wanted name means,
// the parsing of the bytes and the queue of messages stay in the desk.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace corvela {

enum class MidiDirection { Input, Output };

class MidiSystem {
public:
    // On RtMidi's input thread: the bytes of one message received.
    using Received = std::function<void(const unsigned char* bytes, std::size_t size)>;
    // On libjack's thread: the JACK server went away.
    using ServerGone = std::function<void()>;

    // What renew() did: whether the ports of a server that went away were let go (those open are
    // closed), and whether there are ports to look for and open now.
    struct Renewal {
        bool letGo = false;
        bool ready = true;
    };

    virtual ~MidiSystem() = default;

    // "ALSA", "JACK", or empty when neither could be reached.
    virtual std::string name() const = 0;
    // The ports there are now; none while the JACK server is gone.
    virtual std::vector<std::string> portNames(MidiDirection direction) = 0;
    // Opens the port at that place of portNames(); false when it could not. One port a direction.
    virtual bool open(MidiDirection direction, unsigned port) = 0;
    // Closes that direction's port; nothing while the JACK server is gone.
    virtual void close(MidiDirection direction) = 0;
    // To the open output; nothing while none is open or the JACK server is gone.
    virtual void send(const std::vector<unsigned char>& bytes) = 0;
    // Under JACK: the server went away and its ports are not let go yet (renew does that).
    virtual bool serverGone() const = 0;
    // Under JACK, once the server went away: lets its ports go (closing them waits, so it happens
    // on a thread) and, once they are gone and a server is back, makes new ones.
    virtual Renewal renew() = 0;
    // Whatever RtMidi complained about last; empty when nothing.
    virtual std::string lastProblem() const = 0;
};

// The module's one entry point: the system there is (the ALSA sequencer, else JACK), which the
// caller owns; the callbacks must outlive it.
using MakeMidiSystem = MidiSystem* (*)(MidiSystem::Received received, MidiSystem::ServerGone serverGone);
inline constexpr char kMakeMidiSystemSymbol[] = "corvelaMakeMidiSystem";
inline constexpr char kMidiModuleName[] = "corvela-midi";

} // namespace corvela
