#include "devices/device_registry.h"

namespace corvela {

std::optional<int> DeviceRegistry::add(DeviceSetup setup)
{
    if (made_ >= kMostDevices)
        return std::nullopt;
    ++made_;
    devices_[made_] = std::move(setup);
    return made_;
}

DeviceSetup* DeviceRegistry::find(int number)
{
    const auto found = devices_.find(number);
    return found == devices_.end() ? nullptr : &found->second;
}

} // namespace corvela
