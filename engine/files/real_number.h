#pragma once
// Real numbers in every file and field of the desk: written in fixed notation (never an
// exponent, which older readers and the fields refuse), read with "." or "," before the fraction.

#include <optional>
#include <string>

namespace corvela {

// The shortest fixed-notation text that reads back to the same value: "2500", "0.0001", "-1.5".
// A float is written as the float it is ("0.1"), not as its widened double.
std::string realNumberText(double value);
std::string realNumberText(float value);

// Blanks around, one "-" in front, digits with one "." or "," and an optional exponent
// ("1E-5", as older files may hold); nothing for any other text, infinity or not-a-number.
std::optional<double> parseRealNumber(const std::string& text);
// The same, for a single-precision value: nothing beyond its range.
std::optional<float> parseSingleReal(const std::string& text);

} // namespace corvela
