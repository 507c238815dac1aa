// Rounding of computed values by a two-digit rounding code.
#pragma once

#include <cstdint>

namespace kelmu {

// Tens digit: method (4 half away from zero, 5 half to even, 3 truncate, ...),
// units digit: decimals. Codes above 100 truncate. Works on the decimal form.
// Returns 0 for a value that is not finite, so a failed value is never stored,
// and a finite value whose rounded form would not be finite unchanged.
double RoundValue(double x, int code);

// Stores RoundValue(value, code) when value is finite; returns whether it did.
bool SetRounded(double& target, double value, int code);

// Passes a value through its 15-significant-digit text form.
double NormalizeDouble(double x);

// The larger of two values, the first on a tie.
inline double MaxOf(double a, double b) { return a >= b ? a : b; }

}  // namespace kelmu
