// A .prl file of LED-PAR colour desks read, written and read again; its desks added to a board,
// clicked, mixed, moved along the start list and put on a desk.

#include "console/led_par_desk.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

namespace {

// Compares the lengths first, then each pair in order through LedParDesk::sameSaved, so the same
// desks in another order count as different.
bool sameSaved(const std::vector<LedParDesk>& one, const std::vector<LedParDesk>& other)
{
    if (one.size() != other.size())
        return false;
    for (std::size_t index = 0; index < one.size(); ++index)
        if (!one[index].sameSaved(other[index]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "show.prl");
    const auto desks = taken([&] { return readLedParFile(input); });
    if (!desks)
        return 0;
    require(sameSaved(writtenAndRead(*desks, "written.prl", writeLedParFile, readLedParFile), *desks),
        "desks change when written and read again");
    LedParBoard board;
    // Every desk list the reader takes must fit an empty board.
    require(board.addDesks(*desks), "a file the reader took does not fit an empty board");
    Desk& levels = fresh<Desk>();
    for (int index = 0; index < board.count(); ++index) {
        // The button is (size + index) % kLedParColourButtons + 1, so it lies in
        // 1..kLedParColourButtons and changes from desk to desk. The start index is size %
        // (kLedParLastStartIndex + 1), so it lies in 0..kLedParLastStartIndex.
        board.clickColour(index, static_cast<int>((size + static_cast<std::size_t>(index)) % kLedParColourButtons) + 1);
        board.setStartIndex(index, static_cast<int>(size % (kLedParLastStartIndex + 1)));
        // size % 3 is 0, 1 or 2, so each desk gets 3, 4 or 5 channels; with size 10 every desk
        // gets 4.
        board.setChannelCount(index, 3 + static_cast<int>(size % 3));
    }
    board.mixColour({1, 2, 3}, 4, 5);
    // A new desk is added only while the board has room.
    if (!board.full())
        board.addDesk(board.proposedName());
    board.output(levels);
    // After the clicks, mixes, moves and the added desk, the board's own desks must come through a
    // second write and read unchanged.
    require(sameSaved(writtenAndRead(board.desks(), "moved.prl", writeLedParFile, readLedParFile), board.desks()),
        "desks the board changed are not read back as they were");
    return 0;
}
