#include "output/network_packets.h"

#include <algorithm>
#include <cstring>

namespace corvela {

namespace {

template <std::size_t N>
void putBigEndian16(std::array<std::uint8_t, N>& packet, std::size_t at, unsigned value)
{
    packet[at] = static_cast<std::uint8_t>(value >> 8);
    packet[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

template <std::size_t N>
void putBigEndian32(std::array<std::uint8_t, N>& packet, std::size_t at, std::uint32_t value)
{
    putBigEndian16(packet, at, value >> 16);
    putBigEndian16(packet, at + 2, value & 0xFFFF);
}

// E1.31 PDU flags (0x7) with the length of the PDU from its own start to the packet's end.
void putFlagsAndLength(SacnPacket& packet, std::size_t at)
{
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
constexpr unsigned kArtNetProtocolVersion = 14;

} // namespace

DmxFrame frameFromLevels(const PerChannel<std::uint8_t>& output)
{
    DmxFrame frame{};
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
    packet[14] = static_cast<std::uint8_t>(portAddress & 0xFF); // SubUni
    packet[15] = static_cast<std::uint8_t>((portAddress >> 8) & 0x7F); // Net
    putBigEndian16(packet, 16, kDmxSlots);
    std::copy(frame.begin(), frame.end(), packet.begin() + 18);
    return packet;
}

} // namespace corvela
