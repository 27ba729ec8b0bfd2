// "sndctrl.ini" read, written and read again: the sound settings and the password lines must
// come back as they were. An older file's clear-text password is not hashed here (the hash
// takes 64 MiB and a tenth of a second); its decoding is checked instead.

#include "fuzz_support.h"
#include "sound/sound_settings.h"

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
    return 0;
}
