#include "design/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kelmu {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "[digits][.digits][e[sign]digits]" (no sign in front) with from_chars.
// Out of range in either direction gives nullopt.
std::optional<double> ReadUnsigned(const std::string& text) {
  double value = 0.0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Whether a number text of that form that ReadUnsigned found out of range
// lies above the double range rather than below it: its first significant
// digit stands at a positive power of ten.
bool AboveDoubleRange(std::string_view number) {
  const size_t e = number.find('e');
  const std::string_view mantissa = number.substr(0, e);
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  long long order = 0;
  bool significant = false;
  for (size_t i = 0; i < mantissa.size() && !significant; ++i) {
    if (mantissa[i] == '.' || mantissa[i] == '0') continue;
    order = i < point ? static_cast<long long>(point - i - 1) : -static_cast<long long>(i - point);
    significant = true;
  }
  if (!significant) return false;
  long long exponent = 0;
  if (e != std::string_view::npos) {
    size_t i = e + 1;
    const bool minus = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    // Far beyond any double either way; the cap keeps the sum exact.
    for (; i < number.size() && exponent < 1'000'000'000; ++i) exponent = exponent * 10 + (number[i] - '0');
    if (minus) exponent = -exponent;
  }
  return order + exponent > 0;
}

// The decimal digits of |value| rounded to 15 significant digits:
// value = 0.d1d2...d15 x 10^(exponent + 1). `value` must be finite.
struct Digits15 {
  std::string digits;  // exactly 15 characters
  int exponent = 0;    // decimal exponent of the first digit
};

// The digits and exponent of |value| written with `precision` digits after
// the point.
Digits15 ScientificDigits(double value, int precision) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, precision);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  // "d.ddddddddddddddde+XX"
  Digits15 out;
  out.digits.reserve(static_cast<size_t>(precision) + 1);
  size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (IsDigit(text[i])) out.digits.push_back(text[i]);
  }
  int exp = 0;
  if (i < text.size()) {
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exp);
  }
  out.exponent = exp;
  return out;
}

Digits15 SplitDigits(double value) { return ScientificDigits(value, 14); }

// The first 15 digits of |value|, cut rather than rounded.
Digits15 SplitDigitsTowardZero(double value) {
  Digits15 out = ScientificDigits(value, 20);
  out.digits.resize(15);
  return out;
}

// The 15 digits a text shows of |value|. Near the largest double, rounding
// up gives a text beyond it (1.79769313486232E+308) that no reader takes
// back; those are cut instead.
Digits15 ShownDigits(double value) {
  const Digits15 d = SplitDigits(value);
  if (d.exponent == 308 && !ReadUnsigned(d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e308"))
    return SplitDigitsTowardZero(value);
  return d;
}

// Adds one unit at the last digit of a run of decimal digits; may grow it by one.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return;
    }
  }
  digits.insert(digits.begin(), '1');
}

bool IsPlaceholder(char c) { return c == '0' || c == '#' || c == '.'; }

// An optional sign, then digits with at most one "."; `i` moves past them.
struct Mantissa {
  bool negative = false;
  std::string text;  // digits and the point, without the sign
  bool hasDigit = false;
};

Mantissa ReadMantissa(std::string_view s, size_t& i) {
  Mantissa m;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    m.negative = s[i] == '-';
    ++i;
  }
  bool seenPoint = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      m.text.push_back(c);
      m.hasDigit = true;
    } else if (c == '.' && !seenPoint) {
      m.text.push_back(c);
      seenPoint = true;
    } else {
      break;
    }
  }
  return m;
}

// The text without blanks, tabs and line feeds, which the leading-number rule
// ignores wherever they stand; a carriage return is an ordinary character.
std::string WithoutBlanks(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  }
  return s;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

double NumericValue(std::string_view text) {
  const std::string s = WithoutBlanks(text);
  size_t i = 0;
  const Mantissa mantissa = ReadMantissa(s, i);
  if (!mantissa.hasDigit) return 0.0;
  const bool negative = mantissa.negative;

  // The exponent counts only when at least one digit follows the letter
  // (and its sign); "1e" and "1e+" are plain 1.
  std::string number = mantissa.text;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    bool expDigit = false;
    for (; j < s.size() && IsDigit(s[j]); ++j) {
      exponent.push_back(s[j]);
      expDigit = true;
    }
    if (expDigit) number += exponent;
  }
  if (number.front() == '.') number.insert(number.begin(), '0');

  // A magnitude above the double range reads as the largest double, one
  // below it as 0: a box holding "1e400" must neither carry infinity into the
  // calculation nor pass for an empty box.
  std::optional<double> value = ReadUnsigned(number);
  if (!value) value = AboveDoubleRange(number) ? std::numeric_limits<double>::max() : 0.0;
  if (*value == 0.0) return 0.0;  // also turns "-0" into +0
  return negative ? -*value : *value;
}

bool HasLeadingNumber(std::string_view text) {
  const std::string s = WithoutBlanks(text);
  size_t i = 0;
  return ReadMantissa(s, i).hasDigit;
}

std::optional<double> StrictNumber(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  size_t i = 0;
  const Mantissa mantissa = ReadMantissa(t, i);
  if (!mantissa.hasDigit) return std::nullopt;
  const bool negative = mantissa.negative;
  std::string number = mantissa.text;
  if (i < t.size()) {
    const char c = t[i];
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return std::nullopt;
    number.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) number.push_back(t[i++]);
    bool expDigit = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
      number.push_back(t[i]);
      expDigit = true;
    }
    if (!expDigit || i != t.size()) return std::nullopt;
  }
  if (number.front() == '.') number.insert(number.begin(), '0');
  const std::optional<double> value = ReadUnsigned(number);
  if (!value) return std::nullopt;
  if (*value == 0.0) return 0.0;
  return negative ? -*value : *value;
}

