/*
 * Reads and writes the .mkr file as one value per line in a fixed order: figure number, the two
 * click points, radius, the PAN and TILT list texts, playback row, the two factors and two scales,
 * the lines X and Y, then the point table as alternating X and Y lines. readMacroFile takes the
 * values in that order through a LineCursor, and each helper calls cursor.fail on a bad value.
 * writeMacroFile builds the same lines for writeTextLines. macroFileContent and loadMacroFile copy
 * between a slot and this content.
 */
#include "effects/macro_files.h"

#include "files/line_text.h"
#include "files/real_number.h"
#include "files/text_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvela {

namespace {

constexpr const char* kHeaderX = "X";
constexpr const char* kHeaderY = "Y";

std::optional<MacroPoint> clickPoint(LineCursor& cursor)
{
    // Y is read even for an unset point, so every point takes two lines.
    const int x = static_cast<int>(cursor.integer(0, kMaxMacroCoordinate));
    const int y = static_cast<int>(cursor.integer(0, kMaxMacroCoordinate));
    // Only an X of kMaxMacroCoordinate marks the point as unset; Y is not looked at.
    if (x == kMaxMacroCoordinate)
        return std::nullopt;
    return MacroPoint{x, y};
}

std::string channelListText(LineCursor& cursor)
{
    std::string text = cursor.text();
    // The text is kept as written; parsing here only checks it for errors.
    if (parseMacroChannels(text).error)
        cursor.fail(FileFault::NotAChannelList,
            {text, std::to_string(kMaxMacroChannels), std::to_string(kChannelCount)});
    return text;
}

double decimal(LineCursor& cursor, double limit)
{
    const std::string text = cursor.text();
    const auto value = parseRealNumber(text);
    if (!value)
        cursor.fail(FileFault::NotARealNumber, {text});
    // The bound is on magnitude: with limit 100, -100 passes and -100.5 fails.
    if (std::abs(*value) > limit)
        cursor.fail(FileFault::OutsideRange, {text, realNumberText(-limit), realNumberText(limit)});
    return *value;
}

void header(LineCursor& cursor, const char* expected)
{
    const std::string text = cursor.text();
    // Each header line must match its letter exactly; surrounding spaces make it fail.
    if (text != expected)
        cursor.fail(FileFault::NotThePointHeader, {text, expected});
}

bool blank(const std::string& text)
{
    // An empty line or a line of only spaces and tabs counts as blank and ends the point table.
    return text.find_first_not_of(" \t") == std::string::npos;
}

void addClickPoint(std::vector<std::string>& lines, const std::optional<MacroPoint>& point)
{
    // An unset point is written as 1000 for both X and Y, which clickPoint reads back as unset.
    lines.push_back(std::to_string(point ? point->x : kMaxMacroCoordinate));
    lines.push_back(std::to_string(point ? point->y : kMaxMacroCoordinate));
}

std::string listText(const std::string& typed, const std::vector<int>& channels)
{
    // A valid typed text is kept as typed. Otherwise the given channels are joined, so "4,x" with
    // channels {4} is written as "4".
    if (!parseMacroChannels(typed).error)
        return oneLine(typed);
    std::string text;
    for (const int channel : channels)
        text += (text.empty() ? "" : ",") + std::to_string(channel);
    return text;
}

} // namespace

