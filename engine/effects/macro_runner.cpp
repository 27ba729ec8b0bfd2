/*
 * Holds macro slot editing and playback. Channel lists are parsed from their texts, and area
 * presses build a slot's points from its two clicks or from free-hand segments. applyFigure
 * rebuilds those points after the offsets or scales change. MacroRunner owns the eight slots.
 * While running, each step plays the next point of every created and enabled slot into the desk
 * levels, and the change listener is called after enabled, running and step changes.
 */
#include "effects/macro_runner.h"

#include "files/text_file.h"

#include <algorithm>
#include <cstdlib>

namespace corvela {

MacroChannels parseMacroChannels(const std::string& text)
{
    MacroChannels list;
    if (text.empty())
        return list;
    // The trailing comma lets the loop handle the last entry like the others; "4,9" becomes
    // "4,9,", giving 4 and then 9.
    const std::string rest = text + ",";
    std::size_t start = 0;
    while (start < rest.size()) {
        const std::size_t comma = rest.find(',', start);
        const auto number = parseInteger(rest.substr(start, comma - start));
        // The count check trips on the eleventh entry, so the first ten stay in the list.
        if (!number || *number < 0 || *number > kChannelCount ||
            static_cast<int>(list.channels.size()) == kMaxMacroChannels) {
            list.error = true;
            break;
        }
        // An entry of 0 is stored as channel 1.
        list.channels.push_back(*number == 0 ? 1 : static_cast<int>(*number));
        start = comma + 1;
    }
    return list;
}

bool MacroSlot::setChannelTexts(const std::string& pan, const std::string& tilt)
{
    panText = pan;
    tiltText = tilt;
    auto panList = parseMacroChannels(pan);
    auto tiltList = parseMacroChannels(tilt);
    panChannels = std::move(panList.channels);
    tiltChannels = std::move(tiltList.channels);
    // Both texts and whatever parsed are stored even when false is returned.
    return !panList.error && !tiltList.error;
}

void startFigure(MacroSlot& slot)
{
    // Figure, radius, factors, scales, offset and channels are kept; only the clicks and points
    // start afresh.
    slot.points.clear();
    slot.drawnPoints.clear();
    slot.first.reset();
    slot.second.reset();
    slot.previousFreeHand.reset();
    slot.playbackRow = 1;
}

namespace {

FigureShape shapeOf(const MacroSlot& slot, MacroFigure figure, int steps)
{
    return {figure, *slot.first, *slot.second, steps, slot.xScalePercent / 100, slot.yScalePercent / 100,
        slot.xFactor, slot.yFactor, slot.offset};
}

void appendLimited(std::vector<MacroPoint>& points, const std::vector<MacroPoint>& more)
{
    // When points is already at the limit, room is 0 instead of wrapping around. For example, 9990
    // points and 50 more leave room for 10.
    const std::size_t room = kMaxMacroPoints - std::min<std::size_t>(points.size(), kMaxMacroPoints);
    points.insert(points.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(std::min(room, more.size())));
}

} // namespace

AreaPress pressOnArea(MacroSlot& slot, MacroFigure figure, MacroPoint at, int steps, MacroPoint offsetFields)
{
    if (figure == MacroFigure::None)
        return AreaPress::Ignored;
    if (figure == MacroFigure::FreeHand) {
        // The first free-hand click only sets the start point and adds no points.
        if (!slot.first) {
            slot.first = at;
            slot.previousFreeHand = at;
            return AreaPress::FreeHandStart;
        }
        const auto segment = freeHandSegment(slot.previousFreeHand.value_or(*slot.first), at, steps, offsetFields);
        appendLimited(slot.points, segment);
        appendLimited(slot.drawnPoints, segment);
        slot.previousFreeHand = at;
        // The figure is recorded only once points exist.
        slot.figure = figure;
        return AreaPress::FreeHandSegment;
    }
    if (!slot.first) {
        slot.first = at;
        return AreaPress::FirstPoint;
    }
    // Once both clicks are set, further presses do nothing until startFigure.
    if (slot.second)
        return AreaPress::Ignored;
    slot.second = at;
    slot.radius = figureRadius(*slot.first, at);
    // The points are appended; startFigure or applyFigure has emptied them beforehand.
    appendLimited(slot.points, figurePoints(shapeOf(slot, figure, steps)));
    slot.figure = figure;
    return AreaPress::FigureDone;
}

void applyFigure(MacroSlot& slot, MacroFigure figure, MacroPoint offsetFields, double xScalePercent,
    double yScalePercent, int steps)
{
    slot.offset = {offsetFields.x, -offsetFields.y};
    slot.xScalePercent = xScalePercent;
    slot.yScalePercent = yScalePercent;
    if (figure == MacroFigure::FreeHand) {
        // The stored offset, with Y negated, is used here, while free-hand segments added the
        // typed fields.
        slot.points = rescaledFreeHand(slot.drawnPoints, xScalePercent / 100, yScalePercent / 100, slot.offset);
        return;
    }
    const auto second = slot.second;
    // Clearing second lets the replayed press below go through the normal second-click path
    // instead of returning Ignored.
    slot.second.reset();
    slot.points.clear();
    if (slot.first && second)
        pressOnArea(slot, figure, *second, steps, offsetFields);
}

void clearSlot(MacroSlot& slot)
{
    startFigure(slot);
    slot.enabled = false;
}

std::optional<int> MacroRunner::createSlot()
{
    if (created_ == kMacroSlots)
        return std::nullopt;
    // Slots are created in order, so numbers 1..created_ are exactly the created slots, and the
    // returned count is the new slot's number.
    MacroSlot& made = slots_[static_cast<std::size_t>(created_++)];
    made.created = true;
    made.enabled = true;
    changed();
    return created_;
}

void MacroRunner::followEnabledSlots()
{
    running_ = std::any_of(slots_.begin(), slots_.end(), [](const MacroSlot& slot) { return slot.created && slot.enabled; });
    changed();
}

void MacroRunner::setRunning(bool running)
{
    running_ = running;
    changed();
}

void MacroRunner::setStepWidth(int width)
{
    stepWidth_ = std::clamp(width, 1, kMaxMacroStepWidth);
}

void MacroRunner::write(const MacroSlot& slot, MacroPoint position)
{
    auto level = [this](int channel, int value) {
        desk_.level[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(desk_.levelForPosition(channel, value));
    };
    for (const int channel : slot.panChannels)
        level(channel, position.x);
    for (const int channel : slot.tiltChannels)
        level(channel, position.y);
}

void MacroRunner::step()
{
    if (!running_)
        return;
    for (MacroSlot& slot : slots_) {
        if (!slot.created || !slot.enabled)
            continue;
        const int count = static_cast<int>(slot.points.size());
        // A row past the points plays nothing: the previous position stays.
        if (slot.playbackRow >= 1 && slot.playbackRow <= count) {
            const MacroPoint point = slot.points[static_cast<std::size_t>(slot.playbackRow - 1)];
            // Points can lie outside 0..255 through offsets or file values, so they are clamped
            // before being sent.
            slot.marker = {std::clamp(point.x, 0, 255), std::clamp(point.y, 0, 255)};
            write(slot, slot.marker);
        }
        // The row advances by the step width and wraps to 1 past the end. With 10 points and width
        // 3 the rows played are 1, 4, 7, 10 and then 1 again; with no points nothing plays.
        slot.playbackRow += stepWidth_;
        if (slot.playbackRow > count || slot.playbackRow < 1)
            slot.playbackRow = 1;
    }
    // The listener is called on every running step, even when no slot played.
    changed();
}

void MacroRunner::setSlotEnabled(int number, bool enabled)
{
    if (!isCreated(number))
        return;
    slot(number).enabled = enabled;
    followEnabledSlots();
}

void MacroRunner::toggleSlot(int number)
{
    if (isCreated(number))
        setSlotEnabled(number, !slot(number).enabled);
}

namespace {

// "1".."8" exactly.
std::optional<int> slotKey(const std::string& text)
{
    // Only a single character '1'..'8' is a slot key.
    if (text.size() == 1 && text[0] >= '1' && text[0] < '1' + kMacroSlots)
        return text[0] - '0';
    return std::nullopt;
}

} // namespace

bool MacroRunner::promptCommand(const std::string& answer)
{
    if (answer == "x" || answer == "X") {
        toggleRunning();
        return true;
    }
    const auto number = slotKey(answer);
    // A slot number that has not been created is reported as naming nothing.
    if (!number || !isCreated(*number))
        return false;
    toggleSlot(*number);
    return true;
}

bool MacroRunner::sequenceCommand(const std::string& key, const std::string& action)
{
    if (key == "x" || key == "X") {
        toggleRunning();
        return true;
    }
    const auto number = slotKey(key);
    if (!number || !isCreated(*number) || (action != "Start" && action != "Stop"))
        return false;
    setSlotEnabled(*number, action == "Start");
    return true;
}

void MacroRunner::sendPosition(int number, MacroPoint position)
{
    // The position is clamped to 0..255 like a played point; the marker does not change.
    if (isCreated(number))
        write(slot(number), {std::clamp(position.x, 0, 255), std::clamp(position.y, 0, 255)});
}

} // namespace corvela
