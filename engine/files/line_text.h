#pragma once
// Texts that become one line of a data file.

#include <cstddef>
#include <string>

namespace corvela {

// The longest channel name, named value or scene name, in characters.
inline constexpr std::size_t kMaxNameCharacters = 255;

// Line breaks inside the text become blanks, so the text stays one line of its file.
std::string oneLine(std::string text);

// Blanks are spaces and tabs. The text without the blanks around it.
std::string trimmedBlanks(const std::string& text);
// Nothing but blanks, or empty.
bool isBlank(const std::string& text);

// The text with its ASCII letters in upper case; other bytes stay as they are.
std::string upperCase(std::string text);

// The first `count` characters of a UTF-8 text, never cutting a character in two.
std::string firstCharacters(const std::string& utf8, std::size_t count);

// A name as it is stored: one line and at most kMaxNameCharacters characters.
inline std::string storableName(const std::string& utf8)
{
    return firstCharacters(oneLine(utf8), kMaxNameCharacters);
}

} // namespace corvela
