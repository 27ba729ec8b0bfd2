// A show's manifest read, written and read again; every part path it takes stays inside the
// show folder. The list of recent shows and a show's sound settings (kept without the password
// lines) are read from the same input.

#include "app/show.h"
#include "sound/sound_settings.h"
#include "fuzz_support.h"

#include <algorithm>

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, kShowManifestName);
    if (const auto manifest = taken([&] { return readShowManifest(input); })) {
        for (const auto& part : manifest->parts) {
            const auto file = showPartFile("/show", part).lexically_normal();
            // A name may hold two dots ("show..old"); a step of its own may not.
            const bool stepsUp = std::any_of(file.begin(), file.end(), [](const auto& step) { return step == ".."; });
            require(file.string().starts_with("/show/") && !stepsUp, "a part path leaves the show folder: " + part.path);
        }
        require(writtenAndRead(*manifest, "written.ini", writeShowManifest, readShowManifest) == *manifest,
            "the manifest changes when written and read again");
    }
    if (const auto shows = taken([&] { return readRecentShows(input); })) {
        require(shows->size() <= static_cast<std::size_t>(kMostRecentShows), "more than five recent shows");
        require(writtenAndRead(*shows, "shows.ini", writeRecentShows, readRecentShows) == *shows,
            "the recent shows change when written and read again");
    }
    if (const auto sound = taken([&] { return readShowSoundSettings(input, SoundSettings{}); })) {
        const auto written = writtenAndRead(*sound, "sndctrl.ini", writeShowSoundSettings,
            [](const std::filesystem::path& file) { return readShowSoundSettings(file, SoundSettings{}); });
        require(written == *sound, "a show's sound settings change when written and read again");
        require(readSoundControlFile(scratchFolder() / "sndctrl.ini", SoundSettings{}).password.kind ==
                StoredPassword::Kind::Empty,
            "a show's sound settings carry a password line");
    }
    return 0;
}
