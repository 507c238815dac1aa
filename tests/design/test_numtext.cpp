/*
 * Tests how numbers are read from text and written back: the lenient leading-number reading,
 * strict whole-text parsing, 15-digit number text, display patterns, rounding to 16- and 32-bit
 * integers, and blank trimming. Several checks chain writers into readers, so text from NumberText
 * and FormatPattern must read back through NumericValue and StrictNumber. A final test sets a
 * decimal-comma C and C++ locale to show none of these results depend on it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "design/numtext.h"
#include "design/rounding.h"

namespace kelmu {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMaxDouble = std::numeric_limits<double>::max();

// ---- leading-number rule -------------------------------------------------

struct ValueCase {
  const char* text;
  double expected;
};

class NumericValueTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValueTable, ReadsTheLeadingNumber) {
  const ValueCase& c = GetParam();
  const double v = NumericValue(c.text);
  EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
  // == counts -0.0 as equal to 0.0, so the sign bit is checked separately: a text such as "-0"
  // must read as plain 0.
  EXPECT_FALSE(std::signbit(v) && v == 0.0) << "negative zero from \"" << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumericValueTable,
    ::testing::Values(ValueCase{"", 0.0}, ValueCase{"abc", 0.0}, ValueCase{" 2.5 ", 2.5},
                      ValueCase{"2.5abc", 2.5}, ValueCase{"1D3", 1000.0}, ValueCase{"1d3", 1000.0},
                      ValueCase{"2E-2", 0.02}, ValueCase{"2e+2", 200.0}, ValueCase{"-0", 0.0},
                      ValueCase{"1e400", kMaxDouble}, ValueCase{"-1e400", -kMaxDouble},
                      ValueCase{"0.1e310", kMaxDouble}, ValueCase{"1e-400", 0.0},
                      ValueCase{"-1e-400", 0.0}, ValueCase{"1000e-327", 0.0},
                      ValueCase{"1,5", 1.0}, ValueCase{"+.5", 0.5}, ValueCase{".", 0.0},
                      ValueCase{"1e", 1.0}, ValueCase{"1e+", 1.0}, ValueCase{"1e-x", 1.0},
                      ValueCase{"1.2.3", 1.2}, ValueCase{"1.", 1.0}, ValueCase{"-.25", -0.25},
                      ValueCase{"1 2\t3\n4", 1234.0}, ValueCase{" - 1 . 5 E 1", -15.0},
                      ValueCase{"1\r2", 1.0}, ValueCase{"--1", 0.0}, ValueCase{"+-1", 0.0},
                      ValueCase{"e5", 0.0}, ValueCase{"&H10", 0.0}, ValueCase{"inf", 0.0},
                      ValueCase{"nan", 0.0}, ValueCase{"0x1A", 0.0},
                      ValueCase{"2.675", 2.675}, ValueCase{"0.1", 0.1},
                      ValueCase{"00012.500", 12.5}, ValueCase{"1E-05", 0.00001}));

// ---- strict conversion ---------------------------------------------------

TEST(HasLeadingNumber, TellsZeroFromNoNumber) {
  // Needs at least one digit before anything stops the reading: "." and "+." have none, and "\r1"
  // stops at the CR.
  for (const char* text : {"0", " 4 1", "-.5", "+1", "1.", "43x", "1e"})
    EXPECT_TRUE(HasLeadingNumber(text)) << text;
  for (const char* text : {"", "abc", ".", "+.", "-", "..5", "x1", "\r1"})
    EXPECT_FALSE(HasLeadingNumber(text)) << text;
}

TEST(StrictNumber, AcceptsWholeDecimalTexts) {
  EXPECT_EQ(StrictNumber("1.5"), 1.5);
  EXPECT_EQ(StrictNumber(" -2 "), -2.0);
  EXPECT_EQ(StrictNumber("1E-05"), 0.00001);
  EXPECT_EQ(StrictNumber("1D3"), 1000.0);
  EXPECT_EQ(StrictNumber("+.5"), 0.5);
  EXPECT_EQ(StrictNumber("7."), 7.0);
  // "-0" is accepted but comes back as +0, the same rule NumericValue keeps.
  const std::optional<double> negZero = StrictNumber("-0");
  ASSERT_TRUE(negZero);
  EXPECT_FALSE(std::signbit(*negZero));
}

TEST(StrictNumber, RejectsAnythingElse) {
  // Unlike NumericValue, trailing text, blanks inside, a comma, a dangling exponent and a value
  // past the double range all give no value.
  for (const char* text : {"", "   ", "abc", "2.5abc", "1,5", "1 5", "inf", "-inf", "nan",
                           "0x10", "&H10", ".", "-", "1e", "1e+", "1e400", "1.2.3", "--1"}) {
    EXPECT_FALSE(StrictNumber(text).has_value()) << '"' << text << '"';
  }
}

// ---- number text of a double ---------------------------------------------

struct TextCase {
  double value;
  const char* expected;
};

class NumberTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTable, WritesFifteenDigits) {
  // 15 significant digits; plain form from 0.0001 up to 999999999999999 and E form outside, with
  // at least two exponent digits. Example: -9999999999999999 rounds to 15 digits as -1E+16. Zero
  // of either sign and values that are not finite write "0".
  EXPECT_EQ(NumberText(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTable,
    ::testing::Values(TextCase{0.0, "0"}, TextCase{-0.0, "0"}, TextCase{0.5, "0.5"},
                      TextCase{-1.25, "-1.25"}, TextCase{100.0, "100"}, TextCase{1.0, "1"},
                      TextCase{0.1 + 0.2, "0.3"}, TextCase{1.0 / 3.0, "0.333333333333333"},
                      TextCase{2.0 / 3.0, "0.666666666666667"}, TextCase{2.675, "2.675"},
                      TextCase{0.0001, "0.0001"}, TextCase{0.00012, "0.00012"},
                      TextCase{0.00001, "1E-05"}, TextCase{-0.0000123, "-1.23E-05"},
                      TextCase{999999999999999.0, "999999999999999"},
                      TextCase{1e15, "1E+15"}, TextCase{1.5e20, "1.5E+20"},
                      TextCase{1e100, "1E+100"}, TextCase{1e-100, "1E-100"},
                      TextCase{123456789012345678.0, "1.23456789012346E+17"},
                      TextCase{-9999999999999999.0, "-1E+16"}, TextCase{12.3456, "12.3456"},
                      TextCase{kInf, "0"}, TextCase{kNaN, "0"}));

TEST(NumberText, ReadsBackThroughTheLeadingNumberRule) {
  for (double v : {0.5, -1.25, 1e-5, 1.5e20, 123.456, -0.000789, 3.14159265358979}) {
    // Each of these values has at most 15 significant digits, so its text reads back exactly by
    // both readers.
    EXPECT_EQ(NumericValue(NumberText(v)), v) << v;
    EXPECT_EQ(StrictNumber(NumberText(v)), v) << v;
  }
}

// At the ends of the double range the text still reads back, to a value that
// writes the same text again; only the top end loses its last digit.
TEST(NumberText, ExtremesReadBack) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kMin = std::numeric_limits<double>::min();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  const TextCase rows[] = {
      {kMax, "1.79769313486231E+308"},
      {-kMax, "-1.79769313486231E+308"},
      {1.797693134862315e308, "1.79769313486231E+308"},  // would round up past the largest
      {1.79769313486231e308, "1.79769313486231E+308"},
      {1.7976931348623e308, "1.7976931348623E+308"},
      {9.999999999999999e307, "1E+308"},  // rounding up stays in range
      {kMin, "2.2250738585072E-308"},
      {kTiny, "4.94065645841247E-324"},
      {-kTiny, "-4.94065645841247E-324"},
  };
  for (const TextCase& r : rows) {
    SCOPED_TRACE(r.expected);
    // Each text must parse strictly to a finite value, rewrite to the same text, and read the same
    // through the lenient rule.
    const std::string text = NumberText(r.value);
    EXPECT_EQ(text, r.expected);
    const std::optional<double> back = StrictNumber(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(std::isfinite(*back));
    EXPECT_EQ(NumberText(*back), text);
    EXPECT_EQ(NumericValue(text), *back);
  }
}

// ---- display patterns ------------------------------------------------------

struct PatternCase {
  double value;
  const char* pattern;
  const char* expected;
};

class FormatPatternTable : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatPatternTable, ShowsTheValue) {
  const PatternCase& c = GetParam();
  // Rounding halves away from zero on the decimal value, so 2.675, held a little below that in
  // binary, still shows 2.68.
  EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected) << c.value << " as " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatPatternTable,
    ::testing::Values(
        // halves away from zero on the decimal value
        PatternCase{7.25, "###0.0", "7.3"}, PatternCase{2.675, "0.00", "2.68"},
        PatternCase{1.005, "###0.00", "1.01"}, PatternCase{0.0005, "###0.000", "0.001"},
        PatternCase{0.00049, "###0.000", "0.000"}, PatternCase{9.9995, "#0.000", "10.000"},
        PatternCase{999.95, "###0.0", "1000.0"}, PatternCase{0.5, "######0", "1"},
        PatternCase{1234.5, "######0", "1235"}, PatternCase{1.23456, "###0.00000", "1.23456"},
        PatternCase{0.1 + 0.2, "###0.000", "0.300"},
        // negatives, and no "-0"
        PatternCase{-7.25, "###0.0", "-7.3"}, PatternCase{-1.005, "#0.000", "-1.005"},
        PatternCase{-0.0004, "###0.000", "0.000"}, PatternCase{-0.0005, "###0.000", "-0.001"},
        PatternCase{-0.4, "######0", "0"}, PatternCase{-0.0, "0.00", "0.00"},
        PatternCase{-12.5, "####0", "-13"},
        // zero and the meaning of "#"
        PatternCase{0.0, "###0.000", "0.000"}, PatternCase{0.0, "######0", "0"},
        PatternCase{0.0, "#", ""}, PatternCase{5.0, "#", "5"}, PatternCase{0.5, "#.00", ".50"},
        PatternCase{3.0, "0.", "3."}, PatternCase{4.0, "00.0", "04.0"},
        // optional decimal after the point
        PatternCase{0.02, "###0.00#", "0.02"}, PatternCase{0.025, "###0.00#", "0.025"},
        PatternCase{0.0255, "###0.00#", "0.026"}, PatternCase{1.0, "###0.00#", "1.00"},
        // large values keep all integer digits, no grouping
        PatternCase{1234567.891, "###0.0", "1234567.9"}, PatternCase{1e15, "######0", "1000000000000000"},
        PatternCase{1.5e20, "0", "150000000000000000000"},
        PatternCase{-98765432.1, "#0.000", "-98765432.100"},
        // literals around the digits
        PatternCase{2.5, "(0.00)", "(2.50)"},
        // not finite
        PatternCase{kInf, "###0.000", ""}, PatternCase{kNaN, "0", ""}));

// A box shows the largest double, and a number beyond it, as a text that
// reads back as a number that large, never as an empty box's 0: its first 15
// digits cut, 1.79769313486231 x 10^308.
TEST(FormatPattern, LargestDoubleReadsBackLarge) {
  // 15 digits and 294 zeros: the 309 integer digits of the largest double with all digits past the
  // fifteenth cut to zero.
  const std::string shown = "179769313486231" + std::string(294, '0');
  // Both the largest double's text and a 401-digit number, which NumericValue clamps to that
  // double, must show the same digits.
  for (const std::string& text : {std::string("1.7976931348623157E+308"), "1" + std::string(400, '0')}) {
    SCOPED_TRACE(text.substr(0, 30));
    const std::string box = FormatPattern(NumericValue(text), "######0");
    EXPECT_EQ(box, shown);
    // The shown text reads back as the 15-digit value, which then formats to the same digits
    // again.
    EXPECT_EQ(NumericValue(box), 1.79769313486231e308);
    EXPECT_EQ(FormatPattern(NumericValue(box), "#####0.000"), shown + ".000");
  }
}

TEST(FormatPattern, ShowsRoundValueResultsUnchanged) {
  // A value rounded to the decimals shown prints those digits.
  EXPECT_EQ(FormatPattern(RoundValue(2.675, 42), "###0.00"), "2.68");
  EXPECT_EQ(FormatPattern(RoundValue(-1.234565, 45), "###0.00000"), "-1.23457");
}

// ---- conversions to integers --------------------------------------------------

TEST(ToInt, HalvesGoToEven) {
  // Halves round to even: 2.5 gives 2 and 3.5 gives 4, while 2.4999 and 2.5001 go to the nearer
  // integer.
  EXPECT_EQ(ToInt16(2.5), 2);
  EXPECT_EQ(ToInt16(3.5), 4);
  EXPECT_EQ(ToInt16(-2.5), -2);
  EXPECT_EQ(ToInt16(-3.5), -4);
  EXPECT_EQ(ToInt16(2.4999), 2);
  EXPECT_EQ(ToInt16(2.5001), 3);
  EXPECT_EQ(ToInt32(0.5), 0);
  EXPECT_EQ(ToInt32(1.5), 2);
  EXPECT_EQ(ToInt32(-1234567.5), -1234568);
}

TEST(ToInt, RangeIsChecked) {
  // The range is checked after rounding: 32767.4 rounds to 32767 and fits; 32767.5 goes to the
  // even 32768 and fails; -32768.5 goes to the even -32768 and fits; -32768.6 becomes -32769 and
  // fails. NaN and infinities give no value.
  EXPECT_EQ(ToInt16(32767.0), 32767);
  EXPECT_EQ(ToInt16(32767.4), 32767);
  EXPECT_FALSE(ToInt16(32767.5));
  EXPECT_EQ(ToInt16(-32768.0), -32768);
  EXPECT_EQ(ToInt16(-32768.5), -32768);
  EXPECT_FALSE(ToInt16(-32768.6));
  EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
  EXPECT_FALSE(ToInt32(2147483647.5));
  EXPECT_EQ(ToInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_FALSE(ToInt32(-2147483649.0));
  EXPECT_FALSE(ToInt16(kNaN));
  EXPECT_FALSE(ToInt32(kInf));
  EXPECT_FALSE(ToInt32(-kInf));
}

TEST(TrimBlanks, TrimsBothEnds) {
  // Space, tab, CR and LF come off both ends only; blanks inside stay.
  EXPECT_EQ(TrimBlanks(" \t 1 2 \r\n"), "1 2");
  EXPECT_EQ(TrimBlanks(" \t\r\n"), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks("x"), "x");
  // Full-width blanks are text, not ASCII blanks.
  EXPECT_EQ(TrimBlanks("\xE3\x80\x80" "a"), "\xE3\x80\x80" "a");
}

// ---- independence of the locale -------------------------------------------

struct CommaPoint : std::numpunct<char> {
  // Decimal comma with a dot grouping every three digits, the opposite of what the functions
  // write.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(Locale, DecimalCommaChangesNothing) {
  // Both locales are saved and restored at the end; the checks use EXPECT, not ASSERT, so the
  // restore always runs.
  const std::locale oldCpp = std::locale();
  const std::string oldC = std::setlocale(LC_ALL, nullptr);
  // A German C locale when the system has one; the C++ global locale gets a
  // decimal comma either way.
  const char* c = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (c == nullptr) c = std::setlocale(LC_ALL, "de_DE");
  std::locale::global(std::locale(std::locale(), new CommaPoint));

  EXPECT_EQ(NumericValue("2.5"), 2.5);
  // A comma still ends the number, so the locale's decimal point is never used.
  EXPECT_EQ(NumericValue("2,5"), 2.0);
  EXPECT_EQ(StrictNumber("1.5E-05"), 0.000015);
  EXPECT_EQ(NumberText(-1.25), "-1.25");
  EXPECT_EQ(NumberText(1.5e20), "1.5E+20");
  // No grouping and a point for the decimal, whatever the C++ global locale says.
  EXPECT_EQ(FormatPattern(1234567.25, "###0.0"), "1234567.3");
  EXPECT_EQ(RoundValue(2.675, 42), 2.68);
  EXPECT_EQ(NormalizeDouble(0.1 + 0.2), 0.3);

  std::locale::global(oldCpp);
  std::setlocale(LC_ALL, oldC.c_str());
}

}  // namespace
}  // namespace kelmu
