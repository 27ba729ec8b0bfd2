// The module with the MIDI system's ports: RtMidi over the ALSA sequencer where there is one,
// otherwise JACK. Under JACK a client of our own watches the server: once it is gone nothing is
// sent (RtMidi would wait for ever on a full buffer), its ports are let go, and new ones are made
// when a server is back. Loaded by the desk's MidiPorts the first time MIDI is needed.

#include "surfaces/midi_system.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace corvela {
namespace {

constexpr const char* kClientName = "Corvela";

class RtMidiSystem final : public MidiSystem {
public:
    RtMidiSystem(Received received, ServerGone serverGone)
        : received_(std::move(received)), serverGoneListener_(std::move(serverGone))
    {
        for (const auto api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
            if (makePorts(api)) {
                name_ = api == RtMidi::LINUX_ALSA ? "ALSA" : "JACK";
                if (api == RtMidi::UNIX_JACK)
                    watchServer();
                return;
            }
        }
    }

    ~RtMidiSystem() override
    {
        if (in_) {
            in_->cancelCallback();
            in_->closePort();
        }
        if (out_)
            out_->closePort();
        // A client the server shut down must not be closed again (libjack would free it twice).
        if (watch_ && !serverGone_)
            jack_client_close(watch_);
    }

    std::string name() const override { return name_; }

    std::vector<std::string> portNames(MidiDirection direction) override
    {
        std::vector<std::string> names;
        RtMidi* midi = port(direction);
        if (!midi || serverGone_)
            return names;
        const unsigned count = midi->getPortCount();
        for (unsigned number = 0; number < count; ++number)
            names.push_back(midi->getPortName(number));
        return names;
    }

    bool open(MidiDirection direction, unsigned number) override
    {
        RtMidi* midi = port(direction);
        if (!midi || serverGone_)
            return false;
        midi->openPort(number, direction == MidiDirection::Input ? "in" : "out");
        return midi->isPortOpen();
    }

    void close(MidiDirection direction) override
    {
        if (RtMidi* midi = port(direction); midi && !serverGone_)
            midi->closePort();
    }

    void send(const std::vector<unsigned char>& bytes) override
    {
        if (out_ && out_->isPortOpen() && !serverGone_)
            out_->sendMessage(&bytes);
    }

    bool serverGone() const override { return serverGone_; }

    Renewal renew() override
    {
        Renewal renewal;
        if (name_ != "JACK")
            return renewal;
        if (serverGone_ && watch_) {
            // The server went away: its ports are let go and nothing more is sent to them.
            watch_ = nullptr; // shut down by the server; never closed
            if (in_)
                in_->cancelCallback();
            ++retiring_;
            retired_.emplace_back([this, in = std::move(in_), out = std::move(out_)]() mutable {
                in.reset();
                out.reset();
                --retiring_;
            });
            renewal.letGo = true;
        }
        if (!watch_) {
            renewal.ready = false;
            if (retiring_ > 0)
                return renewal;
            serverGone_ = false; // its ports are let go
            if (!watchServer() || !makePorts(RtMidi::UNIX_JACK))
                return renewal; // no server yet
            renewal.ready = true;
        }
        return renewal;
    }

    std::string lastProblem() const override
    {
        std::lock_guard lock(problemMutex_);
        return problem_;
    }

private:
    RtMidi* port(MidiDirection direction) const
    {
        return direction == MidiDirection::Input ? static_cast<RtMidi*>(in_.get()) : out_.get();
    }

    bool makePorts(RtMidi::Api api)
    {
        try {
            auto in = std::make_unique<RtMidiIn>(api, kClientName);
            auto out = std::make_unique<RtMidiOut>(api, kClientName);
            in->setErrorCallback(&rememberProblem, this);
            out->setErrorCallback(&rememberProblem, this);
            in->ignoreTypes(true, false, true); // SysEx and active sensing never reach us; clock does
            in->setCallback(&inputCallback, this);
            in_ = std::move(in);
            out_ = std::move(out);
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }

    bool watchServer()
    {
        jack_status_t status{};
        auto* client = jack_client_open("Corvela watch", JackNoStartServer, &status);
        if (!client)
            return false;
        jack_on_info_shutdown(
            client, [](jack_status_t, const char*, void* system) { static_cast<RtMidiSystem*>(system)->serverShutDown(); },
            this);
        watch_ = client;
        return true;
    }

    void serverShutDown()
    {
        serverGone_ = true;
        serverGoneListener_();
    }

    static void rememberProblem(RtMidiError::Type type, const std::string& text, void* system)
    {
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
            return;
        auto* self = static_cast<RtMidiSystem*>(system);
        std::lock_guard lock(self->problemMutex_);
        self->problem_ = text;
    }

    static void inputCallback(double, std::vector<unsigned char>* message, void* system)
    {
        if (message && !message->empty())
            static_cast<RtMidiSystem*>(system)->received_(message->data(), message->size());
    }

    Received received_;
    ServerGone serverGoneListener_;
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
    std::string name_;
    jack_client_t* watch_ = nullptr; // the JACK client watching the server
    std::atomic<bool> serverGone_{false};
    // Ports of a server that went away are closed here (closing one waits up to a second), and
    // no new JACK client is opened before they are gone: libjack frees a dead server's clients
    // when the next one opens, and closing them after that would crash.
    std::atomic<int> retiring_{0}; // before retired_: the threads count down as they end
    std::vector<std::jthread> retired_;
    mutable std::mutex problemMutex_;
    std::string problem_;
};

} // namespace
} // namespace corvela

extern "C" __attribute__((visibility("default"))) corvela::MidiSystem* corvelaMakeMidiSystem(
    corvela::MidiSystem::Received received, corvela::MidiSystem::ServerGone serverGone)
{
    return new corvela::RtMidiSystem(std::move(received), std::move(serverGone));
}
