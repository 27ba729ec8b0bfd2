/*
 * Converts the network settings between their text form, one line per field in NetworkField order,
 * and a NetworkSettings value, checking each field on the way in. FieldParser keeps only the first
 * fault: every later call returns a placeholder without parsing, so the fault reported belongs to
 * the first bad field in parse order. Reading and writing go through the text-file helpers, and a
 * parse fault is thrown as a FileError on that field's line. Also parses and formats IPv4
 * addresses and CIDs, makes random CIDs and gives the sACN multicast group of a universe.
 */
#include "output/network_settings.h"

#include "files/text_file.h"
#include "output/network_texts.h"

#include <charconv>
#include <random>

namespace corvela {

namespace {

constexpr std::size_t index(NetworkField field) { return static_cast<std::size_t>(field); }

constexpr char kHexDigits[] = "0123456789abcdef";

// Both cases are accepted, so a CID typed in upper case parses too.
std::optional<int> hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return std::nullopt;
}

// The name survives the file's Windows-1252 lines unchanged and holds no control character.
bool storableName(const std::string& utf8)
{
    // A name that changes on the way to Windows-1252 and back is refused, since the file could not
    // store it as given.
    const std::string bytes = utf8ToWindows1252(utf8);
    if (windows1252ToUtf8(bytes) != utf8)
        return false;
    for (const unsigned char byte : bytes) {
        // Below 0x20, DEL, and the five bytes Windows-1252 leaves to control characters.
        if (byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
            byte == 0x9D)
            return false;
    }
    return true;
}

class FieldParser {
public:
    explicit FieldParser(const NetworkFieldTexts& texts) : texts_(texts) {}

    std::optional<NetworkSettingsFault> fault;

    // On a bad value the fault names the field and the allowed range, and min is returned; once
    // fault is set the whole settings are thrown away anyway.
    int number(NetworkField field, int min, int max)
    {
        if (fault)
            return min;
        const auto value = parseInteger(texts_[index(field)]);
        if (!value)
            fault = NetworkSettingsFault{field, NetworkFault::NotANumber, min, max};
        else if (*value < min || *value > max)
            fault = NetworkSettingsFault{field, NetworkFault::OutOfRange, min, max};
        else
            return static_cast<int>(*value);
        return min;
    }

    bool flag(NetworkField field)
    {
        if (fault)
            return false;
        const auto value = parseInteger(texts_[index(field)]);
        // Only the integers 0 and 1 are switches; anything else, a blank line included, is a
        // NotASwitch fault.
        if (value && (*value == 0 || *value == 1))
            return *value == 1;
        fault = NetworkSettingsFault{field, NetworkFault::NotASwitch, 0, 1};
        return false;
    }

    // Blank means no address; one that is needed and blank is a fault.
    std::optional<Ipv4Address> address(NetworkField field, bool needed)
    {
        if (fault)
            return std::nullopt;
        const std::string& text = texts_[index(field)];
        // Empty or only spaces counts as blank.
        if (text.find_first_not_of(' ') == std::string::npos) {
            if (needed)
                fault = NetworkSettingsFault{field, NetworkFault::AddressNeeded};
            return std::nullopt;
        }
        auto value = parseIpv4(text);
        if (!value)
            fault = NetworkSettingsFault{field, NetworkFault::NotAnAddress};
        return value;
    }

    std::string name(NetworkField field)
    {
        if (fault)
            return {};
        const std::string& text = texts_[index(field)];
        // The limit counts UTF-8 bytes, not characters.
        if (text.size() > kSacnSourceNameMax)
            fault = NetworkSettingsFault{field, NetworkFault::NameTooLong, 0, static_cast<long long>(kSacnSourceNameMax)};
        else if (!storableName(text))
            fault = NetworkSettingsFault{field, NetworkFault::NameNotPrintable};
        // The text is returned even when refused; fault decides whether it is used.
        return text;
    }

    Cid cid(NetworkField field)
    {
        if (fault)
            return {};
        const auto value = parseCid(texts_[index(field)]);
        if (!value) {
            fault = NetworkSettingsFault{field, NetworkFault::NotACid};
            return {};
        }
        return *value;
    }

private:
    const NetworkFieldTexts& texts_;
};

} // namespace

