#pragma once
// Readable names for parameterised test cases: "sce cut short" becomes "SceCutShort".

#include <cctype>
#include <string>
#include <string_view>

namespace corvela::testing {

inline std::string readableTestName(std::string_view text)
{
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte)) {
            name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name.empty() ? "Empty" : name;
}

} // namespace corvela::testing
