// Text <-> number rules of the program, independent of the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmu {

// Leading-number rule: blanks, tabs and line feeds anywhere are ignored; the
// longest beginning that forms a number is read (sign, digits with at most one
// ".", exponent by E or D with sign and digits); otherwise 0. "," ends a number.
// A value above the double range gives the largest double of its sign (never
// infinity), one below it 0.
double NumericValue(std::string_view text);

// Whether the leading-number rule finds a number at all, so that "0" and
// "abc" (both 0 by that rule) can be told apart.
bool HasLeadingNumber(std::string_view text);

// Strict conversion (files): the whole text, trimmed of blanks, must be a
// finite decimal number ("1.5", "-2", "1E-05", "1D3"); no hex, inf or nan.
std::optional<double> StrictNumber(std::string_view text);

// Number text of a double: at most 15 significant digits, "." as the point,
// "-" for negatives, "0." before fractions below 1, no trailing zeros, exponent
// form ("1E-05", "1.5E+20") for very small and very large magnitudes.
// A value that is not finite gives "0".
std::string NumberText(double value);

// Display pattern such as "###0.000", "#0.000", "######0", "0.00": a digit for
// each "0" always, for each "#" only when significant, as many decimals as the
// pattern has after the point, halves away from zero on the decimal value, no
// grouping. Literal characters before or after the digit part are kept.
// Near the largest double the 15 significant digits are cut, not rounded past
// it, so the text reads back. A value that is not finite gives "".
std::string FormatPattern(double value, std::string_view pattern);

// 16/32-bit conversions rounding a half to the even neighbour; nullopt when
// the value is not finite or out of range.
std::optional<int16_t> ToInt16(double value);
std::optional<int32_t> ToInt32(double value);

// Trim ASCII blanks (space, tab, CR, LF) at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace kelmu