// Fifteen significant digits as the classic Str/CStr of a double: plain
// notation while the decimal exponent of the rounded value lies in -4..14
// (0.0001 and 999999999999999 stay plain), exponent form below and above
// (1E-05, 1E+15), with a sign and at least two exponent digits.
std::string NumberText(double value) {
  if (!std::isfinite(value) || value == 0.0) return "0";
  const Digits15 d = ShownDigits(value);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (value < 0) out.push_back('-');
  const int e = d.exponent;
  if (e < -4 || e >= 15) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    const int mag = e < 0 ? -e : e;
    if (mag < 10) out.push_back('0');
    char buf[8];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag);
    out.append(buf, res.ptr);
    return out;
  }
  if (e < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-e - 1), '0');
    out += digits;
    return out;
  }
  const size_t intDigits = static_cast<size_t>(e) + 1;
  if (digits.size() <= intDigits) {
    out += digits;
    out.append(intDigits - digits.size(), '0');
  } else {
    out.append(digits, 0, intDigits);
    out.push_back('.');
    out.append(digits, intDigits);
  }
  return out;
}

// The pattern is: literal prefix, then the placeholder part ("0", "#" and one
// "."), then a literal suffix. The value is first taken to its 15-digit decimal
// form, so 2.675 counts as 2.675 and not as its slightly smaller binary value,
// then the last shown digit is rounded half away from zero. A value that rounds
// to zero shows no minus sign. Integer digits beyond the pattern are all shown.
std::string FormatPattern(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return "";

  const size_t first = [&] {
    for (size_t i = 0; i < pattern.size(); ++i)
      if (IsPlaceholder(pattern[i])) return i;
    return pattern.size();
  }();
  const size_t last = [&] {
    for (size_t i = pattern.size(); i-- > 0;)
      if (IsPlaceholder(pattern[i])) return i + 1;
    return first;
  }();
  const std::string_view prefix = pattern.substr(0, first);
  const std::string_view body = pattern.substr(first, last - first);
  const std::string_view suffix = pattern.substr(last);

  // Shape of the placeholder part.
  const size_t point = body.find('.');
  const bool hasPoint = point != std::string_view::npos;
  const std::string_view intPart = hasPoint ? body.substr(0, point) : body;
  const std::string_view fracPart = hasPoint ? body.substr(point + 1) : std::string_view{};
  size_t minInt = 0;
  if (const size_t z = intPart.find('0'); z != std::string_view::npos) {
    for (size_t i = z; i < intPart.size(); ++i)
      if (intPart[i] == '0' || intPart[i] == '#') ++minInt;
  }
  size_t decimals = 0;     // every placeholder after the point
  size_t minDecimals = 0;  // up to the last "0" after the point
  for (char c : fracPart) {
    if (c == '0' || c == '#') {
      ++decimals;
      if (c == '0') minDecimals = decimals;
    }
  }

  // Integer and fraction digits of |value| in decimal.
  std::string intDigits;
  std::string fracDigits;
  if (value != 0.0) {
    const Digits15 d = ShownDigits(value);
    const int pointPos = d.exponent + 1;  // digits before the point
    if (pointPos <= 0) {
      fracDigits.assign(static_cast<size_t>(-pointPos), '0');
      fracDigits += d.digits;
    } else if (pointPos >= static_cast<int>(d.digits.size())) {
      intDigits = d.digits;
      intDigits.append(static_cast<size_t>(pointPos) - d.digits.size(), '0');
    } else {
      intDigits = d.digits.substr(0, static_cast<size_t>(pointPos));
      fracDigits = d.digits.substr(static_cast<size_t>(pointPos));
    }
  }
  if (fracDigits.size() > decimals) {
    const bool up = fracDigits[decimals] >= '5';
    fracDigits.resize(decimals);
    if (up) {
      std::string all = intDigits + fracDigits;
      IncrementDigits(all);
      const size_t intLen = all.size() - decimals;
      intDigits = all.substr(0, intLen);
      fracDigits = all.substr(intLen);
    }
  } else {
    fracDigits.append(decimals - fracDigits.size(), '0');
  }

  const bool allZero = intDigits.find_first_not_of('0') == std::string::npos &&
                       fracDigits.find_first_not_of('0') == std::string::npos;

  const size_t lead = intDigits.find_first_not_of('0');
  intDigits = lead == std::string::npos ? std::string() : intDigits.substr(lead);
  if (intDigits.size() < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
  while (fracDigits.size() > minDecimals && fracDigits.back() == '0') fracDigits.pop_back();

  std::string out;
  if (value < 0 && !allZero) out.push_back('-');
  out += prefix;
  out += intDigits;
  if (hasPoint) {
    out.push_back('.');
    out += fracDigits;
  }
  out += suffix;
  return out;
}

namespace {

// Nearest whole number, a half going to the even neighbour; the difference
// to the floor is exact for every double.
std::optional<double> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double low = std::floor(value);
  const double diff = value - low;
  if (diff > 0.5) return low + 1.0;
  if (diff < 0.5) return low;
  return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

}  // namespace

std::optional<int16_t> ToInt16(double value) {
  const std::optional<double> r = RoundHalfEven(value);
  if (!r || *r < -32768.0 || *r > 32767.0) return std::nullopt;
  return static_cast<int16_t>(*r);
}

std::optional<int32_t> ToInt32(double value) {
  const std::optional<double> r = RoundHalfEven(value);
  if (!r || *r < -2147483648.0 || *r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(*r);
}

}  // namespace kelmu
