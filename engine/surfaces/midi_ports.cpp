#include "surfaces/midi_ports.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <optional>
#include <regex>

namespace corvela {

namespace {

constexpr const char* kClientName = "Corvela";

void rememberProblem(RtMidiError::Type type, const std::string& text, void* ports)
{
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
        return;
    static_cast<std::string*>(ports)->assign(text);
}

std::vector<std::string> portNames(RtMidi& midi)
{
    std::vector<std::string> names;
    const unsigned count = midi.getPortCount();
    for (unsigned port = 0; port < count; ++port)
        names.push_back(midi.getPortName(port));
    return names;
}

// The port of that name now, by its stable name when the exact one is gone.
std::optional<unsigned> findPort(RtMidi& midi, const std::string& wanted)
{
    const auto names = portNames(midi);
    for (unsigned port = 0; port < names.size(); ++port)
        if (names[port] == wanted)
            return port;
    for (unsigned port = 0; port < names.size(); ++port)
        if (stablePortName(names[port]) == stablePortName(wanted))
            return port;
    return std::nullopt;
}

void inputCallback(double, std::vector<unsigned char>* message, void* ports)
{
    if (message && !message->empty())
        static_cast<MidiPorts*>(ports)->receive(message->data(), message->size());
}

} // namespace

std::string stablePortName(const std::string& name)
{
    static const std::regex numbers(R"( \d+:\d+$)");
    return std::regex_replace(name, numbers, "");
}

MidiPorts::MidiPorts()
{
    for (const auto api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (makePorts(api)) {
            system_ = api == RtMidi::LINUX_ALSA ? "ALSA" : "JACK";
            if (api == RtMidi::UNIX_JACK)
                watchServer();
            return;
        }
    }
}

bool MidiPorts::makePorts(int api)
{
    try {
        auto in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(api), kClientName);
        auto out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(api), kClientName);
        in->setErrorCallback(&rememberProblem, &problem_);
        out->setErrorCallback(&rememberProblem, &problem_);
        in->ignoreTypes(true, false, true); // SysEx and active sensing never reach us; clock does
        in->setCallback(&inputCallback, this);
        in_ = std::move(in);
        out_ = std::move(out);
        return true;
    } catch (const RtMidiError&) {
        return false;
    }
}

bool MidiPorts::watchServer()
{
    jack_status_t status{};
    auto* client = jack_client_open("Corvela watch", JackNoStartServer, &status);
    if (!client)
        return false;
    jack_on_info_shutdown(
        client, [](jack_status_t, const char*, void* ports) { static_cast<MidiPorts*>(ports)->serverShutDown(); }, this);
    watch_ = client;
    return true;
}

void MidiPorts::serverShutDown()
{
    serverGone_ = true;
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(mutex_);
        wakeUp = wakeUp_;
    }
    if (wakeUp)
        wakeUp();
}

MidiPorts::~MidiPorts()
{
    if (in_) {
        in_->cancelCallback();
        in_->closePort();
    }
    if (out_)
        out_->closePort();
    // A client the server shut down must not be closed again (libjack would free it twice).
    if (watch_ && !serverGone_)
        jack_client_close(static_cast<jack_client_t*>(watch_));
}

std::string MidiPorts::systemName() const
{
    return system_;
}

std::vector<std::string> MidiPorts::inputNames()
{
    return in_ && !serverGone_ ? portNames(*in_) : std::vector<std::string>{};
}

std::vector<std::string> MidiPorts::outputNames()
{
    return out_ && !serverGone_ ? portNames(*out_) : std::vector<std::string>{};
}

void MidiPorts::chooseInput(const std::string& name)
{
    wantedInput_ = name;
    if (in_ && !openInput_.empty() && !serverGone_) {
        in_->closePort();
        openInput_.clear();
    }
    openInput();
}

void MidiPorts::chooseOutput(const std::string& name)
{
    wantedOutput_ = name;
    if (out_ && !openOutput_.empty() && !serverGone_) {
        out_->closePort();
        openOutput_.clear();
    }
    openOutput();
}

bool MidiPorts::openInput()
{
    if (!in_ || wantedInput_.empty() || serverGone_)
        return false;
    const auto port = findPort(*in_, wantedInput_);
    if (!port)
        return false;
    const std::string name = in_->getPortName(*port);
    {
        std::lock_guard lock(mutex_);
        parser_.reset();
    }
    in_->openPort(*port, "in");
    if (!in_->isPortOpen())
        return false;
    openInput_ = name;
    return true;
}

bool MidiPorts::openOutput()
{
    if (!out_ || wantedOutput_.empty() || serverGone_)
        return false;
    const auto port = findPort(*out_, wantedOutput_);
    if (!port)
        return false;
    const std::string name = out_->getPortName(*port);
    out_->openPort(*port, "out");
    if (!out_->isPortOpen())
        return false;
    openOutput_ = name;
    return true;
}

bool MidiPorts::reconnect()
{
    bool changed = false;
    if (system_ == "JACK") {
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
            changed = !openInput_.empty() || !openOutput_.empty();
            openInput_.clear();
            openOutput_.clear();
        }
        if (!watch_) {
            if (retiring_ > 0)
                return changed;
            serverGone_ = false; // its ports are let go
            if (!watchServer() || !makePorts(RtMidi::UNIX_JACK))
                return changed; // no server yet
        }
    }
    if (in_) {
        if (!openInput_.empty() && !findPort(*in_, openInput_)) {
            in_->closePort();
            openInput_.clear();
            changed = true;
        }
        if (openInput_.empty() && openInput())
            changed = true;
    }
    if (out_) {
        if (!openOutput_.empty() && !findPort(*out_, openOutput_)) {
            out_->closePort();
            openOutput_.clear();
            changed = true;
        }
        if (openOutput_.empty() && openOutput())
            changed = true;
    }
    return changed;
}

void MidiPorts::receive(const unsigned char* bytes, std::size_t size)
{
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(mutex_);
        const bool wasEmpty = waiting_.empty();
        parser_.feed({bytes, size}, steadyClock().now(), waiting_);
        if (wasEmpty && !waiting_.empty())
            wakeUp = wakeUp_;
    }
    if (wakeUp)
        wakeUp();
}

void MidiPorts::takeMessages(std::vector<MidiMessage>& out)
{
    std::lock_guard lock(mutex_);
    out.insert(out.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
}

void MidiPorts::send(const std::vector<MidiMessage>& messages)
{
    if (!out_ || openOutput_.empty() || serverGone_)
        return;
    for (const auto& message : messages) {
        const auto bytes = midiBytes(message);
        out_->sendMessage(&bytes);
    }
}

void MidiPorts::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

std::string MidiPorts::lastProblem() const
{
    return problem_;
}

} // namespace corvela
