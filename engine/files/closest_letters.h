#pragma once
// Names taken from outside (fixture definitions) that will go into Windows-1252 files: one
// line, and every character Windows-1252 lacks replaced by its closest letters ("ł" by "l",
// "ж" by "zh"), so nothing turns into "?" when the file is written.

#include <string>

namespace corvela {

// The UTF-8 text made storable: line breaks and other control characters become blanks,
// combining accents go, characters without a Windows-1252 byte become their closest letters,
// and "_" where there is none.
std::string closestWindows1252(const std::string& utf8);

// A name as the desk keeps it for a file: closestWindows1252, trimmed, at most
// kMaxNameCharacters characters.
std::string windows1252Name(const std::string& utf8);

} // namespace corvela
