/*
 * Sends sACN and Art-Net frames over connected, non-blocking UDP sockets and answers ArtPoll on a
 * thread of its own. UdpSocket opens on its first send, sets the broadcast or multicast-interface
 * option, and connects to its one target so that refusals from the receiving host come back on
 * later sends; on a hard error it closes, so the next send opens afresh. SacnTransport sends data
 * and, now and then, universe discovery through two sockets with one sequence counter;
 * ArtNetTransport keeps its sequence in 1..255 and adds the responder's last error to its own
 * result. Each send returns error text, or an empty string on success.
 */
#include "output/udp_transports.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvela {

namespace {

in_addr toInAddr(const Ipv4Address& address)
{
    in_addr result{};
    std::memcpy(&result.s_addr, address.data(), address.size()); // already in network order
    return result;
}

bool isMulticast(const Ipv4Address& address) { return address[0] >= 224 && address[0] <= 239; }

std::string systemError(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

UdpSocket::~UdpSocket()
{
    close();
}

// Can be called any number of times: resetting to -1 keeps the destructor from closing twice and
// makes send open again.
void UdpSocket::close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

// On every failure the socket is closed and the descriptor left at -1, so the next send repeats
// the whole setup.
std::string UdpSocket::open()
{
    descriptor_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0)
        return systemError("socket", errno);
    const int on = 1;
    if (target_.broadcast && ::setsockopt(descriptor_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        // errno is saved first because close may overwrite it.
        const int error = errno;
        close();
        return systemError("broadcast", error);
    }
    // The interface option applies only to multicast destinations; otherwise the system's routing
    // picks the outgoing interface.
    if (isMulticast(target_.address) && target_.multicastInterface) {
        const in_addr local = toInAddr(*target_.multicastInterface);
        if (::setsockopt(descriptor_, IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof local) != 0) {
            const int error = errno;
            close();
            return systemError(("multicast interface " + formatIpv4(*target_.multicastInterface)).c_str(), error);
        }
    }
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(target_.port);
    destination.sin_addr = toInAddr(target_.address);
    // Connecting a UDP socket fixes its destination and lets the kernel report an unreachable port
    // as ECONNREFUSED on a later send.
    if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&destination), sizeof destination) != 0) {
        const int error = errno;
        close();
        return systemError(formatIpv4(target_.address).c_str(), error);
    }
    return {};
}

std::string UdpSocket::send(std::span<const std::uint8_t> packet)
{
    if (descriptor_ < 0) {
        if (auto problem = open(); !problem.empty())
            return problem;
    }
    // Trace: the first send fails with ECONNREFUSED left by an earlier packet, so refused is set
    // and the packet goes again; if that succeeds, the refusal is still returned though the packet
    // went out; if it is refused again, the loop ends and the refusal is returned.
    bool refused = false;
    // A refusal reported for an earlier packet consumes this send: the packet goes again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ssize_t sent = ::send(descriptor_, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(packet.size()))
            return refused ? systemError(formatIpv4(target_.address).c_str(), ECONNREFUSED) : std::string();
        // A short send, with no errno set, is reported as EMSGSIZE.
        const int error = sent < 0 ? errno : EMSGSIZE;
        if (error == ECONNREFUSED) {
            refused = true;
            continue;
        }
        // A full send queue passes; anything else (a network that went away) opens afresh next time.
        if (error != EAGAIN && error != EWOULDBLOCK)
            close();
        return systemError(formatIpv4(target_.address).c_str(), error);
    }
    return systemError(formatIpv4(target_.address).c_str(), ECONNREFUSED);
}

// Data goes to the universe's multicast group unless multicast is off and a unicast address is
// given; discovery then uses the same address, otherwise the discovery universe's group, always on
// the same port.
SacnTransport::SacnTransport(const SacnSettings& settings, std::uint16_t port)
    : source_{settings.cid, settings.sourceName, settings.priority, settings.universe},
      socket_({settings.multicast || !settings.unicastAddress ? sacnMulticastGroup(settings.universe)
                                                               : *settings.unicastAddress,
          port, false, settings.multicastInterface}),
      discoverySocket_({settings.multicast || !settings.unicastAddress ? sacnMulticastGroup(kSacnDiscoveryUniverse)
                                                                        : *settings.unicastAddress,
          port, false, settings.multicastInterface})
{
}

std::string SacnTransport::sendPacket(std::uint8_t options, const DmxFrame& frame)
{
    // The 8-bit sequence wraps from 255 to 0 and is shared by data and termination packets.
    const auto packet = buildSacnPacket(source_, sequence_++, options, frame);
    return socket_.send(packet);
}

