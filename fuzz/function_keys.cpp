// default.fsc: the program keeps the function-key assignments up to the first faulty line and
// saves them; the saved file must read back the same.

#include "app/start_settings.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FunctionKeyTable keys = readFunctionKeysAsFarAsSound(inputFile(data, size, "default.fsc")).values;
    for (int key = 1; key <= kFunctionKeys; ++key)
        require(isFunctionKeyAssignment(keys[key]), "a function-key assignment outside its ranges was read");
    require(writtenAndRead(keys, "written.fsc", writeFunctionKeys, readFunctionKeys) == keys,
        "function keys change when saved and read again");
    return 0;
}
