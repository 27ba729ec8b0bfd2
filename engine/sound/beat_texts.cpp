/*
 * Looks up a beat tracking text in the requested language, from a table built on the first call.
 */
#include "sound/beat_texts.h"

#include <array>
#include <map>

namespace corvela {

const std::string& beatText(Language language, BeatText text)
{
    using Texts = std::array<std::string, 4>; // German, English, French, Spanish
    static const std::map<BeatText, Texts> texts = {
        {BeatText::ModeLabel, {"Beat aus", "Beat from", "Beat par", "Beat por"}},
        {BeatText::ModeThreshold, {"Schwellwert", "Threshold", "Seuil", "Umbral"}},
        {BeatText::ModeTracking, {"Beat-Verfolgung", "Beat tracking", "Suivi du beat", "Seguimiento del pulso"}},
        {BeatText::Tempo, {"%1 BPM", "%1 BPM", "%1 BPM", "%1 BPM"}},
        {BeatText::NoTempo, {"--- BPM", "--- BPM", "--- BPM", "--- BPM"}},
        {BeatText::HoldsBeat, {"Im Takt", "On the beat", "Dans le temps", "En el pulso"}},
        {BeatText::InputSilent,
            {"Kein Signal am Eingang", "The input is silent", "Aucun signal en entrée", "La entrada está en silencio"}},
    };
    // Every BeatText has an entry. The arrays run German, English, French, Spanish, so
    // languageCode is taken as 1 to 4. The string returned lives as long as the static map.
    return texts.at(text)[static_cast<std::size_t>(languageCode(language) - 1)];
}

} // namespace corvela
