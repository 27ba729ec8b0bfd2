/*
 * Converts real numbers to and from text for the data files. Writing uses std::to_chars in fixed
 * notation. Reading checks the shape by hand before std::from_chars does the conversion.
 */
#include "files/real_number.h"

#include "files/line_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace corvela {

namespace {

template <typename Real>
std::string fixedText(Real value)
{
    if (value == 0)
        return "0"; // never "-0"
    // Fixed notation of the largest double has 309 digits; the smallest needs 324 zeros first.
    std::array<char, 400> text{};
    // Without a precision, to_chars gives the shortest fixed text that reads back to the same
    // value of this type; a failure yields "0".
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return "0";
    return {text.data(), result.ptr};
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string realNumberText(double value)
{
    return std::isfinite(value) ? fixedText(value) : std::string("0");
}

std::string realNumberText(float value)
{
    return std::isfinite(value) ? fixedText(value) : std::string("0");
}

std::optional<double> parseRealNumber(const std::string& text)
{
    std::string number = trimmedBlanks(text);
    if (number.empty())
        return std::nullopt;
    // Every comma becomes a dot, so "1,5" reads as 1.5, while "1,2,3" keeps a second dot and fails
    // the shape check.
    std::replace(number.begin(), number.end(), ',', '.');
    // The shape checked first: from_chars alone would take "inf", "nan" and hexadecimal forms.
    std::size_t at = number[0] == '-' ? 1 : 0;
    // Only '-' may lead, so "+5" fails. Digits before and after the point are counted together, so
    // ".5" and "5." pass but "." does not.
    std::size_t digits = 0;
    while (at < number.size() && digit(number[at]))
        ++at, ++digits;
    if (at < number.size() && number[at] == '.') {
        ++at;
        while (at < number.size() && digit(number[at]))
            ++at, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        if (at < number.size() && (number[at] == '-' || number[at] == '+'))
            ++at;
        std::size_t exponentDigits = 0;
        while (at < number.size() && digit(number[at]))
            ++at, ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (at != number.size())
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value too large for a double, such as "1e999", gives an out-of-range error and so nothing.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> parseSingleReal(const std::string& text)
{
    const auto value = parseRealNumber(text);
    // "1e39" is a finite double but beyond float, so it gives nothing.
    if (!value || std::abs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace corvela
