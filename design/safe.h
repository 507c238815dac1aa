// Statements that may fail: a computed value is stored only when it is finite,
// so a division by zero, the root of a negative number or an overflow leaves
// the target as it was instead of carrying NaN or infinity further.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace kelmu {

// Stores `value` into `target` when finite; returns whether it did.
inline bool SetIfFinite(double& target, double value) {
  if (!std::isfinite(value)) return false;
  target = value;
  return true;
}

// a / b, or nullopt when b is 0 or the quotient is not finite.
inline std::optional<double> Divide(double a, double b) {
  if (b == 0.0) return std::nullopt;
  const double q = a / b;
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

// sqrt(x), or nullopt for a negative or non-finite x.
inline std::optional<double> SquareRoot(double x) {
  if (!(x >= 0.0) || !std::isfinite(x)) return std::nullopt;
  return std::sqrt(x);
}

// Stores an optional value when it holds one and is finite.
inline bool SetIfValue(double& target, const std::optional<double>& value) {
  return value && SetIfFinite(target, *value);
}

inline constexpr double kPi = 3.14159265358979;

}  // namespace kelmu
