// network.ini, the settings of the network outputs: read, written and read again. Its
// addresses and CID also go through their own parsers, which must read back what they format.

#include "fuzz_support.h"
#include "output/network_settings.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "network.ini");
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
    NetworkSettings settings;
    try {
        settings = readNetworkSettings(input, Language::German);
    } catch (const FileError&) {
        return 0;
    }
    const auto file = scratchFolder() / "written.ini";
    writeNetworkSettings(file, settings);
    const NetworkSettings again =
        mustTake([&] { return readNetworkSettings(file); }, "the program refuses its own network.ini");
    require(again == settings, "network settings change when written and read again");
    return 0;
}
