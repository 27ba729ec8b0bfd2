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
    // The number of a new device, or nothing once 100 devices were made in this run.
    std::optional<int> add(DeviceSetup setup);
    void remove(int number) { devices_.erase(number); }
    DeviceSetup* find(int number);
    const std::map<int, DeviceSetup>& devices() const { return devices_; }
    int made() const { return made_; }

private:
    std::map<int, DeviceSetup> devices_;
    int made_ = 0;
};

} // namespace corvela
