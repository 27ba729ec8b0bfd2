/*
 * UdpReceiver owns one UDP socket, bound in its constructor; port() tells the code under test
 * where to send. receive() waits up to a timeout for one datagram, and sendTo() lets a test act as
 * a node that sends from the same socket it listens on. The descriptor is closed in the
 * destructor, which is why the type cannot be copied. writeCapture does not use the socket: it
 * puts a hand-built IPv4 and UDP header in front of each payload and writes each packet as one
 * pcap record.
 */
#pragma once
// A UDP socket on this machine that receives what the desk's network outputs send, and a
// capture file writer so Wireshark's dissectors can read the received packets.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvela {

class UdpReceiver {
public:
    // Binds to 127.0.0.1 on a free port, or joins a multicast group on the loopback interface.
    explicit UdpReceiver(std::optional<std::string> multicastGroup = std::nullopt, std::uint16_t port = 0)
    {
        descriptor_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        ::setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 lets the system pick a free port, which is read back below.
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(multicastGroup ? INADDR_ANY : INADDR_LOOPBACK);
        if (multicastGroup)
            ::inet_pton(AF_INET, multicastGroup->c_str(), &address.sin_addr);
        if (::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error(std::string("bind: ") + std::strerror(errno));
        if (multicastGroup) {
            ip_mreq request{};
            ::inet_pton(AF_INET, multicastGroup->c_str(), &request.imr_multiaddr);
            // Membership is requested on the loopback interface, so the group traffic never has to
            // leave this machine.
            request.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
            if (::setsockopt(descriptor_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0)
                throw std::runtime_error(std::string("join: ") + std::strerror(errno));
        }
        socklen_t length = sizeof address;
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~UdpReceiver() { ::close(descriptor_); }
    // Copies are refused because each copy would close the same descriptor in its destructor.
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    std::uint16_t port() const { return port_; }

    // Sends from this socket to 127.0.0.1, as a node tool on this machine would.
    template <typename Bytes>
    void sendTo(const Bytes& packet, std::uint16_t port)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(descriptor_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    // The next packet, or nothing after two seconds.
    std::optional<std::vector<std::uint8_t>> receive(int timeoutMs = 2000)
    {
        // poll returns 1 when a datagram is waiting, 0 on timeout and -1 on error; anything but 1
        // yields no packet.
        pollfd ready{descriptor_, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) != 1)
            return std::nullopt;
        // 2048 bytes hold the largest packet the tests expect, 638; recv cuts a longer datagram to
        // this size.
        std::vector<std::uint8_t> packet(2048);
        const ssize_t size = ::recv(descriptor_, packet.data(), packet.size(), 0);
        if (size < 0)
            return std::nullopt;
        // The buffer shrinks to the datagram's actual length.
        packet.resize(static_cast<std::size_t>(size));
        return packet;
    }

private:
    int descriptor_ = -1;
    std::uint16_t port_ = 0;
};

// A pcap file of IPv4/UDP packets from 127.0.0.1 to 127.0.0.1 with the given payloads.
inline void writeCapture(const std::filesystem::path& file, std::uint16_t destinationPort,
    const std::vector<std::vector<std::uint8_t>>& payloads)
{
    std::ofstream out(file, std::ios::binary);
    const auto put32 = [&out](std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    const auto put16 = [&out](std::uint16_t value) { out.write(reinterpret_cast<const char*>(&value), 2); };
    put32(0xA1B2C3D4); // pcap magic, written in this machine's byte order
    // Format version 2.4 comes next, then a zero time zone offset, zero timestamp accuracy and a
    // snapshot length of 65535.
    put16(2);
    put16(4);
    put32(0);
    put32(0);
    put32(65535);
    put32(228); // LINKTYPE_IPV4
    // Each record gets a timestamp one second after the one before, starting at 1, with zero
    // microseconds.
    std::uint32_t second = 1;
    for (const auto& payload : payloads) {
        std::vector<std::uint8_t> packet(28 + payload.size());
        const auto total = static_cast<std::uint16_t>(packet.size());
        const auto udpLength = static_cast<std::uint16_t>(8 + payload.size());
        // Bytes 10 and 11 start at zero so the sum below counts them as zero; the last two bytes,
        // the UDP checksum, stay zero, which IPv4 takes as no checksum.
        const std::uint8_t header[28] = {0x45, 0, static_cast<std::uint8_t>(total >> 8),
            static_cast<std::uint8_t>(total & 0xFF), 0, 0, 0x40, 0, 64, 17, 0, 0, 127, 0, 0, 1, 127, 0, 0, 1,
            0xC3, 0x50, // source port 50000
            static_cast<std::uint8_t>(destinationPort >> 8), static_cast<std::uint8_t>(destinationPort & 0xFF),
            static_cast<std::uint8_t>(udpLength >> 8), static_cast<std::uint8_t>(udpLength & 0xFF), 0, 0};
        std::memcpy(packet.data(), header, sizeof header);
        std::uint32_t sum = 0;
        // This is the one's-complement sum of the 20-byte IPv4 header, taken as ten big-endian
        // 16-bit words. Carries are folded back in, so 0x1A2B3 becomes 0xA2B3 + 1 = 0xA2B4, and
        // the complement is stored high byte first.
        for (int i = 0; i < 20; i += 2)
            sum += static_cast<std::uint32_t>(packet[i] << 8 | packet[i + 1]);
        while (sum >> 16)
            sum = (sum & 0xFFFF) + (sum >> 16);
        packet[10] = static_cast<std::uint8_t>(~sum >> 8);
        packet[11] = static_cast<std::uint8_t>(~sum & 0xFF);
        std::memcpy(packet.data() + 28, payload.data(), payload.size());
        put32(second++);
        put32(0);
        // The captured and original lengths are both the whole packet, 28 header bytes plus the
        // payload.
        put32(total);
        put32(total);
        out.write(reinterpret_cast<const char*>(packet.data()), total);
    }
}

} // namespace corvela
