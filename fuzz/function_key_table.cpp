// Function-key table files (.fkt) read, written and read again: the program must take its own
// file back and keep every cell.

#include "files/line_text.h"
#include "fuzz_support.h"
#include "scenes/function_key_table.h"

using namespace corvela;
using namespace corvela::fuzz;

// Reads the input as a function-key table file and skips inputs the reader refuses; otherwise it
// requires no more rows than keys. The loaded rows are applied to freshly reset rows and keys, and
// every key from 1 to kFunctionKeys must hold an in-range assignment. The rows are then written
// and read back: exactly kFunctionKeys rows must return, each equal to the loaded row with its
// scene, sequence, name and file cells passed through oneLine, and rows past the loaded ones equal
// to an empty row.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto loaded = taken([&] { return readFunctionKeyTableFile(inputFile(data, size, "input.fkt")); });
    if (!loaded)
        return 0;
    require(loaded->size() <= static_cast<std::size_t>(kFunctionKeys), "more rows than keys");
    auto& rows = fresh<FunctionKeyRows>();
    auto& keys = fresh<FunctionKeyTable>();
    applyFunctionKeyTable(*loaded, rows, keys);
    for (int key = 1; key <= kFunctionKeys; ++key)
        require(isFunctionKeyAssignment(keys[static_cast<std::size_t>(key)]), "a loaded table made an assignment out of range");
    const auto again = writtenAndRead(rows, "written.fkt", writeFunctionKeyTableFile, readFunctionKeyTableFile);
    require(again.size() == static_cast<std::size_t>(kFunctionKeys), "a written table lost rows");
    for (std::size_t index = 0; index < again.size(); ++index) {
        FunctionKeyRow expected = index < loaded->size() ? (*loaded)[index] : FunctionKeyRow{};
        for (auto* cell : {&expected.scene, &expected.sequence, &expected.name, &expected.file})
            *cell = oneLine(*cell);
        require(again[index] == expected, "a row changes when written and read again");
    }
    return 0;
}
