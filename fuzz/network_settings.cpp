// network.ini, the settings of the network outputs: read, written and read again. Its
// addresses and CID also go through their own parsers, which must read back what they format.

#include "fuzz_support.h"
#include "output/network_settings.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "input.ini");
    try {
        for (const std::string& line : readTextLines(input)) {
            if (const auto address = parseIpv4(line))
                require(parseIpv4(formatIpv4(*address)) == address, "an address does not read back as itself");
            if (const auto cid = parseCid(line))
                require(parseCid(formatCid(*cid)) == cid, "a CID does not read back as itself");
        }
    } catch (const FileError&) {
        return 0;
    }
    if (const auto settings = taken([&] { return readNetworkSettings(input, Language::German); })) {
        const auto read = [](const std::filesystem::path& file) { return readNetworkSettings(file); };
        require(writtenAndRead(*settings, "network.ini", writeNetworkSettings, read) == *settings,
            "network settings change when written and read again");
    }
    return 0;
}
