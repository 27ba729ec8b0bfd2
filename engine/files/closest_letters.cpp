/*
 * Rewrites UTF-8 text as UTF-8 that uses only characters Windows-1252 can hold. nextCharacter
 * decodes one code point at a time, and closestWindows1252 sorts each one through a fixed order of
 * checks. Each code point is appended unchanged by appendUtf8, replaced from one of three tables,
 * turned into a blank, dropped, or replaced by "_". Characters Windows-1252 already has are
 * checked before the tables, so a code point found in both is kept as it is. windows1252Name trims
 * the result and cuts it to kMaxNameCharacters.
 */
#include "files/closest_letters.h"

#include "files/line_text.h"

#include <array>
#include <cstdint>
#include <map>

namespace corvela {

namespace {

// Latin Extended-A, U+0100..U+017F, one entry a character.
const std::array<const char*, 128> kLatinExtendedA = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d", // 0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g", // 0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i", // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L", // 0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o", // 0140
    "O", "o", "\u0152", "\u0153", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s", // 0150
    "\u0160", "\u0161", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u", // 0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "\u0178", "Z", "z", "Z", "z", "\u017D", "\u017E", "s", // 0170
};

// Cyrillic, U+0410..U+044F.
const std::array<const char*, 64> kCyrillic = {
    "A", "B", "V", "G", "D", "E", "Zh", "Z", "I", "Y", "K", "L", "M", "N", "O", "P",
    "R", "S", "T", "U", "F", "Kh", "Ts", "Ch", "Sh", "Shch", "", "Y", "", "E", "Yu", "Ya",
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya",
};

// The map is a function-local static, built on the first call and then shared by every call after
// it.
const std::map<char32_t, const char*>& otherLetters()
{
    static const std::map<char32_t, const char*> letters = {
        {0x0218, "S"}, {0x0219, "s"}, {0x021A, "T"}, {0x021B, "t"}, {0x01A0, "O"}, {0x01A1, "o"},
        {0x01AF, "U"}, {0x01B0, "u"}, {0x0180, "b"}, {0x0192, "\u0192"}, {0x01CD, "A"}, {0x01CE, "a"},
        {0x0401, "E"}, {0x0451, "e"}, {0x0404, "Ye"}, {0x0454, "ye"}, {0x0406, "I"}, {0x0456, "i"},
        {0x0407, "Yi"}, {0x0457, "yi"}, {0x0490, "G"}, {0x0491, "g"},
        {0x0391, "A"}, {0x0392, "B"}, {0x0393, "G"}, {0x0394, "D"}, {0x03A9, "Ohm"}, {0x03B1, "a"},
        {0x03B2, "b"}, {0x03B3, "g"}, {0x03B4, "d"}, {0x03BB, "l"}, {0x03BC, "\u00B5"}, {0x03C0, "pi"},
        {0x2126, "Ohm"}, {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2015, "-"}, {0x2212, "-"},
        {0x2032, "'"}, {0x2033, "\""}, {0x2190, "<-"}, {0x2192, "->"}, {0x2194, "<->"}, {0x21D2, "=>"},
        {0x2191, "^"}, {0x2193, "v"}, {0x2264, "<="}, {0x2265, ">="}, {0x2248, "~"}, {0x221E, "oo"},
        {0x2022, "\u2022"}, {0x2027, "."}, {0x2044, "/"}, {0x2215, "/"}, {0x00B7, "\u00B7"},
        {0x2070, "0"}, {0x2074, "4"}, {0x2075, "5"}, {0x2076, "6"}, {0x2077, "7"}, {0x2078, "8"},
        {0x2079, "9"}, {0x2103, "\u00B0C"}, {0x2109, "\u00B0F"}, {0x212A, "K"}, {0x212B, "\u00C5"},
        {0xFB01, "fi"}, {0xFB02, "fl"}, {0x2116, "No"}, {0x2160, "I"}, {0x2161, "II"}, {0x2162, "III"},
        {0x2163, "IV"}, {0x2164, "V"}, {0x2460, "(1)"}, {0x2461, "(2)"}, {0x2462, "(3)"},
    };
    return letters;
}

// The characters Windows-1252 holds in 0x80..0x9F.
bool inWindows1252Block(char32_t c)
{
    // These are the 27 code points the 0x80..0x9F bytes stand for; the list is searched one by
    // one.
    static const std::array<char32_t, 27> specials = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (char32_t special : specials) {
        if (c == special)
            return true;
    }
    return false;
}

// Writes one code point as UTF-8, e.g. 0xE9 as the two bytes 0xC3 0xA9; nextCharacter never
// returns more than 0x10FFFF, so the four-byte form is enough.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of a UTF-8 text; a byte that starts no valid character stands for itself
// as Windows-1252 would read it (so a Latin-1 name still reads sensibly).
char32_t nextCharacter(const std::string& text, std::size_t& at)
{
    // at must be less than text.size() on entry; closestWindows1252 only calls this inside its
    // loop bound.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = 0;
    char32_t c = 0;
    if (first < 0x80) {
        ++at;
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2;
        c = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        c = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        c = first & 0x07;
    }
    // A stray continuation byte (0x80..0xBF), a byte of 0xF8 or above, or a sequence cut off by
    // the end of the text is returned as a single byte.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return first;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        // A Latin-1 "é", the single byte 0xE9, looks like the start of a three-byte sequence; the
        // next byte is not a continuation byte, so 0xE9 comes back alone.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return first;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0 in two bytes, which is overlong, so it is rejected and only C0 is
    // consumed.
    const bool overlong = (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return first;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

} // namespace

std::string closestWindows1252(const std::string& utf8)
{
    std::string out;
    // The reserve is only a first guess: blanks and dropped characters shorten the output, while
    // replacements of two or more letters and multi-byte UTF-8 make it longer.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = nextCharacter(utf8, at);
        // Single raw bytes 0x80..0x9F returned by nextCharacter land here as well and become
        // blanks.
        if (c >= 0x80 && c <= 0x9F)
            c = 0x20; // C1 controls
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || inWindows1252Block(c)) {
            appendUtf8(out, c);
        } else if (c >= 0x0300 && c <= 0x036F) {
            // A combining accent: the letter before it stays plain.
        } else if (c >= 0x0100 && c <= 0x017F) {
            // The index is the offset into the U+0100 block, e.g. U+0141 uses entry 0x41 = 65.
            out += kLatinExtendedA[c - 0x0100];
        } else if (c >= 0x0410 && c <= 0x044F) {
            // Entries that are empty strings drop their letter completely.
            out += kCyrillic[c - 0x0410];
        } else if (const auto found = otherLetters().find(c); found != otherLetters().end()) {
            out += found->second;
        } else if (c >= 0x2000 && c <= 0x200B) {
            out += ' '; // the typographic blanks
        } else if (c == 0xFEFF || c == 0x200C || c == 0x200D) {
            // Invisible joiners and byte-order marks.
        } else {
            out += '_';
        }
    }
    return out;
}

// Control characters are already blanks by the time this trims, so leading or trailing line breaks
// are trimmed as well.
std::string windows1252Name(const std::string& utf8)
{
    std::string name = closestWindows1252(utf8);
    const auto first = name.find_first_not_of(' ');
    // A name made only of blanks, or an empty one, becomes the empty string.
    if (first == std::string::npos)
        return {};
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    // The limit applies after trimming, so blanks at either end never take up characters.
    return firstCharacters(name, kMaxNameCharacters);
}

} // namespace corvela
