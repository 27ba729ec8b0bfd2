// An icon position file (.sgd) read, written and read again, and its place used for a device's files.

#include "devices/device_files.h"
#include "devices/stage_plan.h"
#include "fuzz_support.h"

#include <algorithm>

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "Spot.sgd");
    if (const auto place = taken([&] { return readIconPositionFile(input); })) {
        require(writtenAndRead(*place, "written.sgd", writeIconPositionFile, readIconPositionFile) == *place,
            "an icon place changes when written and read again");
    }
    // The same bytes as a device name: its files never leave their folder.
    const std::string name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 300));
    const auto folder = scratchFolder() / "Stages";
    for (const auto kind : {DeviceFileKind::IconPosition, DeviceFileKind::IconPicture}) {
        const auto file = deviceFileOf(folder, name, kind);
        require(file.parent_path() == folder && file.filename() != ".." && !file.stem().empty(),
            "the device name leads out of the Stages folder: " + file.string());
    }
    return 0;
}
