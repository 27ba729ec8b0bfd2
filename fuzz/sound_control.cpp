// "sndctrl.ini" read, written and read again: the sound settings and the password lines must
// come back as they were. An older file's clear-text password is not hashed here (the hash
// takes 64 MiB and a tenth of a second); its decoding is checked instead. The bands the file
// sets then analyse the input itself as a recorded block: bars stay inside their range and
// channel lists name only the desk's channels.

#include "fuzz_support.h"
#include "sound/sound_control.h"
#include "sound/sound_settings.h"

#include <algorithm>
#include <cmath>

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = taken([&] { return readSoundControlFile(inputFile(data, size, "sndctrl.ini"), SoundSettings{}); });
    if (!read)
        return 0;
    const PasswordLines& lines = read->password;
    require(lines.clearText.empty() || lines.hash.empty(), "a password read both as hash and as text");
    StoredPassword password = StoredPassword::empty();
    if (lines.kind == StoredPassword::Kind::None)
        password = StoredPassword{};
    else if (!lines.hash.empty())
        password = StoredPassword::fromHash(lines.hash);
    const auto file = scratchFolder() / "written.ini";
    writeSoundControlFile(file, read->sound, password);
    const auto again = mustTake([&] { return readSoundControlFile(file, SoundSettings{}); }, "the program refuses its own sndctrl.ini");
    require(again.sound == read->sound, "sound settings change when written and read again");
    require(storedPasswordOf(again.password) == password, "the password changes when written and read again");

    SoundSettings settings = read->sound;
    SoundControl control(settings);
    Desk& desk = fresh<Desk>();
    MacroRunner macros(desk);
    control.start(kSampleRateItems[static_cast<std::size_t>(settings.sampleRateIndex)], {});
    const std::vector<std::uint8_t> block(data, data + std::min<std::size_t>(size, kAnalysisSamples));
    const SoundBlockReport report = control.processBlock(block, Clock::Duration(0), desk, {}, macros);
    for (const int bar : report.bars)
        require(bar >= 0 && bar <= kBandBarMaximum, "a band bar outside 0..26000");
    for (const SoundBand& band : settings.bands) {
        for (const int channel : readBandChannels(band.channelList).channels)
            require(isChannel(channel), "a channel list names a channel the desk does not have");
        // The band editor takes the same texts.
        if (const auto frequency = frequencyOfCaption(bandCaptionOf(band.channelList)))
            require(std::isfinite(*frequency), "a band caption gives a frequency that is no number");
    }
    return 0;
}
