/*
 * Feeds the desk's levels to the sACN, Art-Net and OLA outputs, one Output per protocol, each with
 * a NetworkSender and a SendSchedule. apply() rebuilds only outputs whose settings changed or that
 * are not running. levelsComputed() turns each tick's levels into a frame and sends it where the
 * schedule says it is due. outputStopped() makes streaming senders hold the last frame, and
 * outputClosed() ends the streams. Every public call takes mutex_.
 */
#include "output/network_outputs.h"

#include "app/modules.h"
#include "output/network_texts.h"
#include "output/ola_module.h"
#include "output/udp_transports.h"

namespace corvela {

namespace {

// Stands in for an output whose module cannot be loaded: each frame reports why.
class UnavailableTransport final : public NetworkTransport {
public:
    explicit UnavailableTransport(std::string problem) : problem_(std::move(problem)) {}
    // Every frame returns the same problem text, which the sender passes to the problem listener.
    std::string sendFrame(const DmxFrame&) override { return problem_; }

private:
    std::string problem_;
};

std::unique_ptr<NetworkTransport> olaTransport(int universe, std::uint16_t rpcPort)
{
    std::string failure;
    // A null entry means the module or symbol was not found, with the reason in failure.
    const auto make = reinterpret_cast<MakeOlaTransport>(moduleEntry(kOlaModuleName, kMakeOlaTransportSymbol, failure));
    if (!make)
        return std::make_unique<UnavailableTransport>(olaModuleMissingProblem(failure));
    // The raw pointer that make returns is owned from here on.
    return std::unique_ptr<NetworkTransport>(make(universe, rpcPort));
}

bool enabled(NetworkProtocol protocol, const NetworkSettings& settings)
{
    switch (protocol) {
    case NetworkProtocol::Sacn:
        return settings.sacn.enabled;
    case NetworkProtocol::ArtNet:
        return settings.artNet.enabled;
    case NetworkProtocol::Ola:
        return settings.ola.enabled;
    }
    return false;
}

} // namespace

bool sameOutputSettings(NetworkProtocol protocol, const NetworkSettings& a, const NetworkSettings& b)
{
    switch (protocol) {
    case NetworkProtocol::Sacn:
        return a.sacn == b.sacn;
    case NetworkProtocol::ArtNet:
        return a.artNet == b.artNet;
    case NetworkProtocol::Ola:
        return a.ola == b.ola;
    }
    return false;
}

std::string_view protocolName(NetworkProtocol protocol)
{
    switch (protocol) {
    case NetworkProtocol::Sacn:
        return "sACN";
    case NetworkProtocol::ArtNet:
        return "Art-Net";
    case NetworkProtocol::Ola:
        return "OLA";
    }
    return {};
}

NetworkPorts standardNetworkPorts()
{
    // The Art-Net port is given twice, for Art-Net data and for ArtPoll.
    return {kSacnPort, kArtNetPort, kOlaRpcPort, kArtNetPort};
}

NetworkTransportFactory networkTransports(NetworkPorts ports)
{
    return [ports](NetworkProtocol protocol, const NetworkSettings& settings) -> std::unique_ptr<NetworkTransport> {
        switch (protocol) {
        case NetworkProtocol::Sacn:
            return std::make_unique<SacnTransport>(settings.sacn, ports.sacn);
        case NetworkProtocol::ArtNet:
            return std::make_unique<ArtNetTransport>(settings.artNet, ports.artNet, ports.artPoll);
        case NetworkProtocol::Ola:
            return olaTransport(settings.ola.universe, ports.olaRpc);
        }
        return nullptr;
    };
}

bool SendSchedule::due(const DmxFrame& frame, Clock::Duration now)
{
    bool send = false;
    // A changed frame goes out at once, and the next kRepeatsAfterChange unchanged ones are sent
    // too. After that, the same frame goes out only once kKeepAlive has passed since the last
    // send.
    if (!started_ || frame != last_) {
        started_ = true;
        last_ = frame;
        repeats_ = 0;
        send = true;
    } else if (repeats_ < kRepeatsAfterChange) {
        ++repeats_;
        send = true;
    } else {
        send = now - lastSent_ >= kKeepAlive;
    }
    // lastSent_ moves only on a send, so keep-alive counts from the last frame actually sent.
    if (send)
        lastSent_ = now;
    return send;
}

NetworkOutputs::NetworkOutputs(const Clock& clock, NetworkTransportFactory factory)
    : clock_(clock), factory_(std::move(factory))
{
}

NetworkOutputs::~NetworkOutputs()
{
    shutdown();
}

void NetworkOutputs::setProblemListener(ProblemListener listener)
{
    listener_ = std::move(listener);
}

void NetworkOutputs::stop(Output& output)
{
    // Terminates only a stream that started. The restarted schedule sends the next frame at once.
    if (output.sender && output.streaming)
        output.sender->terminate();
    output.streaming = false;
    output.schedule.restart();
}

void NetworkOutputs::apply(const NetworkSettings& settings)
{
    std::lock_guard lock(mutex_);
    for (const NetworkProtocol protocol : kNetworkProtocols) {
        auto& out = output(protocol);
        // Compares the old settings_ with the new ones for this protocol, so an unchanged running
        // output keeps its sender and stream.
        if (out.sender && sameOutputSettings(protocol, settings_, settings))
            continue;
        if (out.sender) {
            stop(out);
            out.sender->shutdown();
            out.sender.reset();
        }
        if (enabled(protocol, settings)) {
            // The listener is copied now: a later setProblemListener reaches only senders made
            // after it.
            ProblemListener listener = listener_;
            out.sender = std::make_unique<NetworkSender>(factory_(protocol, settings),
                [protocol, listener](const std::string& problem) {
                    if (listener)
                        listener(protocol, problem);
                });
            // A sender made while output is stopped starts out holding the last frame, like the
            // others.
            if (frozen_ && lastFrame_) {
                out.sender->send(*lastFrame_);
                out.sender->hold(holdInterval_);
                out.streaming = true;
            }
        }
    }
    // Stored last, so each protocol above compared against the previous settings.
    settings_ = settings;
}

bool NetworkOutputs::running(NetworkProtocol protocol) const
{
    std::lock_guard lock(mutex_);
    return outputs_[static_cast<std::size_t>(protocol)].sender != nullptr;
}

void NetworkOutputs::levelsComputed(const PerChannel<std::uint8_t>& output)
{
    std::lock_guard lock(mutex_);
    const DmxFrame frame = frameFromLevels(output);
    // New levels end any frozen state.
    frozen_ = false;
    lastFrame_ = frame;
    const auto now = clock_.now();
    for (auto& out : outputs_) {
        if (out.sender && out.schedule.due(frame, now)) {
            out.sender->send(frame);
            out.streaming = true;
        }
    }
}

void NetworkOutputs::outputStopped()
{
    std::lock_guard lock(mutex_);
    frozen_ = true;
    for (auto& out : outputs_) {
        // Only outputs that already sent a frame are asked to hold.
        if (out.sender && out.streaming)
            out.sender->hold(holdInterval_);
        out.schedule.restart(); // the first frame after the start goes out at once
    }
}

void NetworkOutputs::outputClosed()
{
    std::lock_guard lock(mutex_);
    frozen_ = false;
    for (auto& out : outputs_)
        stop(out);
}

bool NetworkOutputs::frozen() const
{
    std::lock_guard lock(mutex_);
    return frozen_;
}

void NetworkOutputs::waitIdle()
{
    // mutex_ stays held while each sender drains, so other calls wait meanwhile.
    std::lock_guard lock(mutex_);
    for (auto& out : outputs_) {
        if (out.sender)
            out.sender->waitIdle();
    }
}

void NetworkOutputs::shutdown()
{
    std::lock_guard lock(mutex_);
    for (auto& out : outputs_) {
        // A second shutdown finds no senders, and stop() only resets their flags.
        stop(out);
        if (out.sender)
            out.sender->shutdown();
        out.sender.reset();
    }
}

} // namespace corvela
