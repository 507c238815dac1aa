#include "design/rounding.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "design/numtext.h"

namespace kelmu {

double NormalizeDouble(double x) {
  if (!std::isfinite(x)) return 0.0;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  double back = 0.0;
  const auto [ptr, ec] = std::from_chars(buf, res.ptr, back, std::chars_format::scientific);
  // Near the top of the range the 15-digit text may lie beyond the largest
  // double; the value is then kept as it is.
  if (ec != std::errc() || ptr != res.ptr || !std::isfinite(back)) return x;
  return back;
}

namespace {

double Log10Floor(double ax) { return std::floor(std::log(ax) / std::log(10.0)); }

}  // namespace

// Works on the decimal form: the value is nudged by one unit of its 14th
// significant digit and the sum is passed through its 15-digit text before
// the fraction is cut, so 2.675 (binary 2.67499999...) rounds to 2.68.
double RoundValue(double x, int code) {
  if (!std::isfinite(x) || x == 0.0) return 0.0;
  const double given = x;

  int method = code / 10;
  const int d = code - 10 * method;
  if (code > 100) method = -method;  // such codes always truncate

  // The nudge sits in the 14th significant digit. When that digit is not
  // below the last kept decimal (magnitudes of 10^(13 - d) and more) the cut
  // would no longer remove it and it would show in the result
  // (1E10 to 5 decimals giving 10000000000.001), so such values go unnudged.
  const double e0 = Log10Floor(std::fabs(x));
  if (method != 9 && 13.0 - (e0 + d) > 0) {
    const double nudged = std::fabs(x) + std::pow(10.0, e0 - 13.0);
    x = x < 0 ? -nudged : nudged;
  }

  const double scale = std::pow(10.0, d);
  const double e = Log10Floor(std::fabs(x));
  const double o = std::fabs(x * scale);
  const double n = 13.0 - (e + d);

  // Beyond the double range the value has far more integer digits than the
  // 15 that count, so there is nothing left to cut.
  if (!std::isfinite(o)) return NormalizeDouble(x);

  double r = 0.0;
  switch (method) {
    case 4:
      r = 0.5;
      break;
    case 6:
      r = 0.4;
      break;
    case 9:
      // "0.99...9" with n nines; none when n is not positive (magnitudes of
      // 10^13 and more have no noise digits left to ignore).
      if (n > 0) r = NumericValue("0." + std::string(static_cast<size_t>(n), '9'));
      break;
    case 5: {
      const double rest = o - 10.0 * std::trunc(o / 10.0);
      const double last = std::trunc(rest);
      const double f = rest - last;
      const bool tie = NumberText(f * 100000.0).starts_with("50000");
      const bool even = std::fmod(last, 2.0) == 0.0;
      r = (tie && even) ? 0.0 : 0.5;
      break;
    }
    default:
      r = 0.0;
      break;
  }

  const double v = NormalizeDouble(o + r);
  const double w = std::trunc(v) / scale;
  // Tens and more (negative decimals) scale back up, which may pass the
  // largest double; such a value cannot be rounded.
  if (!std::isfinite(w)) return given;
  return x >= 0 ? w : -w;
}

bool SetRounded(double& target, double value, int code) {
  if (!std::isfinite(value)) return false;
  target = RoundValue(value, code);
  return true;
}

}  // namespace kelmu
