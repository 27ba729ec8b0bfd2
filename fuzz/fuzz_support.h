#pragma once
// Shared by the fuzz targets: the input as a file in a scratch folder of this process, and the
// faults that make libFuzzer keep an input.

#include "files/line_text.h"
#include "files/text_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace corvela::fuzz {

// In the temporary folder, which scripts/fuzz puts in memory: every input is written and read
// several times.
inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        auto made = std::filesystem::temp_directory_path() / ("corvela-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

// An object as a default one, made once: the desk and the scene store are large enough that
// building them afresh for every input would take most of the time. Slot tells apart several
// objects of one type in use at once.
template <typename T, int Slot = 0>
T& fresh()
{
    static const T pristine{};
    static T object{};
    object = pristine;
    return object;
}

inline std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    const auto file = scratchFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

[[noreturn]] inline void fault(const std::string& what)
{
    std::fprintf(stderr, "\n*** %s\n", what.c_str());
    std::abort();
}

inline void require(bool holds, const std::string& what)
{
    if (!holds)
        fault(what);
}

// Runs a read that must not refuse, such as reading what the program wrote itself.
template <typename Read>
auto mustTake(Read read, const std::string& refusal)
{
    try {
        return read();
    } catch (const FileError& error) {
        fault(refusal + ": " + error.what());
    }
}

// What a reader takes of the input, or nothing when it refuses it.
template <typename Read>
auto taken(Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// Writes a value into a scratch file of that name and reads it back; the program must take
// its own file.
template <typename Value, typename Write, typename Read>
auto writtenAndRead(const Value& value, const std::string& name, Write write, Read read)
{
    const auto file = scratchFolder() / name;
    write(file, value);
    return mustTake([&] { return read(file); }, "the program refuses its own " + name);
}

// Any text, as typed or pasted (UTF-8 or not).
inline std::string anyText(FuzzedDataProvider& in, std::size_t longest = 300)
{
    return in.ConsumeRandomLengthString(longest);
}

// A name as the program keeps it once its entry check has passed: one line, at most 255
// characters, every character one Windows-1252 holds (the check refuses the others).
inline std::string enteredName(FuzzedDataProvider& in)
{
    const std::string typed = storableName(anyText(in));
    return charactersWithoutWindows1252(typed).empty() ? typed : storableName(windows1252Form(typed, '_'));
}

} // namespace corvela::fuzz