std::string SacnTransport::sendFrame(const DmxFrame& frame)
{
    std::string problem = sendPacket(0, frame);
    const auto now = std::chrono::steady_clock::now();
    // lastDiscovery_ is empty before the first frame, so discovery goes out with it and then at
    // most once per kSacnDiscoveryIntervalSeconds.
    if (!lastDiscovery_ || now - *lastDiscovery_ >= std::chrono::seconds(kSacnDiscoveryIntervalSeconds)) {
        lastDiscovery_ = now;
        const auto discovery = buildSacnDiscoveryPacket(source_, {source_.universe});
        // A discovery error is reported only when the data packet itself went out; a data error
        // takes precedence.
        if (auto refused = discoverySocket_.send(discovery); problem.empty())
            problem = std::move(refused);
    }
    return problem;
}

std::string SacnTransport::sendTermination(const DmxFrame& lastFrame)
{
    std::string problem;
    // Each termination copy takes its own sequence number; the last failure among them is the one
    // returned.
    for (int packet = 0; packet < kTerminationPackets; ++packet) {
        if (auto result = sendPacket(kSacnOptionStreamTerminated, lastFrame); !result.empty())
            problem = std::move(result);
    }
    return problem;
}

ArtNetTransport::ArtNetTransport(const ArtNetSettings& settings, std::uint16_t port, std::uint16_t pollPort)
    : portAddress_(settings.portAddress()),
      socket_({settings.address.value_or(Ipv4Address{}), port, settings.broadcast, std::nullopt})
{
    // With pollPort 0 no responder exists, so sendFrame reports socket errors only.
    if (pollPort)
        responder_ = std::make_unique<ArtPollResponder>(pollPort, portAddress_);
}

std::string ArtNetTransport::sendFrame(const DmxFrame& frame)
{
    // Starting from 0, the first frame carries 1, and 255 is followed by 1, so 0 never reaches the
    // wire.
    sequence_ = static_cast<std::uint8_t>(sequence_ == 255 ? 1 : sequence_ + 1);
    std::string problem = socket_.send(buildArtDmxPacket(portAddress_, sequence_, frame));
    if (problem.empty() && responder_)
        problem = responder_->problem(); // the frames go out, but node tools cannot see the desk
    return problem;
}

// If the socket or bind fails, problem_ keeps the reason, no thread starts, and every frame of the
// owning transport reports it.
ArtPollResponder::ArtPollResponder(std::uint16_t port, int portAddress) : portAddress_(portAddress)
{
    descriptor_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Other Art-Net programs on this machine listen on the same port; broadcasts reach them all.
    if (descriptor_ >= 0) {
        ::setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(descriptor_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        ::setsockopt(descriptor_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (descriptor_ < 0 || ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        problem_ = systemError(("ArtPoll port " + std::to_string(port)).c_str(), errno);
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

ArtPollResponder::~ArtPollResponder()
{
    // run notices stopping_ within its 100 ms poll timeout, so the join waits at most about that
    // long; the descriptor is closed only after the join, so run never uses a closed descriptor.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::string ArtPollResponder::problem() const
{
    std::lock_guard lock(mutex_);
    return problem_;
}

void ArtPollResponder::run()
{
    // Longer datagrams are cut to 600 bytes by recvfrom, and isArtPoll judges what remains.
    std::array<std::uint8_t, 600> packet{};
    while (!stopping_) {
        pollfd waiting{descriptor_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0) // wakes to see whether it should stop
            continue;
        sockaddr_in poller{};
        socklen_t length = sizeof poller;
        // MSG_DONTWAIT keeps the thread from blocking if the datagram poll reported is no longer
        // there.
        const ssize_t size = ::recvfrom(descriptor_, packet.data(), packet.size(), MSG_DONTWAIT,
            reinterpret_cast<sockaddr*>(&poller), &length);
        if (size > 0 && isArtPoll(std::span(packet.data(), static_cast<std::size_t>(size))))
            answer(poller);
    }
}

void ArtPollResponder::answer(const sockaddr_in& poller)
{
    // The desk's own address is the one the system would send to the poller from.
    Ipv4Address own{};
    // Connecting a throwaway UDP socket sends nothing but makes the kernel pick a route, and
    // getsockname then gives the local address that route uses; if any step fails, own keeps its
    // initial value.
    if (const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); probe >= 0) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::connect(probe, reinterpret_cast<const sockaddr*>(&poller), sizeof poller) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            std::memcpy(own.data(), &local.sin_addr.s_addr, own.size());
        ::close(probe);
    }
    const auto reply = buildArtPollReply(own, portAddress_);
    const ssize_t sent = ::sendto(descriptor_, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&poller), sizeof poller);
    std::lock_guard lock(mutex_);
    // Each answer overwrites problem_, so one successful reply clears an earlier error; the mutex
    // is needed because problem() is read from the sending thread.
    problem_ = sent == static_cast<ssize_t>(reply.size()) ? std::string() : systemError("ArtPollReply", errno);
}

} // namespace corvela
