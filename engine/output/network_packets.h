#pragma once
// The frames the network outputs send and the two UDP packet layouts: the E1.31 (sACN) data
// packet and the Art-Net 4 ArtDmx packet.

#include "output/desk.h"
#include "output/network_settings.h"

#include <array>
#include <cstdint>

namespace corvela {

inline constexpr int kDmxSlots = 512;
// A whole DMX universe: slot 1 at index 0. The desk fills slots 1-510; 511 and 512 stay zero.
using DmxFrame = std::array<std::uint8_t, kDmxSlots>;

DmxFrame frameFromLevels(const PerChannel<std::uint8_t>& output);

inline constexpr std::uint16_t kSacnPort = 5568;
inline constexpr std::uint16_t kArtNetPort = 6454;

inline constexpr std::size_t kSacnPacketSize = 638;
inline constexpr std::uint8_t kSacnOptionStreamTerminated = 0x40;
using SacnPacket = std::array<std::uint8_t, kSacnPacketSize>;

struct SacnSource {
    Cid cid{};
    std::string sourceName; // UTF-8, at most 63 bytes
    int priority = kSacnDefaultPriority;
    int universe = 1;
};

SacnPacket buildSacnPacket(const SacnSource& source, std::uint8_t sequence, std::uint8_t options, const DmxFrame& frame);

inline constexpr std::size_t kArtDmxPacketSize = 530;
using ArtDmxPacket = std::array<std::uint8_t, kArtDmxPacketSize>;

// sequence 1-255 (0 would tell the node not to reorder).
ArtDmxPacket buildArtDmxPacket(int portAddress, std::uint8_t sequence, const DmxFrame& frame);

} // namespace corvela
