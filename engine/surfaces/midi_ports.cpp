/*
 * Keeps the desk's wanted and open MIDI ports and moves received bytes from the system's input
 * thread to the desk. The MidiSystem is made through the module's entry point the first time any
 * member calls system(). Its callbacks feed receive() and serverShutDown(). receive() parses into
 * waiting_ under mutex_ and calls the wake-up, and the desk drains the queue with takeMessages().
 * chooseInput and chooseOutput record a name and try to open it; reconnect() later reopens or
 * closes ports as the system's port list changes.
 */
#include "surfaces/midi_ports.h"

#include "app/modules.h"

#include <optional>
#include <regex>

namespace corvela {

namespace {

// The port of that name now, by its stable name when the exact one is gone.
std::optional<unsigned> findPort(const std::vector<std::string>& names, const std::string& wanted)
{
    // An exact name wins. Otherwise the first port matches whose name is equal once the trailing
    // client:port numbers are stripped, so "Pads:Pads MIDI 1 24:0" finds a device now listed as
    // "Pads:Pads MIDI 1 28:0".
    for (unsigned port = 0; port < names.size(); ++port)
        if (names[port] == wanted)
            return port;
    for (unsigned port = 0; port < names.size(); ++port)
        if (stablePortName(names[port]) == stablePortName(wanted))
            return port;
    return std::nullopt;
}

} // namespace

std::string stablePortName(const std::string& name)
{
    // Removes only a space, digits, a colon and digits at the very end; a name without them comes
    // back unchanged.
    static const std::regex numbers(R"( \d+:\d+$)");
    return std::regex_replace(name, numbers, "");
}

MidiPorts::MidiPorts() = default;

MidiPorts::~MidiPorts()
{
    system_.reset(); // its threads call into the rest
}

MidiSystem* MidiPorts::system() const
{
    // looked_ is set before the attempt, so a module that failed to load is not tried again.
    // moduleProblem_ keeps the loader's message, or the module's name when the loader gave none.
    if (!looked_) {
        looked_ = true;
        std::string failure;
        const auto make = reinterpret_cast<MakeMidiSystem>(moduleEntry(kMidiModuleName, kMakeMidiSystemSymbol, failure));
        if (!make) {
            moduleProblem_ = failure.empty() ? kMidiModuleName : failure;
            return nullptr;
        }
        // The callbacks need a mutable MidiPorts, while system() is const so that questions such
        // as systemName() can load the system.
        auto* self = const_cast<MidiPorts*>(this);
        system_.reset(make([self](const unsigned char* bytes, std::size_t size) { self->receive(bytes, size); },
            [self] { self->serverShutDown(); }));
    }
    return system_.get();
}

void MidiPorts::serverShutDown()
{
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(mutex_);
        // The wake-up is copied under the lock and called outside it, so it may call
        // takeMessages() or setWakeUp() without deadlocking on mutex_.
        wakeUp = wakeUp_;
    }
    if (wakeUp)
        wakeUp();
}

std::string MidiPorts::systemName() const
{
    return system() ? system_->name() : std::string();
}

std::vector<std::string> MidiPorts::inputNames()
{
    return system() ? system_->portNames(MidiDirection::Input) : std::vector<std::string>{};
}

std::vector<std::string> MidiPorts::outputNames()
{
    return system() ? system_->portNames(MidiDirection::Output) : std::vector<std::string>{};
}

void MidiPorts::chooseInput(const std::string& name)
{
    wantedInput_ = name;
    // While the JACK server is gone, the old port is left for reconnect() to let go. An empty name
    // closes the open port and opens nothing, since openPort returns false for it.
    if (!openInput_.empty() && !serverGone()) {
        system_->close(MidiDirection::Input);
        openInput_.clear();
    }
    openPort(MidiDirection::Input);
}

void MidiPorts::chooseOutput(const std::string& name)
{
    wantedOutput_ = name;
    if (!openOutput_.empty() && !serverGone()) {
        system_->close(MidiDirection::Output);
        openOutput_.clear();
    }
    openPort(MidiDirection::Output);
}

bool MidiPorts::openPort(MidiDirection direction)
{
    const bool input = direction == MidiDirection::Input;
    const std::string& wanted = input ? wantedInput_ : wantedOutput_;
    if (wanted.empty() || !system() || system_->serverGone())
        return false;
    const auto names = system_->portNames(direction);
    const auto port = findPort(names, wanted);
    if (!port)
        return false;
    if (input) {
        std::lock_guard lock(mutex_);
        // Without this, bytes half-read from the previous port would be completed by the new
        // port's data bytes.
        parser_.reset();
    }
    if (!system_->open(direction, *port))
        return false;
    (input ? openInput_ : openOutput_) = names[*port];
    return true;
}

bool MidiPorts::reconnect()
{
    // Only a port wanted, or a system already there (its JACK server may have gone), needs it.
    if (!system_ && (looked_ || (wantedInput_.empty() && wantedOutput_.empty())))
        return false;
    // Only here does reconnect load the module, if it has not been loaded yet.
    if (!system())
        return false;
    bool changed = false;
    const auto renewal = system_->renew();
    // The server's ports are gone. The open names are forgotten so that the loop below opens the
    // ports anew, and changed reports whether anything was open.
    if (renewal.letGo) {
        changed = !openInput_.empty() || !openOutput_.empty();
        openInput_.clear();
        openOutput_.clear();
    }
    if (!renewal.ready)
        return changed;
    for (const auto direction : {MidiDirection::Input, MidiDirection::Output}) {
        std::string& open = direction == MidiDirection::Input ? openInput_ : openOutput_;
        // A port no longer listed, neither exactly nor by its stable name, is closed. Then a
        // direction with nothing open tries its wanted port again.
        if (!open.empty() && !findPort(system_->portNames(direction), open)) {
            system_->close(direction);
            open.clear();
            changed = true;
        }
        if (open.empty() && openPort(direction))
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
        // All bytes of one chunk share the time of this call.
        parser_.feed({bytes, size}, steadyClock().now(), waiting_);
        // Only the change from empty to waiting wakes the desk; further messages wait for the same
        // takeMessages().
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
    if (openOutput_.empty() || serverGone())
        return;
    for (const auto& message : messages)
        system_->send(midiBytes(message));
}

void MidiPorts::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

std::string MidiPorts::lastProblem() const
{
    // Once the system exists, its problem takes over from the module's.
    return system_ ? system_->lastProblem() : moduleProblem_;
}

} // namespace corvela
