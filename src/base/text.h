#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Game text is kept as the 8-bit bytes read. These helpers compare it the
// way the engine does: case folded for ASCII and the Windows-1252 letters.
namespace vt::text {

char upperChar(char c);
std::string upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);
bool istartsWith(std::string_view s, std::string_view prefix);
// Position of the first case-folded match of `needle` at or after `from`,
// or npos.
std::size_t ifind(std::string_view hay, std::string_view needle,
                  std::size_t from = 0);

// Reads decimal text (blanks around it, optional sign, digits, optional
// fraction) and rounds it down. Nothing for anything else, or a value
// outside 64 bits.
std::optional<std::int64_t> parseNumber(std::string_view s);
// The same text, fraction kept; false (and `value` untouched) where
// parseNumber gives nothing.
bool parseDecimal(std::string_view s, double& value);
// Plain decimal digits, "-" in front when negative.
std::string numtext(std::int64_t value);
// Shortest decimal form without exponent: "3", "3.5", "-0.25".
std::string decimaltext(double value);
// a + b, a - b without wrap-around; nothing on overflow.
std::optional<std::int64_t> addChecked(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> subChecked(std::int64_t a, std::int64_t b);

// Nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);
// Without the blanks (spaces and tabs) at both ends.
std::string trimBlanks(std::string_view s);
// Without the spaces at both ends; tabs stay.
std::string trimSpaces(std::string_view s);
// The text with each CR and LF shown as "<CR>" and "<LF>", so that it fits
// on one line of a log yet still shows where a name held a line break.
std::string markLineBreaks(std::string_view s);

}  // namespace vt::text
