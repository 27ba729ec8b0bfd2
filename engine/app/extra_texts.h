#pragma once
// Messages the desk adds to the numbered texts: refusals of input that would otherwise have
// been taken silently or half-way.

#include "app/language.h"

#include <string>

namespace corvela {

enum class ExtraText {
    FolderMissing,       // data directory that does not exist
    AllValuesUsed,       // no free named-value slot on the channel
    ReservedValueName,   // a named value called "Channel..." or "Ende"
    ChannelOutOfRange,   // a channel number outside 1..510
};

const std::string& extraText(Language language, ExtraText text);

} // namespace corvela
