#pragma once
// Devices: one fixture's name, channels, trackball channels and area, with the function name and
// named values of each of its channels. A device file (.grt) holds one device; a device group
// file (.grg) names the device files of several. Readers read the whole file and return it only
// when every line is sound; otherwise they throw FileError naming the line.

#include "console/library.h"
#include "devices/groups.h"
#include "output/desk.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

// A device's channels (at most 60) and trackball area.
using DeviceSetup = FaderWindowSetup;

struct DeviceFunction {
    int channel = 0;
    ChannelFunction function;
    bool operator==(const DeviceFunction& other) const
    {
        return channel == other.channel && function.name == other.function.name && function.values == other.function.values;
    }
};

struct DeviceFileContent {
    DeviceSetup device;
    std::vector<DeviceFunction> functions; // one block per channel, in file order
    std::optional<WindowPlace> place;      // nothing: the file ends before it, or its width is 0
    bool operator==(const DeviceFileContent&) const = default;
};

DeviceFileContent readDeviceFile(const std::filesystem::path& file);
// The device with its channels' functions taken from the desk, in its channel order.
void writeDeviceFile(const std::filesystem::path& file, const DeviceSetup& device, const Desk& desk,
    const WindowPlace& place);
// What a device file's blocks give the desk: each channel's function name and named values
// (the slots after the last value cleared).
void applyDeviceFunctions(Desk& desk, const std::vector<DeviceFunction>& functions);

// The device files a device group file names, as written.
std::vector<std::string> readDeviceGroupFile(const std::filesystem::path& file);
void writeDeviceGroupFile(const std::filesystem::path& file, const std::vector<std::filesystem::path>& deviceFiles);

// A device name made a file name: its Windows-1252 form (a character the code page lacks becomes
// "_", so the name a device group file holds is the file's own), one line, without path
// separators, "..", control characters or leading dots and blanks; "Geraet" when nothing is
// left. Never leaves its folder.
std::string deviceFileStem(const std::string& name);

// Every file of a device is named here, by the one stem the device's files share: its device
// file (.grt), its stage icon's position file (.sgd) and its icon picture (.bmp).
enum class DeviceFileKind { Device, IconPosition, IconPicture };
std::filesystem::path deviceFileOf(const std::filesystem::path& folder, const std::string& stem, DeviceFileKind kind);

} // namespace corvela