MacroFileContent readMacroFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    MacroFileContent content;
    // The figure is read without a range; only the five known numbers pass, and 3 fails.
    const long long figure = cursor.integer();
    const auto known = macroFigureFromNumber(figure);
    if (!known)
        cursor.fail(FileFault::NotAMacroFigure, {std::to_string(figure)});
    content.figure = *known;
    content.first = clickPoint(cursor);
    content.second = clickPoint(cursor);
    content.radius = static_cast<int>(cursor.integer(0, kMaxMacroRadius));
    content.panText = channelListText(cursor);
    content.tiltText = channelListText(cursor);
    content.playbackRow = static_cast<int>(cursor.integer(1, kMaxMacroPoints));
    content.xFactor = decimal(cursor, kMaxMacroFactor);
    content.yFactor = decimal(cursor, kMaxMacroFactor);
    content.xScalePercent = decimal(cursor, kMaxMacroScalePercent);
    content.yScalePercent = decimal(cursor, kMaxMacroScalePercent);
    header(cursor, kHeaderX);
    header(cursor, kHeaderY);
    while (!cursor.atEnd() && !blank(*cursor.peek())) {
        // The count is checked before each pair is read, so a 10001st point fails.
        if (static_cast<int>(content.points.size()) == kMaxMacroPoints)
            cursor.fail(FileFault::TooManyPoints, {std::to_string(kMaxMacroPoints)});
        const int x = static_cast<int>(cursor.integer(-kMaxMacroPointValue, kMaxMacroPointValue));
        const int y = static_cast<int>(cursor.integer(-kMaxMacroPointValue, kMaxMacroPointValue));
        content.points.push_back({x, y});
    }
    cursor.requireEnd();
    return content;
}

void writeMacroFile(const std::filesystem::path& file, const MacroFileContent& content)
{
    std::vector<std::string> lines;
    // There are 15 fixed lines before the points: the figure, four click values, the radius, two
    // lists, the row, four decimals and two headers.
    lines.reserve(15 + 2 * content.points.size());
    lines.push_back(std::to_string(static_cast<int>(content.figure)));
    addClickPoint(lines, content.first);
    addClickPoint(lines, content.second);
    lines.push_back(std::to_string(content.radius));
    lines.push_back(oneLine(content.panText));
    lines.push_back(oneLine(content.tiltText));
    lines.push_back(std::to_string(content.playbackRow));
    lines.push_back(realNumberText(content.xFactor));
    lines.push_back(realNumberText(content.yFactor));
    lines.push_back(realNumberText(content.xScalePercent));
    lines.push_back(realNumberText(content.yScalePercent));
    lines.push_back(kHeaderX);
    lines.push_back(kHeaderY);
    for (const MacroPoint& point : content.points) {
        lines.push_back(std::to_string(point.x));
        lines.push_back(std::to_string(point.y));
    }
    writeTextLines(file, lines);
}

MacroFileContent macroFileContent(const MacroSlot& slot)
{
    MacroFileContent content;
    content.figure = slot.figure;
    content.first = slot.first;
    content.second = slot.second;
    content.radius = slot.radius;
    content.panText = listText(slot.panText, slot.panChannels);
    content.tiltText = listText(slot.tiltText, slot.tiltChannels);
    // Clamped so the written row always lies in the 1..kMaxMacroPoints range the reader requires.
    content.playbackRow = std::clamp(slot.playbackRow, 1, kMaxMacroPoints);
    content.xFactor = slot.xFactor;
    content.yFactor = slot.yFactor;
    content.xScalePercent = slot.xScalePercent;
    content.yScalePercent = slot.yScalePercent;
    content.points = slot.points;
    return content;
}

void loadMacroFile(MacroSlot& slot, const MacroFileContent& content)
{
    slot.figure = content.figure;
    slot.first = content.first;
    slot.second = content.second;
    slot.radius = content.radius;
    // The result is ignored, so a bad list loads with the channels before its bad entry.
    slot.setChannelTexts(content.panText, content.tiltText);
    slot.playbackRow = content.playbackRow;
    slot.xFactor = content.xFactor;
    slot.yFactor = content.yFactor;
    slot.xScalePercent = content.xScalePercent;
    slot.yScalePercent = content.yScalePercent;
    slot.points = content.points;
    // A later free-hand apply rescales from these loaded points.
    slot.drawnPoints = content.points;
    // Further free-hand clicks continue from the last point, or from the first click when the
    // table is empty.
    slot.previousFreeHand = content.points.empty() ? content.first : std::optional(content.points.back());
}

} // namespace corvela
