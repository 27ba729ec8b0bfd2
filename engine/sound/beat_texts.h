#pragma once
// The texts of the sound control's beat tracking, in the four languages.

#include "app/language.h"

#include <string>

namespace corvela {

enum class BeatText {
    ModeLabel,        // caption of the mode choice
    ModeThreshold,    // the block level reaching the threshold
    ModeTracking,     // the beat tracker
    Tempo,            // %1 the tempo in BPM, one decimal
    NoTempo,          // no tempo found yet
    HoldsBeat,        // the lamp's caption
    InputSilent,      // the input brings no sound
};

const std::string& beatText(Language language, BeatText text);

} // namespace corvela