std::optional<Ipv4Address> parseIpv4(std::string_view text)
{
    Ipv4Address address{};
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t part = 0; part < address.size(); ++part) {
        if (part > 0) {
            if (position == end || *position != '.')
                return std::nullopt;
            ++position;
        }
        const char* const start = position;
        unsigned value = 0;
        const auto [stop, error] = std::from_chars(position, end, value);
        const auto digits = stop - start;
        if (error != std::errc() || digits == 0 || digits > 3 || value > 255 || (digits > 1 && *start == '0'))
            return std::nullopt;
        address[part] = static_cast<std::uint8_t>(value);
        position = stop;
    }
    if (position != end)
        return std::nullopt;
    return address;
}

std::string formatIpv4(const Ipv4Address& address)
{
    // Each byte is promoted to an integer by to_string, so 10 prints as "10", not as a character.
    return std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' + std::to_string(address[2]) + '.' +
        std::to_string(address[3]);
}

Cid makeCid()
{
    std::random_device source;
    std::uniform_int_distribution<int> byte(0, 255);
    Cid cid{};
    for (auto& value : cid)
        value = static_cast<std::uint8_t>(byte(source));
    // After 16 random bytes, the high nibble of byte 6 becomes 4 and the top two bits of byte 8
    // become 10, as in a random (version 4) UUID.
    cid[6] = static_cast<std::uint8_t>((cid[6] & 0x0F) | 0x40); // version 4
    cid[8] = static_cast<std::uint8_t>((cid[8] & 0x3F) | 0x80); // RFC 4122 variant
    return cid;
}

std::optional<Cid> parseCid(std::string_view text)
{
    constexpr std::size_t kLength = 36;
    if (text.size() != kLength)
        return std::nullopt;
    Cid cid{};
    std::size_t byte = 0;
    // Dashes must sit at 8, 13, 18 and 23, the 8-4-4-4-12 layout; every other pair of characters
    // is one byte, so the 32 hex digits fill all 16 bytes.
    for (std::size_t i = 0; i < kLength;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const auto high = hexValue(text[i]);
        const auto low = hexValue(text[i + 1]);
        if (!high || !low)
            return std::nullopt;
        cid[byte++] = static_cast<std::uint8_t>(*high * 16 + *low);
        i += 2;
    }
    return cid;
}

std::string formatCid(const Cid& cid)
{
    std::string text;
    for (std::size_t byte = 0; byte < cid.size(); ++byte) {
        // Dashes before bytes 4, 6, 8 and 10 give the layout parseCid expects, in lower case, so
        // formatted CIDs parse back.
        if (byte == 4 || byte == 6 || byte == 8 || byte == 10)
            text += '-';
        text += kHexDigits[cid[byte] >> 4];
        text += kHexDigits[cid[byte] & 0x0F];
    }
    return text;
}

// Every call makes a new CID; the other fields keep NetworkSettings' own defaults.
NetworkSettings defaultNetworkSettings()
{
    NetworkSettings settings;
    settings.sacn.cid = makeCid();
    return settings;
}

std::variant<NetworkSettings, NetworkSettingsFault> parseNetworkSettings(const NetworkFieldTexts& texts)
{
    FieldParser parse(texts);
    NetworkSettings settings;
    auto& sacn = settings.sacn;
    // Flags are parsed before the addresses that depend on them: the unicast address is needed
    // only with sACN on and not multicast, the Art-Net address only with Art-Net on. This order is
    // also the order in which the first fault is found.
    sacn.enabled = parse.flag(NetworkField::SacnEnabled);
    sacn.universe = parse.number(NetworkField::SacnUniverse, kSacnUniverseMin, kSacnUniverseMax);
    sacn.multicast = parse.flag(NetworkField::SacnMulticast);
    sacn.unicastAddress = parse.address(NetworkField::SacnUnicastAddress, sacn.enabled && !sacn.multicast);
    sacn.multicastInterface = parse.address(NetworkField::SacnMulticastInterface, false);
    sacn.priority = parse.number(NetworkField::SacnPriority, 0, kSacnPriorityMax);
    sacn.sourceName = parse.name(NetworkField::SacnSourceName);
    sacn.cid = parse.cid(NetworkField::SacnCid);

    auto& artNet = settings.artNet;
    artNet.enabled = parse.flag(NetworkField::ArtNetEnabled);
    artNet.net = parse.number(NetworkField::ArtNetNet, 0, kArtNetNetMax);
    artNet.subNet = parse.number(NetworkField::ArtNetSubNet, 0, kArtNetSubNetMax);
    artNet.universe = parse.number(NetworkField::ArtNetUniverse, 0, kArtNetUniverseMax);
    artNet.broadcast = parse.flag(NetworkField::ArtNetBroadcast);
    artNet.address = parse.address(NetworkField::ArtNetAddress, artNet.enabled);

    settings.ola.enabled = parse.flag(NetworkField::OlaEnabled);
    settings.ola.universe = parse.number(NetworkField::OlaUniverse, 0, kOlaUniverseMax);

    if (parse.fault)
        return *parse.fault;
    return settings;
}

