#include "output/udp_transports.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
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

void UdpSocket::close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

std::string UdpSocket::open()
{
    descriptor_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0)
        return systemError("socket", errno);
    const int on = 1;
    if (target_.broadcast && ::setsockopt(descriptor_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        const int error = errno;
        close();
        return systemError("broadcast", error);
    }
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
    bool refused = false;
    // A refusal reported for an earlier packet consumes this send: the packet goes again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ssize_t sent = ::send(descriptor_, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(packet.size()))
            return refused ? systemError(formatIpv4(target_.address).c_str(), ECONNREFUSED) : std::string();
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

SacnTransport::SacnTransport(const SacnSettings& settings, std::uint16_t port)
    : source_{settings.cid, settings.sourceName, settings.priority, settings.universe},
      socket_({settings.multicast || !settings.unicastAddress ? sacnMulticastGroup(settings.universe)
                                                               : *settings.unicastAddress,
          port, false, settings.multicastInterface})
{
}

std::string SacnTransport::sendPacket(std::uint8_t options, const DmxFrame& frame)
{
    const auto packet = buildSacnPacket(source_, sequence_++, options, frame);
    return socket_.send(packet);
}

std::string SacnTransport::sendFrame(const DmxFrame& frame)
{
    return sendPacket(0, frame);
}

std::string SacnTransport::sendTermination(const DmxFrame& lastFrame)
{
    std::string problem;
    for (int packet = 0; packet < kTerminationPackets; ++packet) {
        if (auto result = sendPacket(kSacnOptionStreamTerminated, lastFrame); !result.empty())
            problem = std::move(result);
    }
    return problem;
}

ArtNetTransport::ArtNetTransport(const ArtNetSettings& settings, std::uint16_t port)
    : portAddress_(settings.portAddress()),
      socket_({settings.address.value_or(Ipv4Address{}), port, settings.broadcast, std::nullopt})
{
}

std::string ArtNetTransport::sendFrame(const DmxFrame& frame)
{
    sequence_ = static_cast<std::uint8_t>(sequence_ == 255 ? 1 : sequence_ + 1);
    return socket_.send(buildArtDmxPacket(portAddress_, sequence_, frame));
}

} // namespace corvela
