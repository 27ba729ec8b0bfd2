/*
 * Small helpers for single lines of data files. Blanks are only spaces and tabs, and character
 * counts follow UTF-8 lead bytes rather than bytes.
 */
#include "files/line_text.h"

namespace corvela {

std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

namespace {
constexpr const char* kBlanks = " \t";
} // namespace

std::string trimmedBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(kBlanks) == std::string::npos;
}

std::string upperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string firstCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A byte of the form 10xxxxxx continues a character, and every other byte starts one. With
        // count 2, "héllo" keeps "hé", because the start byte of the first 'l' is the third and
        // ends the text there.
        const bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > count)
            return utf8.substr(0, i);
    }
    return utf8;
}

} // namespace corvela