NetworkFieldTexts networkSettingsTexts(const NetworkSettings& settings)
{
    // Each field is written in the form its parser reads: flags as "0" or "1", absent addresses as
    // blank lines.
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    const auto address = [](const std::optional<Ipv4Address>& value) {
        return value ? formatIpv4(*value) : std::string();
    };
    NetworkFieldTexts texts;
    const auto set = [&texts](NetworkField field, std::string text) { texts[index(field)] = std::move(text); };
    set(NetworkField::SacnEnabled, flag(settings.sacn.enabled));
    set(NetworkField::SacnUniverse, std::to_string(settings.sacn.universe));
    set(NetworkField::SacnMulticast, flag(settings.sacn.multicast));
    set(NetworkField::SacnUnicastAddress, address(settings.sacn.unicastAddress));
    set(NetworkField::SacnMulticastInterface, address(settings.sacn.multicastInterface));
    set(NetworkField::SacnPriority, std::to_string(settings.sacn.priority));
    set(NetworkField::SacnSourceName, settings.sacn.sourceName);
    set(NetworkField::SacnCid, formatCid(settings.sacn.cid));
    set(NetworkField::ArtNetEnabled, flag(settings.artNet.enabled));
    set(NetworkField::ArtNetNet, std::to_string(settings.artNet.net));
    set(NetworkField::ArtNetSubNet, std::to_string(settings.artNet.subNet));
    set(NetworkField::ArtNetUniverse, std::to_string(settings.artNet.universe));
    set(NetworkField::ArtNetBroadcast, flag(settings.artNet.broadcast));
    set(NetworkField::ArtNetAddress, address(settings.artNet.address));
    set(NetworkField::OlaEnabled, flag(settings.ola.enabled));
    set(NetworkField::OlaUniverse, std::to_string(settings.ola.universe));
    return texts;
}

NetworkSettings readNetworkSettings(const std::filesystem::path& file, Language language)
{
    const auto lines = readTextLines(file);
    NetworkFieldTexts texts;
    // Lines map one-to-one onto fields, so a missing line is reported at its 1-based number and an
    // extra one just after the last field.
    for (std::size_t line = 0; line < kNetworkFieldCount; ++line) {
        if (line >= lines.size())
            throw FileError(file, static_cast<int>(line) + 1, FileFault::EndsTooEarly);
        texts[line] = lines[line];
    }
    if (lines.size() > kNetworkFieldCount)
        throw FileError(file, static_cast<int>(kNetworkFieldCount) + 1, FileFault::GoesOnAfterLastValue);
    auto result = parseNetworkSettings(texts);
    if (const auto* fault = std::get_if<NetworkSettingsFault>(&result)) {
        // The field's index is its line's index, so the fault is thrown on the 1-based line where
        // that field's text was read.
        const std::size_t line = index(fault->field);
        // Told like the window tells it, naming the field.
        throw FileError(file, static_cast<int>(line) + 1, networkFaultText(language, *fault, texts[line]));
    }
    return std::get<NetworkSettings>(std::move(result));
}

void writeNetworkSettings(const std::filesystem::path& file, const NetworkSettings& settings)
{
    const auto texts = networkSettingsTexts(settings);
    writeTextLines(file, {texts.begin(), texts.end()});
}

Ipv4Address sacnMulticastGroup(int universe)
{
    return {239, 255, static_cast<std::uint8_t>(universe >> 8), static_cast<std::uint8_t>(universe & 0xFF)};
}

} // namespace corvela
