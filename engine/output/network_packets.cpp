/*
 * Builds the fixed-size E1.31 and Art-Net packets byte by byte from a DMX frame and the sender's
 * settings, and recognises incoming ArtPoll packets. Every builder starts from a value-initialised
 * packet, so any field it doesn't write, including the padding after names, stays zero. Multi-byte
 * E1.31 fields and most Art-Net fields go through the two big-endian helpers, while Art-Net op
 * codes and the poll reply's port are written low byte first. frameFromLevels turns the desk's
 * per-channel levels into the frame whose slots the data builders copy in.
 */
#include "output/network_packets.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace corvela {

namespace {

// Writes the high byte first: 0x1234 becomes 0x12 at `at` and 0x34 after it. The template serves
// both the std::array packets and the discovery packet's std::vector.
template <typename Packet>
void putBigEndian16(Packet& packet, std::size_t at, unsigned value)
{
    packet[at] = static_cast<std::uint8_t>(value >> 8);
    packet[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Two 16-bit halves, high half first, so 0x00000004 goes out as 00 00 00 04.
template <typename Packet>
void putBigEndian32(Packet& packet, std::size_t at, std::uint32_t value)
{
    putBigEndian16(packet, at, value >> 16);
    putBigEndian16(packet, at + 2, value & 0xFFFF);
}

// E1.31 PDU flags (0x7) with the length of the PDU from its own start to the packet's end.
void putFlagsAndLength(SacnPacket& packet, std::size_t at)
{
    // The length runs from `at` to the end of the 638-byte packet, because each layer encloses the
    // rest: at 16 it is 622 (0x726E), at 38 it is 600 (0x7258), at 115 it is 523 (0x720B).
    putBigEndian16(packet, at, 0x7000u | static_cast<unsigned>(kSacnPacketSize - at));
}

constexpr std::uint32_t kVectorRootE131Data = 0x00000004;
constexpr std::uint32_t kVectorE131DataPacket = 0x00000002;
constexpr std::uint8_t kVectorDmpSetProperty = 0x02;
constexpr std::uint8_t kDmpAddressAndDataType = 0xA1;
constexpr char kAcnPacketIdentifier[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
constexpr std::size_t kSourceNameField = 64;

constexpr char kArtNetId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
constexpr unsigned kOpDmx = 0x5000;
constexpr unsigned kOpPoll = 0x2000;
constexpr unsigned kOpPollReply = 0x2100;
constexpr unsigned kArtNetProtocolVersion = 14;

} // namespace

DmxFrame frameFromLevels(const PerChannel<std::uint8_t>& output)
{
    DmxFrame frame{};
    // Element 0 of the levels is skipped, so element 1 lands in slot 1 at frame index 0; the
    // zeroed frame keeps any slot past the copied levels at zero.
    std::copy(output.begin() + 1, output.end(), frame.begin());
    return frame;
}

SacnPacket buildSacnPacket(const SacnSource& source, std::uint8_t sequence, std::uint8_t options, const DmxFrame& frame)
{
    SacnPacket packet{};
    // Root layer.
    putBigEndian16(packet, 0, 0x0010); // preamble size
    putBigEndian16(packet, 2, 0x0000); // post-amble size
    std::memcpy(&packet[4], kAcnPacketIdentifier, sizeof kAcnPacketIdentifier);
    putFlagsAndLength(packet, 16);
    putBigEndian32(packet, 18, kVectorRootE131Data);
    std::copy(source.cid.begin(), source.cid.end(), packet.begin() + 22);
    // Framing layer.
    putFlagsAndLength(packet, 38);
    putBigEndian32(packet, 40, kVectorE131DataPacket);
    // At most 63 bytes are copied, so the 64-byte field always keeps a terminating zero from the
    // zeroed packet.
    std::memcpy(&packet[44], source.sourceName.data(), std::min(source.sourceName.size(), kSourceNameField - 1));
    packet[108] = static_cast<std::uint8_t>(source.priority);
    putBigEndian16(packet, 109, 0); // no synchronisation universe
    packet[111] = sequence;
    packet[112] = options;
    putBigEndian16(packet, 113, static_cast<unsigned>(source.universe));
    // DMP layer: start code 0 and the 512 slots.
    putFlagsAndLength(packet, 115);
    packet[117] = kVectorDmpSetProperty;
    packet[118] = kDmpAddressAndDataType;
    putBigEndian16(packet, 119, 0x0000); // first property address
    putBigEndian16(packet, 121, 0x0001); // address increment
    // 513 property values: the start code at 125 plus the 512 slots from 126, which end exactly at
    // the packet's last byte.
    putBigEndian16(packet, 123, kDmxSlots + 1);
    packet[125] = 0x00;
    std::copy(frame.begin(), frame.end(), packet.begin() + 126);
    return packet;
}

ArtDmxPacket buildArtDmxPacket(int portAddress, std::uint8_t sequence, const DmxFrame& frame)
{
    ArtDmxPacket packet{};
    std::memcpy(&packet[0], kArtNetId, sizeof kArtNetId);
    packet[8] = static_cast<std::uint8_t>(kOpDmx & 0xFF); // the op code is little-endian
    packet[9] = static_cast<std::uint8_t>(kOpDmx >> 8);
    putBigEndian16(packet, 10, kArtNetProtocolVersion);
    packet[12] = sequence;
    packet[13] = 0; // physical input port
    // The port-address is split with bit 15 dropped: 300 (0x12C) gives SubUni 0x2C and Net 0x01.
    // Header and 512 slots make the 530 bytes.
    packet[14] = static_cast<std::uint8_t>(portAddress & 0xFF); // SubUni
    packet[15] = static_cast<std::uint8_t>((portAddress >> 8) & 0x7F); // Net
    putBigEndian16(packet, 16, kDmxSlots);
    std::copy(frame.begin(), frame.end(), packet.begin() + 18);
    return packet;
}

std::vector<std::uint8_t> buildSacnDiscoveryPacket(const SacnSource& source, const std::vector<int>& universes)
{
    constexpr std::uint32_t kVectorRootE131Extended = 0x00000008;
    constexpr std::uint32_t kVectorE131ExtendedDiscovery = 0x00000002;
    constexpr std::uint32_t kVectorUniverseDiscoveryUniverseList = 0x00000001;
    // Universes go out in ascending order; the caller's list stays untouched.
    std::vector<int> sorted(universes);
    std::sort(sorted.begin(), sorted.end());
    // 120 header bytes plus two per universe, and every PDU length follows from the vector's size:
    // three universes give 126 bytes, a root length of 110 and a discovery-layer length of 14
    // (0x700E).
    std::vector<std::uint8_t> packet(120 + 2 * sorted.size(), 0);
    const auto flagsAndLength = [&packet](std::size_t at) {
        putBigEndian16(packet, at, 0x7000u | static_cast<unsigned>(packet.size() - at));
    };
    // Root layer.
    putBigEndian16(packet, 0, 0x0010);
    putBigEndian16(packet, 2, 0x0000);
    std::memcpy(&packet[4], kAcnPacketIdentifier, sizeof kAcnPacketIdentifier);
    flagsAndLength(16);
    putBigEndian32(packet, 18, kVectorRootE131Extended);
    std::copy(source.cid.begin(), source.cid.end(), packet.begin() + 22);
    // Framing layer: source name and four reserved bytes.
    flagsAndLength(38);
    putBigEndian32(packet, 40, kVectorE131ExtendedDiscovery);
    std::memcpy(&packet[44], source.sourceName.data(), std::min(source.sourceName.size(), kSourceNameField - 1));
    // Universe discovery layer: page 0 of 0.
    flagsAndLength(112);
    putBigEndian32(packet, 114, kVectorUniverseDiscoveryUniverseList);
    // Page and last page are both 0: the whole list fits one page.
    packet[118] = 0;
    packet[119] = 0;
    for (std::size_t index = 0; index < sorted.size(); ++index)
        putBigEndian16(packet, 120 + 2 * index, static_cast<unsigned>(sorted[index]));
    return packet;
}

bool isArtPoll(std::span<const std::uint8_t> packet)
{
    // Id, op code and protocol version are all an ArtPoll needs to be told apart.
    return packet.size() >= 12 && std::equal(std::begin(kArtNetId), std::end(kArtNetId), packet.begin()) &&
        (packet[8] | packet[9] << 8) == static_cast<int>(kOpPoll);
}

ArtPollReplyPacket buildArtPollReply(const Ipv4Address& ownAddress, int portAddress)
{
    ArtPollReplyPacket packet{};
    const auto putText = [&packet](std::size_t at, std::size_t field, std::string_view text) {
        std::memcpy(&packet[at], text.data(), std::min(text.size(), field - 1)); // ends with a zero
    };
    std::memcpy(&packet[0], kArtNetId, sizeof kArtNetId);
    packet[8] = static_cast<std::uint8_t>(kOpPollReply & 0xFF);
    packet[9] = static_cast<std::uint8_t>(kOpPollReply >> 8);
    // The own address goes in twice, here and as BindIp at 207.
    std::copy(ownAddress.begin(), ownAddress.end(), packet.begin() + 10);
    packet[14] = static_cast<std::uint8_t>(kArtNetPort & 0xFF); // the port is little-endian
    packet[15] = static_cast<std::uint8_t>(kArtNetPort >> 8);
    packet[16] = 0; // firmware version 1
    packet[17] = 1;
    // The 15-bit port-address is split into its three switches: 300 (0x12C) gives NetSwitch 1,
    // SubSwitch 2 and SwIn 0xC.
    packet[18] = static_cast<std::uint8_t>((portAddress >> 8) & 0x7F); // NetSwitch
    packet[19] = static_cast<std::uint8_t>((portAddress >> 4) & 0x0F); // SubSwitch
    packet[20] = 0x00; // OEM code 0x00FF: unknown
    packet[21] = 0xFF;
    packet[23] = 0xD0; // indicators normal, port-address set on the desk
    putText(26, 18, "Corvela");
    putText(44, 64, "Corvela DMX desk");
    putText(108, 64, "#0001 [0000] Corvela sends DMX");
    packet[173] = 1;    // one port
    packet[174] = 0x40; // it puts DMX512 onto the network
    packet[178] = 0x80; // data is going out on it
    packet[186] = static_cast<std::uint8_t>(portAddress & 0x0F); // SwIn
    packet[200] = 0x01; // StController: a lighting desk
    std::copy(ownAddress.begin(), ownAddress.end(), packet.begin() + 207); // BindIp
    packet[211] = 1;    // BindIndex
    packet[212] = 0x08; // 15-bit port-addresses
    return packet;
}

} // namespace corvela
