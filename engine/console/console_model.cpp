/*
 * Models the console's bank of faders as a window over the desk's channels. firstChannel_, set by
 * choosePage or scrollTo, maps each fader to a channel, and faderPosition_ keeps each fader's last
 * position. desk_.faderSync decides whether faderMoved writes a level back: refresh turns it on
 * while pulling the faders to the desk levels, and applyFlashType turns it off to recompute levels
 * from the stored positions. Flash buttons save the level in flashBackup on press and restore it
 * on release.
 */
#include "console/console_model.h"

#include "console/library.h"
#include "devices/column_levels.h"
#include "files/line_text.h"
#include "files/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvela {

ConsoleModel::ConsoleModel(Desk& desk) : desk_(desk)
{
    // 255 is the position positionForTypedValue gives for value 0 on a channel with reference 255.
    faderPosition_.fill(255);
}

int ConsoleModel::channelOfFader(int fader) const
{
    const int channel = firstChannel_ + fader - 1;
    // Faders past the last channel map to 0: with firstChannel_ at 505, fader 7 would be 511 and
    // counts as no channel.
    return channel <= kChannelCount ? channel : 0;
}

bool ConsoleModel::faderEnabled(int fader) const
{
    // Faders 5..12 are disabled only with the reduced channel range and only on page 6.
    return !(desk_.channelRange == kReducedChannelRange && currentPage_ == 6 && fader >= 5);
}

std::string ConsoleModel::pageCaption(int page)
{
    const int first = page * 12 - 11;
    // The last page is capped, so page 43 reads "505-510".
    const int last = std::min(page * 12, kChannelCount);
    return std::to_string(first) + "-" + std::to_string(last);
}

std::string ConsoleModel::buttonCaption(int fader) const
{
    const int channel = channelOfFader(fader);
    return channel ? std::to_string(channel) : std::string();
}

std::string ConsoleModel::valueLabel(int fader) const
{
    return columnLabel(desk_, channelOfFader(fader));
}

int ConsoleModel::selectionStart(int fader) const
{
    return columnSelection(desk_, channelOfFader(fader), faderPosition_[fader]);
}

std::string ConsoleModel::faderHint(int fader) const
{
    return desk_.faderHint(channelOfFader(fader));
}

void ConsoleModel::faderMoved(int fader, int position)
{
    faderPosition_[fader] = position;
    const int channel = channelOfFader(fader);
    if (!channel)
        return;
    // The position is always remembered, but the level is written only when faderSync is off. This
    // lets refresh move the faders without rewriting the levels.
    if (!desk_.faderSync) {
        desk_.level[channel] = static_cast<std::uint8_t>(desk_.levelForPosition(channel, position));
        // globalChannel is stored zero-based (flashPress sets it to channel - 1), hence the + 1.
        if (channel == desk_.globalChannel + 1)
            desk_.globalLevel = desk_.level[channel];
    }
}

void ConsoleModel::masterMoved(int position)
{
    desk_.masterPosition = position;
    const bool wasSync = desk_.faderSync;
    // faderSync is on during this rerun, so positions are stored again but no level is rewritten.
    desk_.faderSync = true;
    rerunFaderChanges();
    desk_.faderSync = wasSync;
}

void ConsoleModel::rerunFaderChanges()
{
    for (int fader = 1; fader <= kConsoleFaders; ++fader)
        faderMoved(fader, faderPosition_[fader]);
}

void ConsoleModel::refresh()
{
    if (firstChannel_ == 0)
        return;
    desk_.applyGlobalLink();
    // faderSync is left false afterwards whatever it was before, unlike masterMoved and
    // applyFlashType, which restore it.
    desk_.faderSync = true;
    for (int fader = 1; fader <= kConsoleFaders; ++fader) {
        const int channel = channelOfFader(fader);
        if (channel)
            faderMoved(fader, desk_.positionForLevel(channel));
    }
    desk_.faderSync = false;
}

void ConsoleModel::fillNamesFrom(int first)
{
    for (int fader = 1; fader <= kConsoleFaders; ++fader) {
        const int channel = first + fader - 1;
        if (isChannel(channel))
            desk_.fillBlankName(channel);
    }
}

void ConsoleModel::choosePage(int page)
{
    page = std::clamp(page, 1, kPageCount);
    const int lastOfPage = page * 12; // "505-510" counts as "505-516"
    currentPage_ = page;
    chosenPage_ = page;
    // The scroll position is capped at kLastScrollPosition but firstChannel_ is not, so on the
    // last page the faders beyond 510 map to channel 0.
    scrollPosition_ = std::clamp(lastOfPage - 11, 1, kLastScrollPosition);
    firstChannel_ = page * 12 - 11;
    // Blank names are filled for all channels here, while scrollTo fills only the twelve now on
    // the faders.
    for (int channel = 1; channel <= kChannelCount; ++channel)
        desk_.fillBlankName(channel);
    refresh();
}

void ConsoleModel::scrollTo(int position)
{
    position = std::clamp(position, 1, kLastScrollPosition);
    scrollPosition_ = position;
    firstChannel_ = position;
    fillNamesFrom(position);
    refresh();
}

