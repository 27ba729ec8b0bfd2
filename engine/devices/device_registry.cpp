/*
 * Keeps each device of the run under its number in two maps, its setup and its files (stem and
 * source path), which add fills together and remove empties together. freeStem keeps stems apart
 * across present devices, and a stem follows a new name only when renamed is called.
 */
#include "devices/device_registry.h"

namespace corvela {

std::optional<int> DeviceRegistry::add(DeviceSetup setup, const std::filesystem::path& file)
{
    // made_ counts every device ever added, removed ones included, so the limit is on devices made
    // in this run, not on devices present.
    if (made_ >= kMostDevices)
        return std::nullopt;
    // Numbering starts at 1, and a removed number is never given again.
    ++made_;
    files_[made_] = {freeStem(deviceFileStem(setup.name), made_), file};
    devices_[made_] = std::move(setup);
    return made_;
}

void DeviceRegistry::remove(int number)
{
    devices_.erase(number);
    files_.erase(number);
}

DeviceSetup* DeviceRegistry::find(int number)
{
    const auto found = devices_.find(number);
    return found == devices_.end() ? nullptr : &found->second;
}

const std::string& DeviceRegistry::fileStem(int number) const
{
    // A static empty string, so the returned reference stays valid for an unknown number.
    static const std::string none;
    const auto found = files_.find(number);
    return found == files_.end() ? none : found->second.stem;
}

std::filesystem::path DeviceRegistry::sourceFile(int number) const
{
    const auto found = files_.find(number);
    return found == files_.end() ? std::filesystem::path() : found->second.source;
}

void DeviceRegistry::renamed(int number)
{
    const auto device = devices_.find(number);
    const auto files = files_.find(number);
    if (device != devices_.end() && files != files_.end())
        files->second.stem = freeStem(deviceFileStem(device->second.name), number);
}

void DeviceRegistry::savedTo(int number, const std::filesystem::path& file)
{
    const auto files = files_.find(number);
    if (files == files_.end())
        return;
    files->second.source = file;
}

std::string DeviceRegistry::freeStem(const std::string& wanted, int number) const
{
    const auto taken = [&](const std::string& stem) {
        for (const auto& [other, files] : files_) {
            if (other != number && files.stem == stem)
                return true;
        }
        return false;
    };
    std::string chosen = wanted;
    // Tries the wanted stem, then " (2)", " (3)" and so on, always added to the wanted stem: with
    // "Spot" and "Spot (2)" held by other devices it returns "Spot (3)". The device itself is
    // skipped, so keeping a name keeps its stem.
    for (int copy = 2; taken(chosen); ++copy)
        chosen = wanted + " (" + std::to_string(copy) + ")";
    return chosen;
}

} // namespace corvela
