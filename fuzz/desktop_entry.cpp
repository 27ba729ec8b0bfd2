// The text/plain application's desktop entry, as the desktop hands it over, and the command
// line built from it: the library's path stays whole in its own argument whatever it holds.

#include "app/launch_command.h"
#include "fuzz_support.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace corvela;
using namespace corvela::fuzz;

namespace {

std::size_t argumentsHolding(const std::vector<std::string>& command, const std::string& text)
{
    std::size_t count = 0;
    for (const std::string& argument : command)
        count += argument.find(text) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // A path that may hold blanks, quotes, % and line breaks, as a folder name can.
    const std::string path = "/data/" + input.ConsumeRandomLengthString(40) + ".bib";
    const std::string entryText = input.ConsumeRemainingBytesAsString();
    const auto entry = parseDesktopEntry(entryText);
    if (!entry)
        return 0;
    require(entryText.find("Exec") != std::string::npos, "an entry without an Exec key was taken");

    const auto command = launchCommand(*entry, "/apps/editor.desktop", path, "file://" + path);
    const auto plain = launchCommand(*entry, "/apps/editor.desktop", "/data/x.bib", "file:///data/x.bib");
    require(command.has_value() == plain.has_value(), "the file's path decides whether the entry can start");
    if (!command)
        return 0;
    require(!command->front().empty(), "a command without a program");
    require(command->size() == plain->size(), "the file's path splits into further arguments");
    require(argumentsHolding(*command, path) >= 1, "the command does not name the file");
    return 0;
}
