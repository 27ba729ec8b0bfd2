/*
 * Maps fader positions to channel levels through a per-channel reference, and turns levels into
 * converter output under the master. With reference 255 a level is 255 minus the position. With
 * reference 0 the level equals the position. Global-linked channels copy the global level, and
 * names and named values are read per channel.
 */
#include "output/desk.h"

#include <cmath>
#include <cstdlib>

namespace corvela {

Desk::Desk()
{
    sequencePermit.fill(1);
    faderReference.fill(255);
    flag.fill(kFlagNormal);
    mode.fill(ChannelMode::Plain);
}

int Desk::levelForPosition(int channel, int position) const
{
    // Example: reference 255 and position 55 give level 200, while reference 0 gives level 55.
    return std::abs(faderReference[channel] - position);
}

int Desk::positionForLevel(int channel) const
{
    return std::abs(faderReference[channel] - level[channel]);
}

std::uint8_t outputLevelOf(int level, ChannelMode mode, char flag, int master)
{
    // Non-mastered channels pass their level through unchanged, whatever their flag.
    if (mode != ChannelMode::Mastered)
        return static_cast<std::uint8_t>(level);
    const double m = master;
    double scaled = 0;
    // Example: level 200 with master 128 gives 200*128/255 = 100.4, so 100. Inverted, it gives 255
    // - 55*128/255 = 227.4, so 227.
    if (flag == kFlagInverted)
        scaled = 255.0 - (255.0 - level) * m / 255.0;
    else
        scaled = level * m / 255.0;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));
}

std::uint8_t Desk::outputLevel(int channel) const
{
    return outputLevelOf(level[channel], mode[channel], flag[channel], master());
}

void Desk::computeOutputLevels()
{
    for (int channel = 1; channel <= kChannelCount; ++channel)
        output[channel] = outputLevel(channel);
}

void Desk::invertChannel(int channel)
{
    // 255 becomes 0 and 0 becomes 255, so the flag marks inverted exactly when the reference is 0.
    faderReference[channel] = std::abs(faderReference[channel] - 255);
    flag[channel] = faderReference[channel] == 0 ? kFlagInverted : kFlagNormal;
}

void Desk::applyGlobalLink()
{
    // globalChannel is the channel number minus 1, so 0..509 reads channels 1..510. Outside that
    // range the last globalLevel stays.
    if (globalChannel >= 0 && globalChannel < kChannelCount)
        globalLevel = level[globalChannel + 1];
    const auto linked = static_cast<std::uint8_t>(globalLevel & 0xFF);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (mode[channel] == ChannelMode::GlobalLinked)
            level[channel] = linked;
    }
}

std::string Desk::displayName(int channel) const
{
    const auto& name = functionName[channel];
    // This matches an empty name too, so channel 12 with "" or "   " shows "Fader12".
    if (name.find_first_not_of(' ') == std::string::npos)
        return "Fader" + std::to_string(channel);
    return name;
}

std::string Desk::faderHint(int channel) const
{
    return isChannel(channel) ? displayName(channel) : std::string("No Function");
}

void Desk::fillBlankName(int channel)
{
    functionName.set(channel, displayName(channel));
}

int Desk::usedNamedValues(int channel) const
{
    int used = 0;
    // Counts only the leading used slots: the count stops at the first empty name.
    while (used < kNamedValueSlots && !namedValues[channel][used].name.empty())
        ++used;
    return used;
}

} // namespace corvela
