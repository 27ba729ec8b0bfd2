#pragma once
// sACN and Art-Net over UDP. Sockets are opened on the sender's thread at the first frame and
// never block: a packet the system cannot take at once is dropped and reported.

#include "output/network_sender.h"
#include "output/network_settings.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include <netinet/in.h>

namespace corvela {

// A UDP socket connected to one destination, so a refusal by the receiving host comes back.
class UdpSocket {
public:
    struct Target {
        Ipv4Address address{};
        std::uint16_t port = 0;
        bool broadcast = false;
        std::optional<Ipv4Address> multicastInterface; // only for multicast groups
    };

    explicit UdpSocket(Target target) : target_(target) {}
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Opens the socket when needed; returns what went wrong, or nothing.
    std::string send(std::span<const std::uint8_t> packet);

private:
    std::string open();
    void close();

    Target target_;
    int descriptor_ = -1;
};

class SacnTransport : public NetworkTransport {
public:
    static constexpr int kTerminationPackets = 3;

    SacnTransport(const SacnSettings& settings, std::uint16_t port);
    std::string sendFrame(const DmxFrame& frame) override;
    std::string sendTermination(const DmxFrame& lastFrame) override;
    bool sendsTermination() const override { return true; }

private:
    std::string sendPacket(std::uint8_t options, const DmxFrame& frame);

    SacnSource source_;
    UdpSocket socket_;
    // Universe discovery goes where the data goes: the discovery universe's group, or the unicast receiver.
    UdpSocket discoverySocket_;
    std::optional<std::chrono::steady_clock::time_point> lastDiscovery_;
    std::uint8_t sequence_ = 0;
};

// Answers every ArtPoll that arrives on its port with an ArtPollReply to the poller, on a
// thread of its own, so node tools see the desk.
class ArtPollResponder {
public:
    ArtPollResponder(std::uint16_t port, int portAddress);
    ~ArtPollResponder();
    ArtPollResponder(const ArtPollResponder&) = delete;
    ArtPollResponder& operator=(const ArtPollResponder&) = delete;
    // Why polls cannot be answered, or empty.
    std::string problem() const;

private:
    void run();
    void answer(const sockaddr_in& poller);

    int portAddress_;
    int descriptor_ = -1;
    mutable std::mutex mutex_;
    std::string problem_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

class ArtNetTransport : public NetworkTransport {
public:
    // pollPort 0: ArtPoll is not answered.
    ArtNetTransport(const ArtNetSettings& settings, std::uint16_t port, std::uint16_t pollPort);
    std::string sendFrame(const DmxFrame& frame) override;

private:
    int portAddress_;
    UdpSocket socket_;
    std::unique_ptr<ArtPollResponder> responder_;
    std::uint8_t sequence_ = 0; // the last one sent; 1-255 on the wire
};

} // namespace corvela
