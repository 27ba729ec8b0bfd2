#pragma once
// The devices of this run, by number. Numbers only grow: a deleted device's number is not used
// again, so its window name ("Geraet" and the number) and menu entry ("G_" and the number) never
// stand for another device.

#include "devices/device_files.h"

#include <map>
#include <optional>

namespace corvela {

inline constexpr int kMostDevices = 100;

class DeviceRegistry {
public:
    // The number of a new device, or nothing once 100 devices were made in this run. `file` is
    // the device file it was read from (none for a new device).
    std::optional<int> add(DeviceSetup setup, const std::filesystem::path& file = {});
    void remove(int number);
    DeviceSetup* find(int number);
    const std::map<int, DeviceSetup>& devices() const { return devices_; }
    int made() const { return made_; }

    // The stem all files of the device are named by (deviceFileOf): its name, with " (2)" and so
    // on when a present device has the name's stem already, so two devices of one name keep
    // their device files, icon places and pictures apart. Devices of a group file are made in its
    // order, so each finds the files "save all" wrote for it again.
    const std::string& fileStem(int number) const;
    // The device file it was read from or saved to last; empty for a device never in a file.
    std::filesystem::path sourceFile(int number) const;
    // Its files follow a new name.
    void renamed(int number);
    // The device was written to this device file.
    void savedTo(int number, const std::filesystem::path& file);

private:
    struct Files {
        std::string stem;
        std::filesystem::path source;
    };
    std::string freeStem(const std::string& wanted, int number) const;

    std::map<int, DeviceSetup> devices_;
    std::map<int, Files> files_;
    int made_ = 0;
};

} // namespace corvela
