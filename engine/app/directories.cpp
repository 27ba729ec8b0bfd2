/*
 * Keeps the program's folders, all starting at the program folder. Relative names resolve against
 * working, and a chosen data folder that exists becomes data, working and previous folder at once.
 */
#include "app/directories.h"

namespace corvela {

Directories::Directories(const std::filesystem::path& programDirectory)
    : program(programDirectory), data(programDirectory), previousData(programDirectory), working(programDirectory)
{
}

std::filesystem::path Directories::resolve(const std::filesystem::path& name) const
{
    return name.is_absolute() ? name : working / name;
}

std::filesystem::path Directories::dataDirectoryPreset()
{
    data = working;
    if (data.string().size() < 5)
        data = previousData;
    return data;
}

bool Directories::chooseDataDirectory(const std::string& answer)
{
    std::error_code error;
    const auto chosen = resolve(answer);
    // Without the empty check, resolve would name working itself, which is an existing folder, and
    // it would be accepted.
    if (answer.empty() || !std::filesystem::is_directory(chosen, error))
        return false;
    data = chosen.lexically_normal();
    working = data;
    previousData = data;
    return true;
}

} // namespace corvela
