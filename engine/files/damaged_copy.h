#pragma once
// A file that failed to load is kept before a save replaces it, so nothing the operator had is lost.

#include <filesystem>

namespace corvela {

// Copies the file to "<name>.damaged" beside it, or "<name>.damaged2", ... when that exists
// already; returns the copy. Throws FileError when the copy cannot be made.
std::filesystem::path keepDamagedCopy(const std::filesystem::path& file);

} // namespace corvela
