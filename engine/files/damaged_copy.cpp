/*
 * Copies a file that failed to load to the first free "<name>.damaged", "<name>.damaged2", ...
 * path beside it.
 */
#include "files/damaged_copy.h"

#include "files/text_file.h"

#include <string>
#include <system_error>

namespace corvela {

std::filesystem::path keepDamagedCopy(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path copy;
    for (int number = 1;; ++number) {
        copy = file;
        copy += number == 1 ? ".damaged" : ".damaged" + std::to_string(number);
        // symlink_status is used so that a link that leads nowhere also marks the name as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(copy, error)))
            break;
    }
    // With copy_options::none, copy_file fails instead of overwriting if the target has appeared
    // meanwhile.
    if (!std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, error))
        throw FileError(copy, 0, FileFault::CannotKeepDamagedCopy, {error.message()});
    return copy;
}

} // namespace corvela
