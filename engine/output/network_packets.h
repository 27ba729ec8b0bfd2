#pragma once
// The frames the network outputs send and the UDP packet layouts: the E1.31 (sACN) data and
// universe discovery packets, and the Art-Net 4 ArtDmx, ArtPoll and ArtPollReply packets.

#include "output/desk.h"
#include "output/network_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// E1.31 universe discovery: the universes a source sends, every ten seconds, to the discovery
// universe. One page holds up to 512 universes; the desk sends one.
inline constexpr int kSacnDiscoveryUniverse = 64214;
inline constexpr int kSacnDiscoveryIntervalSeconds = 10;
std::vector<std::uint8_t> buildSacnDiscoveryPacket(const SacnSource& source, const std::vector<int>& universes);

// ArtPoll (the controllers' "who is there") is answered with an ArtPollReply that describes the
// desk as a controller with one input port on its port-address.
bool isArtPoll(std::span<const std::uint8_t> packet);
inline constexpr std::size_t kArtPollReplySize = 239;
using ArtPollReplyPacket = std::array<std::uint8_t, kArtPollReplySize>;
ArtPollReplyPacket buildArtPollReply(const Ipv4Address& ownAddress, int portAddress);

} // namespace corvela
