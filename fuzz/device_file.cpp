// Device files (.grt) read, written and read again, and device group files (.grg) read: what the
// program takes of a device file it must take again from its own file, unchanged.

#include "devices/device_files.h"
#include "devices/fader_assignment.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "input.grt");
    if (const auto content = taken([&] { return readDeviceFile(input); })) {
        require(content->device.channels.size() <= static_cast<std::size_t>(kDeviceColumns), "more than 60 channels");
        for (const int channel : content->device.channels)
            require(isChannel(channel), "a device channel outside 1-510");
        // Written from the desk the functions went to, as the program saves a device.
        Desk& desk = fresh<Desk>();
        applyDeviceFunctions(desk, content->functions);
        const WindowPlace place = content->place.value_or(WindowPlace{});
        const auto written = writtenAndRead(content->device, "written.grt",
            [&](const std::filesystem::path& file, const DeviceSetup& device) { writeDeviceFile(file, device, desk, place); },
            readDeviceFile);
        require(written.device == content->device, "a device changes when written and read again");
        require(written.place == content->place, "a device's window place changes when written and read again");
    }
    if (const auto files = taken([&] { return readDeviceGroupFile(input); })) {
        for (const auto& file : *files)
            require(file.find_first_not_of(' ') != std::string::npos, "a device group names a blank file");
    }
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string stem = deviceFileStem(name);
    require(!stem.empty() && stem.find_first_of("/\\") == std::string::npos && stem.find("..") == std::string::npos &&
            stem.front() != '.',
        "a device name leads out of its folder: " + stem);
    return 0;
}
