/*
 * Builds and edits the board of LED-PAR desks, turns their colours into channel levels, and reads
 * and writes their .prl files. LedParBoard keeps the desks in order together with a current index.
 * addDesk places a new desk's channels right after the last desk's, and each setter refuses a
 * change that would put a used field outside 1..510, checked through channelsFit. clickColour
 * hands a colour to every desk sharing a ticked group; mixColour stores the fader mix on the
 * current desk and then clicks button 15. output writes each desk's five values into the channel
 * levels.
 */
#include "console/led_par_desk.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <algorithm>
#include <cctype>

namespace corvela {

namespace {

// A field not in use may hold any number the desk moved along with the others; kept within
// these bounds so it never overflows.
constexpr int kUnusedFieldLimit = 1'000'000;

// Colours of buttons 1..14, indexed by button - 1. Button 15 has no entry because its colour is
// each desk's own mix.
constexpr std::array<LedParColour, kLedParColourButtons - 1> kButtonColours{{
    {255, 0, 0}, {0, 200, 0}, {0, 0, 255},
    {255, 51, 0}, {0, 255, 0}, {128, 0, 128},
    {255, 80, 0}, {0, 255, 84}, {255, 0, 255},
    {255, 160, 0}, {0, 255, 255}, {255, 255, 255},
    {255, 255, 0}, {0, 99, 255},
}};

// Builds a throwaway desk only to borrow its fieldUsed rule. Red, green and blue are always
// checked, and master and effect only when channelCount reaches 4 or 5. Example: count 3 with
// channels {508, 509, 510, 511, 512} fits, because fields 3 and 4 are unused.
bool channelsFit(const std::array<int, kLedParFields>& channels, int channelCount)
{
    LedParDesk probe;
    probe.channelCount = channelCount;
    for (int field = 0; field < kLedParFields; ++field)
        if (probe.fieldUsed(field) && !isChannel(channels[static_cast<std::size_t>(field)]))
            return false;
    return true;
}

} // namespace

// Buttons below 1 and the mix button 15 or above get black (all zero). The mix colour lives on
// each desk, not in the table.
LedParColour ledParButtonColour(int button)
{
    if (button < 1 || button >= kLedParMixButton)
        return {};
    return kButtonColours[static_cast<std::size_t>(button - 1)];
}

std::string ledParColourText(const LedParDesk& desk)
{
    if (!desk.coloured)
        return "R  G  B ";
    return "R" + std::to_string(desk.colour.red) + " G" + std::to_string(desk.colour.green) + " B" +
        std::to_string(desk.colour.blue);
}

// perRow is at least 1, so a window narrower than one desk still stacks desks in a single column
// instead of dividing by zero. Example: width 650 gives 3 per row, so index 4 lands in column 1,
// row 1, at (208, 258).
ControlPlace arrangedLedParPlace(int index, int windowWidth)
{
    const int perRow = std::max(1, windowWidth / kLedParDeskWidth);
    return {(index % perRow) * kLedParDeskWidth + 8, (index / perRow) * kLedParDeskHeight + 8};
}

void LedParBoard::setCurrent(int index)
{
    // An index outside the board is ignored and the current desk stays as it was.
    if (index >= 0 && index < count())
        current_ = index;
}

// Keeps the previous name up to its first digit, or all of it when it has no digit, then appends
// count + 1. Example: last desk "PAR12" on a board of 3 gives "PAR4"; an empty board gives
// "PARL1".
std::string LedParBoard::proposedName() const
{
    const std::string previous = desks_.empty() ? kLedParFirstName : desks_.back().name;
    const auto digit = std::find_if(previous.begin(), previous.end(),
        [](char letter) { return std::isdigit(static_cast<unsigned char>(letter)); });
    return std::string(previous.begin(), digit) + std::to_string(count() + 1);
}

// Each field moves up by the previous desk's channelCount, so the new fixture follows the last
// one. Example: previous {1, 2, 3, 4, 5} with count 3 gives {4, 5, 6, 7, 8}.
std::optional<int> LedParBoard::addDesk(const std::string& name)
{
    if (full())
        return std::nullopt;
    LedParDesk made;
    made.name = storableName(name);
    if (!desks_.empty()) {
        const LedParDesk& previous = desks_.back();
        made.channelCount = previous.channelCount;
        for (std::size_t field = 0; field < kLedParFields; ++field)
            made.channels[field] = previous.channels[field] + previous.channelCount;
    }
    // The first desk, and one whose channels would run past 510, start at channel 1.
    if (desks_.empty() || !channelsFit(made.channels, made.channelCount))
        made.channels = {1, 2, 3, 4, 5};
    // Unused master and effect fields also move with every addition; clamping keeps repeated
    // additions from overflowing int.
    for (int& channel : made.channels)
        channel = std::clamp(channel, -kUnusedFieldLimit, kUnusedFieldLimit);
    // The start list entry is taken from the red channel.
    made.startIndex = std::clamp(made.channels[Red], 0, kLedParLastStartIndex);
    desks_.push_back(std::move(made));
    current_ = count() - 1;
    return current_;
}

// All or nothing: when the loaded desks would pass 49, none are added. The current desk moves to
// the last desk only when there was no current desk.
bool LedParBoard::addDesks(const std::vector<LedParDesk>& loaded)
{
    if (count() + static_cast<int>(loaded.size()) > kMaxLedParDesks)
        return false;
    desks_.insert(desks_.end(), loaded.begin(), loaded.end());
    if (current_ < 0 && !desks_.empty())
        current_ = count() - 1;
    return true;
}

bool LedParBoard::setChannelCount(int index, int channelCount)
{
    LedParDesk& desk = desks_.at(static_cast<std::size_t>(index));
    // Raising the count to 4 or 5 is refused unless the master and effect fields already hold
    // channels in 1..510. desks_.at throws on a bad index.
    if (channelCount < 3 || channelCount > kLedParFields || !channelsFit(desk.channels, channelCount))
        return false;
    desk.channelCount = channelCount;
    return true;
}

// Shifts every field by the difference between the new and old start index, so the desk moves as a
// block. Example: start 0 with {1, 2, 3} moved to 10 becomes {11, 12, 13}. Nothing is stored until
// the shifted set passes channelsFit.
bool LedParBoard::setStartIndex(int index, int startIndex)
{
    LedParDesk& desk = desks_.at(static_cast<std::size_t>(index));
    if (startIndex < 0 || startIndex > kLedParLastStartIndex)
        return false;
    auto moved = desk.channels;
    for (int& channel : moved)
        channel = std::clamp(channel + startIndex - desk.startIndex, -kUnusedFieldLimit, kUnusedFieldLimit);
    if (!channelsFit(moved, desk.channelCount))
        return false;
    desk.channels = moved;
    desk.startIndex = startIndex;
    return true;
}

bool LedParBoard::setChannel(int index, int field, long long channel)
{
    // The range check is made on the long long before narrowing, so a huge typed number cannot
    // wrap into range. Unused fields must also be valid here.
    if (field < 0 || field >= kLedParFields || !isChannel(channel))
        return false;
    desks_.at(static_cast<std::size_t>(index)).channels[static_cast<std::size_t>(field)] = static_cast<int>(channel);
    return true;
}

void LedParBoard::setGroup(int index, int group, bool ticked)
{
    // Groups are numbered 1..5 and stored at 0..4; other numbers are ignored.
    if (group >= 1 && group <= kLedParGroups)
        desks_.at(static_cast<std::size_t>(index)).groups[static_cast<std::size_t>(group - 1)] = ticked;
}

void LedParBoard::moveDesk(int index, int left, int top)
{
    LedParDesk& desk = desks_.at(static_cast<std::size_t>(index));
    desk.left = left;
    desk.top = top;
}

void LedParBoard::arrange(int windowWidth)
{
    for (int index = 0; index < count(); ++index) {
        const ControlPlace place = arrangedLedParPlace(index, windowWidth);
        moveDesk(index, place.left, place.top);
    }
}

void LedParBoard::clickColour(int index, int button)
{
    // An unknown desk or button is ignored without changing the current desk.
    if (index < 0 || index >= count() || button < 1 || button > kLedParColourButtons)
        return;
    current_ = index;
    LedParDesk& clicked = desks_[static_cast<std::size_t>(index)];
    clicked.colour = button == kLedParMixButton ? clicked.mixed : ledParButtonColour(button);
    clicked.coloured = true;
    // A follower is copied the colour, master and effect, but its mix only when button 15 was
    // clicked. A desk sharing two groups is simply copied twice with the same values.
    for (std::size_t group = 0; group < kLedParGroups; ++group) {
        if (!clicked.groups[group])
            continue;
        for (LedParDesk& follower : desks_) {
            if (&follower == &clicked || !follower.groups[group])
                continue;
            follower.colour = clicked.colour;
            follower.master = clicked.master;
            follower.effect = clicked.effect;
            follower.coloured = true;
            if (button == kLedParMixButton)
                follower.mixed = clicked.mixed;
        }
    }
}

void LedParBoard::mixColour(LedParColour mixed, int master, int effect)
{
    // Without a current desk the mix is dropped.
    if (current_ < 0)
        return;
    LedParDesk& desk = desks_[static_cast<std::size_t>(current_)];
    desk.mixed = mixed;
    desk.master = master;
    desk.effect = effect;
    clickColour(current_, kLedParMixButton);
}

// Desks are written in board order, so a later desk on the same channel overwrites an earlier one.
// Clamping keeps out-of-range master or effect values from wrapping in the byte cast.
void LedParBoard::output(Desk& desk) const
{
    for (const LedParDesk& par : desks_) {
        const std::array<int, kLedParFields> values{
            par.colour.red, par.colour.green, par.colour.blue, par.master, par.effect};
        for (int field = 0; field < kLedParFields; ++field) {
            const int channel = par.channels[static_cast<std::size_t>(field)];
            if (par.fieldUsed(field) && isChannel(channel))
                desk.level[static_cast<std::size_t>(channel)] =
                    static_cast<std::uint8_t>(std::clamp(values[static_cast<std::size_t>(field)], 0, 255));
        }
    }
}

// Reads desks in the writer's 15-line order up to the last non-blank line, so trailing blank lines
// never start a new desk.
std::vector<LedParDesk> readLedParFile(const std::filesystem::path& file)
{
    std::vector<std::string> lines = readTextLines(file);
    const std::size_t used = linesBeforeTrailingBlanks(lines);
    LineCursor cursor(file, std::move(lines));
    std::vector<LedParDesk> desks;
    while (static_cast<std::size_t>(cursor.lineNumber()) < used) {
        LedParDesk desk;
        desk.name = oneLine(cursor.text());
        // The fault is raised as soon as a 50th desk begins.
        if (static_cast<int>(desks.size()) == kMaxLedParDesks)
            cursor.fail(FileFault::TooManyLedParDesks, {std::to_string(kMaxLedParDesks)});
        desk.top = static_cast<int>(cursor.integer(-kUnusedFieldLimit, kUnusedFieldLimit));
        desk.left = static_cast<int>(cursor.integer(-kUnusedFieldLimit, kUnusedFieldLimit));
        // The count is read before the channels, so fieldUsed knows which fields must be real
        // channels.
        desk.channelCount = static_cast<int>(cursor.integer(3, kLedParFields));
        desk.startIndex = static_cast<int>(cursor.integer(0, kLedParLastStartIndex));
        // Flags are compared in upper case, so "True" and "true" are accepted as well.
        for (bool& flag : desk.groups) {
            const std::string line = cursor.text();
            const std::string word = upperCase(line);
            if (word != "TRUE" && word != "FALSE")
                cursor.fail(FileFault::NotTrueOrFalse, {line});
            flag = word == "TRUE";
        }
        for (int field = 0; field < kLedParFields; ++field) {
            const long long channel = cursor.integer(-kUnusedFieldLimit, kUnusedFieldLimit);
            if (desk.fieldUsed(field) && !isChannel(channel))
                cursor.fail(FileFault::NotADeskChannel, {std::to_string(channel)});
            desk.channels[static_cast<std::size_t>(field)] = static_cast<int>(channel);
        }
        desks.push_back(std::move(desk));
    }
    return desks;
}

// Writes only the saved fields; colour, master, effect and mix are lost on reload. Flags are
// written in upper case, which the reader accepts.
void writeLedParFile(const std::filesystem::path& file, const std::vector<LedParDesk>& desks)
{
    std::vector<std::string> lines;
    for (const LedParDesk& desk : desks) {
        lines.push_back(oneLine(desk.name));
        lines.push_back(std::to_string(desk.top));
        lines.push_back(std::to_string(desk.left));
        lines.push_back(std::to_string(desk.channelCount));
        lines.push_back(std::to_string(desk.startIndex));
        for (const bool flag : desk.groups)
            lines.emplace_back(flag ? "TRUE" : "FALSE");
        for (const int channel : desk.channels)
            lines.push_back(std::to_string(channel));
    }
    writeTextLines(file, lines);
}

} // namespace corvela