void ConsoleModel::holdFlash(int channel, bool held)
{
    auto& flag = flashHeld_[static_cast<std::size_t>(channel)];
    // Pressing or releasing again in the same state does not notify the listener.
    if (flag == held)
        return;
    flag = held;
    if (flashListener_)
        flashListener_();
}

void ConsoleModel::flashPress(int channel, FlashModifiers modifiers)
{
    if (!isChannel(channel))
        return;
    holdFlash(channel, true);
    auto& level = desk_.level[channel];
    desk_.flashBackup[channel] = level;
    // A switch channel latches: any level other than 127 flips to 0 if above 127 and to 255
    // otherwise. The backup takes the new level, so the release keeps it. A level of exactly 127
    // falls through to an ordinary flash.
    if (desk_.flag[channel] == kFlagSwitch && level != 127) {
        level = level > 127 ? 0 : 255;
        desk_.flashBackup[channel] = level;
        return;
    }
    // With Alt or Ctrl held, the press only changes the channel's mode. The held state and the
    // backup are still set, so the release restores the unchanged level.
    if (modifiers.alt || modifiers.ctrl) {
        changeModeByModifiers(channel, modifiers);
        return;
    }
    if (desk_.mode[channel] == ChannelMode::GlobalLinked) {
        desk_.flashBackup[channel] = level;
        // The flash drives the level to the fader reference: 255 for a normal channel, 0 for an
        // inverted one.
        level = static_cast<std::uint8_t>(desk_.faderReference[channel]);
        desk_.globalChannel = channel - 1;
    } else {
        level = static_cast<std::uint8_t>(desk_.faderReference[channel]);
        desk_.globalChannel = -1;
    }
    refresh();
}

void ConsoleModel::flashRelease(int channel)
{
    if (!isChannel(channel))
        return;
    desk_.level[channel] = desk_.flashBackup[channel];
    refresh();
    holdFlash(channel, false);
}

bool ConsoleModel::applyFlashType(int channel, const std::string& answer)
{
    if (!isChannel(channel))
        return false;
    // Blanks and case are ignored; "F" and "C" stand for "T" and "S".
    std::string type = upperCase(trimmedBlanks(answer));
    if (type == "F")
        type = "T";
    if (type == "C")
        type = "S";
    if (type == "S")
        desk_.flag[channel] = kFlagSwitch;
    else if (type == "T")
        desk_.flag[channel] = kFlagNormal;
    else if (type == "I") {
        desk_.flag[channel] = desk_.flag[channel] == kFlagInverted ? kFlagNormal : kFlagInverted;
        // This flips the reference between 255 and 0, since |0 - 255| = 255 and |255 - 255| = 0.
        desk_.faderReference[channel] = std::abs(desk_.faderReference[channel] - 255);
    } else {
        return false;
    }
    const bool wasSync = desk_.faderSync;
    // With faderSync off, each fader's stored position is turned back into a level under the new
    // reference.
    desk_.faderSync = false;
    rerunFaderChanges();
    desk_.faderSync = wasSync;
    return true;
}

void ConsoleModel::changeModeByModifiers(int channel, FlashModifiers modifiers)
{
    if (!isChannel(channel))
        return;
    auto& mode = desk_.mode[channel];
    // Alt wins when both modifiers are held; each modifier toggles between its own mode and Plain.
    if (modifiers.alt)
        mode = mode == ChannelMode::GlobalLinked ? ChannelMode::Plain : ChannelMode::GlobalLinked;
    else if (modifiers.ctrl)
        mode = mode == ChannelMode::Mastered ? ChannelMode::Plain : ChannelMode::Mastered;
}

std::optional<int> ConsoleModel::positionForTypedValue(int fader, const std::string& typed) const
{
    const auto value = parseInteger(typed);
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    const int channel = channelOfFader(fader);
    const int reference = channel ? desk_.faderReference[channel] : 255;
    // Value 200 gives position 55 on a normal channel (reference 255) and 200 on an inverted one
    // (reference 0); a fader with no channel uses 255.
    return std::abs(reference - static_cast<int>(*value));
}

NamedValueResult ConsoleModel::addNamedValue(int channel, const std::string& name, const std::string& valueText)
{
    // An invalid channel is reported as InvalidName.
    if (!isChannel(channel))
        return NamedValueResult::InvalidName;
    if (trimmedBlanks(name).empty() || !isStorableValueName(name))
        return NamedValueResult::InvalidName;
    const int used = desk_.usedNamedValues(channel);
    if (used >= kNamedValueSlots)
        return NamedValueResult::NoFreeSlot;
    const auto value = parseInteger(valueText);
    if (!value || *value < 0 || *value > 255)
        return NamedValueResult::InvalidValue;
    // The new value goes into slot `used`, the first after the used ones, so the used slots are
    // expected to sit together at the front.
    desk_.namedValues[channel][used] = {storableName(name), static_cast<std::uint8_t>(*value)};
    return NamedValueResult::Added;
}

void ConsoleModel::setFunctionName(int channel, const std::string& name)
{
    if (isChannel(channel))
        desk_.functionName.set(channel, storableName(name));
}

void ConsoleModel::toggleSequencePermit(int channel)
{
    if (isChannel(channel))
        desk_.sequencePermit[channel] = desk_.sequencePermit[channel] ? 0 : 1;
}

} // namespace corvela
