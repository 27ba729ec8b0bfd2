// The start settings as corvela.ini and as the older ostrel.ini. The program keeps what a file
// holds up to its first faulty line and saves it as corvela.ini: that must read back the same.

#include "app/start_settings.h"
#include "files/line_text.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

namespace {

// The writer keeps every text one line of its file.
StartSettings asWritten(StartSettings settings)
{
    for (auto* text : {&settings.fontCharset, &settings.fontSize, &settings.fontName, &settings.fontStyle,
             &settings.languageLine, &settings.dataDirectory, &settings.lastSequenceFile})
        *text = oneLine(*text);
    // A saved file holds every key.
    settings.functionKeysRead = static_cast<int>(settings.functionKeys.size());
    return settings;
}

void savedReadsBack(const StartSettings& settings, const char* from)
{
    require(writtenAndRead(settings, "corvela.ini", writeStartSettings, readStartSettings) == asWritten(settings),
        std::string("start settings read from ") + from + " change when saved and read again");
    const int language = languageCode(languageFromSettingsLine(settings.languageLine));
    require(language >= 1 && language <= 4, "a language line gives a language outside the table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "input.ini");
    const auto current = readStartSettingsAsFarAsSound(input);
    savedReadsBack(current.values, "corvela.ini");
    if (current.fault)
        require(current.fault->file() == input, "a fault names another file");
    savedReadsBack(readLegacySettingsAsFarAsSound(input).values, "ostrel.ini");
    return 0;
}
