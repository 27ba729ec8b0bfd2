#pragma once
// Settings of the network outputs (sACN, Art-Net, OLA), kept in "network.ini" in the program
// folder. Every value the operator types or a file holds passes one parser, which names the
// field (and so the file line) of the first fault.

#include "app/language.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvela {

inline constexpr int kSacnUniverseMin = 1;
inline constexpr int kSacnUniverseMax = 63999;
inline constexpr int kSacnPriorityMax = 200;
inline constexpr int kSacnDefaultPriority = 100;
inline constexpr std::size_t kSacnSourceNameMax = 63; // UTF-8 bytes; the packet field ends with a zero
inline constexpr int kArtNetNetMax = 127;
inline constexpr int kArtNetSubNetMax = 15;
inline constexpr int kArtNetUniverseMax = 15;
inline constexpr int kOlaUniverseMax = 65535;

using Ipv4Address = std::array<std::uint8_t, 4>;
using Cid = std::array<std::uint8_t, 16>;

// Dotted quad, four numbers 0-255 without leading zeros or anything around them.
std::optional<Ipv4Address> parseIpv4(std::string_view text);
std::string formatIpv4(const Ipv4Address& address);

// A random version-4 UUID: the sACN source's CID, made once and kept in the file.
Cid makeCid();
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", hex digits in either case.
std::optional<Cid> parseCid(std::string_view text);
std::string formatCid(const Cid& cid);

struct SacnSettings {
    bool enabled = false;
    int universe = 1;
    bool multicast = true;
    std::optional<Ipv4Address> unicastAddress;   // required when not multicast
    std::optional<Ipv4Address> multicastInterface; // this computer's address; none: the system's choice
    int priority = kSacnDefaultPriority;
    std::string sourceName = "Corvela"; // UTF-8
    Cid cid{};
    bool operator==(const SacnSettings&) const = default;
};

struct ArtNetSettings {
    bool enabled = false;
    int net = 0;
    int subNet = 0;
    int universe = 0;
    bool broadcast = false;              // true: address is a directed broadcast address
    std::optional<Ipv4Address> address;  // required while enabled
    bool operator==(const ArtNetSettings&) const = default;
    // The 15-bit Port-Address: net, sub-net and universe.
    int portAddress() const { return (net << 8) | (subNet << 4) | universe; }
};

struct OlaSettings {
    bool enabled = false;
    int universe = 1;
    bool operator==(const OlaSettings&) const = default;
};

struct NetworkSettings {
    SacnSettings sacn;
    ArtNetSettings artNet;
    OlaSettings ola;
    bool operator==(const NetworkSettings&) const = default;
};

// Everything off, with a fresh CID.
NetworkSettings defaultNetworkSettings();

// One entry per value, in the order of the file's lines (line = index + 1).
enum class NetworkField {
    SacnEnabled,
    SacnUniverse,
    SacnMulticast,
    SacnUnicastAddress,
    SacnMulticastInterface,
    SacnPriority,
    SacnSourceName,
    SacnCid,
    ArtNetEnabled,
    ArtNetNet,
    ArtNetSubNet,
    ArtNetUniverse,
    ArtNetBroadcast,
    ArtNetAddress,
    OlaEnabled,
    OlaUniverse,
};
inline constexpr std::size_t kNetworkFieldCount = static_cast<std::size_t>(NetworkField::OlaUniverse) + 1;
using NetworkFieldTexts = std::array<std::string, kNetworkFieldCount>;

enum class NetworkFault {
    NotANumber,     // min and max give the range
    OutOfRange,     // min and max give the range
    NotASwitch,     // only "0" and "1"
    NotAnAddress,   // not a dotted IPv4 address
    AddressNeeded,  // the output needs an address for its mode
    NameTooLong,    // max gives the byte limit
    NameNotPrintable,
    NotACid,
};

struct NetworkSettingsFault {
    NetworkField field;
    NetworkFault fault;
    long long min = 0;
    long long max = 0;
    bool operator==(const NetworkSettingsFault&) const = default;
};

// Parses the texts of every field; an address or switch is checked even while its output is off.
std::variant<NetworkSettings, NetworkSettingsFault> parseNetworkSettings(const NetworkFieldTexts& texts);
// The texts the parser reads back to the same settings.
NetworkFieldTexts networkSettingsTexts(const NetworkSettings& settings);

// Reads "network.ini"; throws FileError naming the line of the first fault, the reason in the
// given language.
NetworkSettings readNetworkSettings(const std::filesystem::path& file, Language language = Language::English);
void writeNetworkSettings(const std::filesystem::path& file, const NetworkSettings& settings);

// The E1.31 multicast group of a universe: 239.255.hi.lo.
Ipv4Address sacnMulticastGroup(int universe);

} // namespace corvela
