#pragma once
// The program's folders. The process's current directory is never changed: bare file names
// resolve against the working directory held here.

#include <filesystem>
#include <string>

namespace corvela {

struct Directories {
    std::filesystem::path program;      // settings files live here
    std::filesystem::path data;         // first folder of every file dialog
    std::filesystem::path previousData; // last folder chosen; the manual is opened from it
    std::filesystem::path working;

    explicit Directories(const std::filesystem::path& programDirectory = {});

    std::filesystem::path resolve(const std::filesystem::path& name) const;
    // Preset of the data directory question.
    std::filesystem::path dataDirectoryPreset();
    // Takes a new data directory; false (nothing changed) when it is not an existing folder.
    bool chooseDataDirectory(const std::string& answer);
};

} // namespace corvela
