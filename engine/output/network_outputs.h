#pragma once
// The network outputs beside the USB converter: sACN, Art-Net and OLA, each on its own
// sending thread. The output tick hands them the whole universe; when to send is decided here.

#include "app/clock.h"
#include "output/network_sender.h"
#include "output/network_settings.h"
#include "output/output_control.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace corvela {

enum class NetworkProtocol { Sacn, ArtNet, Ola };
inline constexpr std::array<NetworkProtocol, 3> kNetworkProtocols{
    NetworkProtocol::Sacn, NetworkProtocol::ArtNet, NetworkProtocol::Ola};

// "sACN", "Art-Net", "OLA": the same in every language.
std::string_view protocolName(NetworkProtocol protocol);

// Whether two settings agree on everything one output uses.
bool sameOutputSettings(NetworkProtocol protocol, const NetworkSettings& a, const NetworkSettings& b);

struct NetworkPorts {
    std::uint16_t sacn;
    std::uint16_t artNet;
    std::uint16_t olaRpc;
    std::uint16_t artPoll; // where ArtPoll is listened for; 0: not at all
};
NetworkPorts standardNetworkPorts();

// Makes the transport of one output from the settings; tests put recorders in its place.
using NetworkTransportFactory =
    std::function<std::unique_ptr<NetworkTransport>(NetworkProtocol, const NetworkSettings&)>;
NetworkTransportFactory networkTransports(NetworkPorts ports);

// When an output sends: on every tick while the frame changes, on the next three ticks with the
// unchanged frame (E1.31 asks for three before a source slows down), then once per keep-alive.
class SendSchedule {
public:
    static constexpr int kRepeatsAfterChange = 3;
    // Below E1.31's and Art-Net's one second even when a 30 ms tick comes late.
    static constexpr Clock::Duration kKeepAlive = std::chrono::milliseconds(900);

    bool due(const DmxFrame& frame, Clock::Duration now);
    // The next frame goes out whatever it holds.
    void restart() { started_ = false; }

private:
    bool started_ = false;
    DmxFrame last_{};
    int repeats_ = 0;
    Clock::Duration lastSent_{};
};

class NetworkOutputs : public OutputListener {
public:
    // Called on a sending thread: the output's new problem, or empty once it sends again.
    using ProblemListener = std::function<void(NetworkProtocol, const std::string& problem)>;

    NetworkOutputs(const Clock& clock, NetworkTransportFactory factory);
    ~NetworkOutputs() override;
    NetworkOutputs(const NetworkOutputs&) = delete;
    NetworkOutputs& operator=(const NetworkOutputs&) = delete;

    // Outputs started from then on report to this listener.
    void setProblemListener(ProblemListener listener);

    const NetworkSettings& settings() const { return settings_; }
    // Switches outputs on and off. An output whose settings changed ends its stream (sACN sends
    // its termination) and starts afresh; the others go on untouched.
    void apply(const NetworkSettings& settings);
    bool running(NetworkProtocol protocol) const;

    void levelsComputed(const PerChannel<std::uint8_t>& output) override;
    void levelsComputed(const Desk& desk) { levelsComputed(desk.output); }
    // Frozen or reset: every output keeps sending the last frame once per keep-alive, so the
    // receivers hold the look as the converter's line does; an output switched on meanwhile
    // starts with that frame too.
    void outputStopped() override;
    // The program closes: the streams end.
    void outputClosed() override;
    bool frozen() const;
    // How often a frozen output sends its frame; tests make it short.
    void setHoldInterval(std::chrono::milliseconds interval) { holdInterval_ = interval; }

    // Blocks until every output handled what it was handed (tests, benchmarks).
    void waitIdle();
    // Ends running streams and stops every sending thread.
    void shutdown();

private:
    struct Output {
        std::unique_ptr<NetworkSender> sender;
        SendSchedule schedule;
        bool streaming = false; // something went out since the last stop
    };
    Output& output(NetworkProtocol protocol) { return outputs_[static_cast<std::size_t>(protocol)]; }
    void stop(Output& output);

    const Clock& clock_;
    // The output tick's thread and the desk's meet here: guards the outputs and the settings.
    mutable std::mutex mutex_;
    NetworkTransportFactory factory_;
    ProblemListener listener_;
    NetworkSettings settings_;
    std::array<Output, kNetworkProtocols.size()> outputs_;
    bool frozen_ = false;
    std::optional<DmxFrame> lastFrame_; // the last frame the tick computed
    std::chrono::milliseconds holdInterval_ =
        std::chrono::duration_cast<std::chrono::milliseconds>(SendSchedule::kKeepAlive);
};

} // namespace corvela
