#include "surfaces/midi_ports.h"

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
        try {
            auto in = std::make_unique<RtMidiIn>(api, kClientName);
            auto out = std::make_unique<RtMidiOut>(api, kClientName);
            in->setErrorCallback(&rememberProblem, &problem_);
            out->setErrorCallback(&rememberProblem, &problem_);
            in->ignoreTypes(true, false, true); // SysEx and active sensing never reach us; clock does
            in->setCallback(&inputCallback, this);
            in_ = std::move(in);
            out_ = std::move(out);
            system_ = api == RtMidi::LINUX_ALSA ? "ALSA" : "JACK";
            return;
        } catch (const RtMidiError&) {
            continue;
        }
    }
}

MidiPorts::~MidiPorts()
{
    if (in_) {
        in_->cancelCallback();
        in_->closePort();
    }
    if (out_)
        out_->closePort();
}

std::string MidiPorts::systemName() const
{
    return system_;
}

std::vector<std::string> MidiPorts::inputNames()
{
    return in_ ? portNames(*in_) : std::vector<std::string>{};
}

std::vector<std::string> MidiPorts::outputNames()
{
    return out_ ? portNames(*out_) : std::vector<std::string>{};
}

void MidiPorts::chooseInput(const std::string& name)
{
    wantedInput_ = name;
    if (in_ && !openInput_.empty()) {
        in_->closePort();
        openInput_.clear();
    }
    openInput();
}

void MidiPorts::chooseOutput(const std::string& name)
{
    wantedOutput_ = name;
    if (out_ && !openOutput_.empty()) {
        out_->closePort();
        openOutput_.clear();
    }
    openOutput();
}

bool MidiPorts::openInput()
{
    if (!in_ || wantedInput_.empty())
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
    if (!out_ || wantedOutput_.empty())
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
    if (!out_ || openOutput_.empty())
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
