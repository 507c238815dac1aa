#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "design/rounding.h"

namespace kelmu {
namespace {

struct RoundCase {
  double x;
  int code;
  double expected;
};

class RoundValueTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundValueTable, GivesTheDecimalResult) {
  const RoundCase& c = GetParam();
  // The expected values are the doubles nearest to the decimal results, so
  // they must match exactly.
  EXPECT_EQ(RoundValue(c.x, c.code), c.expected) << c.x << " code " << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RoundValueTable,
    ::testing::Values(
        // half away from zero, on the decimal form
        RoundCase{2.675, 42, 2.68}, RoundCase{-1.005, 42, -1.01}, RoundCase{1.005, 42, 1.01},
        RoundCase{0.0005, 43, 0.001}, RoundCase{1234.5, 40, 1235.0}, RoundCase{-2.5, 40, -3.0},
        RoundCase{0.5, 40, 1.0}, RoundCase{0.4999, 40, 0.0}, RoundCase{1.234565, 45, 1.23457},
        RoundCase{12.3444, 43, 12.344}, RoundCase{-7.25, 41, -7.3}, RoundCase{1.0, 43, 1.0},
        RoundCase{1000.0, 43, 1000.0}, RoundCase{0.1 + 0.2, 41, 0.3},
        // half to even
        RoundCase{2.5, 50, 2.0}, RoundCase{3.5, 50, 4.0}, RoundCase{1.25, 51, 1.2},
        RoundCase{1.35, 51, 1.4}, RoundCase{0.125, 52, 0.12}, RoundCase{0.375, 52, 0.38},
        RoundCase{-2.5, 50, -2.0}, RoundCase{2.6, 50, 3.0}, RoundCase{2.4, 50, 2.0},
        // a fraction just above the half is no tie; one below 0.50001 still is
        RoundCase{2.50002, 50, 3.0}, RoundCase{2.500005, 50, 2.0}, RoundCase{3.500005, 50, 4.0},
        RoundCase{-2.500005, 50, -2.0},
        // 0.6 and more rounds up
        RoundCase{1.25, 61, 1.2}, RoundCase{1.26, 61, 1.3},
        // away from zero, ignoring binary noise
        RoundCase{1.2, 91, 1.2}, RoundCase{1.201, 91, 1.3}, RoundCase{-1.201, 91, -1.3},
        RoundCase{5.0, 90, 5.0}, RoundCase{0.000001, 90, 1.0},
        // truncation: method 3, other methods, codes above 100
        RoundCase{1.29, 31, 1.2}, RoundCase{-1.29, 31, -1.2}, RoundCase{12.3456, 143, 12.345},
        RoundCase{1.99, 10, 1.0}, RoundCase{2.675, 142, 2.67}, RoundCase{0.3, 31, 0.3},
        // zero with any code
        RoundCase{0.0, 43, 0.0}, RoundCase{0.0, 91, 0.0}, RoundCase{-0.0, 50, 0.0}));

TEST(RoundValue, NotFiniteGivesZero) {
  EXPECT_EQ(RoundValue(std::numeric_limits<double>::quiet_NaN(), 43), 0.0);
  EXPECT_EQ(RoundValue(std::numeric_limits<double>::infinity(), 43), 0.0);
  EXPECT_EQ(RoundValue(-std::numeric_limits<double>::infinity(), 40), 0.0);
}

TEST(RoundValue, HugeValuesStayFinite) {
  // |x| * 10^d overflows: the value is returned without cutting.
  const double big = 1.5e308;
  const double r = RoundValue(big, 45);
  EXPECT_TRUE(std::isfinite(r));
  EXPECT_DOUBLE_EQ(r, big);
  EXPECT_DOUBLE_EQ(RoundValue(-big, 43), -big);
  // Where the 14th digit reaches the kept decimals the nudge must not show.
  EXPECT_EQ(RoundValue(1e10, 45), 1e10);
  EXPECT_EQ(RoundValue(-1e13, 43), -1e13);
  EXPECT_EQ(RoundValue(12345678.123456789, 46), 12345678.123457);
  // 10^8 to 5 decimals: the nudge would be exactly one unit of the last decimal.
  EXPECT_EQ(RoundValue(1e8, 45), 1e8);
  EXPECT_EQ(RoundValue(-123456789.0, 45), -123456789.0);
  EXPECT_EQ(RoundValue(123456789012.5, 40), 123456789013.0);
  // Method 9 with no room for noise digits adds nothing.
  EXPECT_EQ(RoundValue(12345678901234.0, 91), 12345678901234.0);
}

// Negative decimals round to tens, hundreds, ...: at the top of the range
// the result would pass the largest double, so the value stays as it is.
TEST(RoundValue, TensAtTheTopOfTheRangeStayFinite) {
  constexpr double kMax = std::numeric_limits<double>::max();
  for (double x : {kMax, -kMax, 1.79e308, -1.79e308}) {
    for (int code : {-1, -2, -9, -41, -11}) {
      SCOPED_TRACE(code);
      const double r = RoundValue(x, code);
      EXPECT_TRUE(std::isfinite(r)) << x;
      EXPECT_LE(std::fabs(r), kMax);
      // Either rounded (cut toward zero to a multiple of ten) or left alone.
      EXPECT_GE(std::fabs(r), std::fabs(x) * (1 - 1e-14)) << x;
    }
  }
  // Ordinary values still round to tens: 1234.5 cut to tens is 1230.
  EXPECT_EQ(RoundValue(1234.5, -1), 1230.0);
  EXPECT_EQ(RoundValue(-1299.0, -2), -1200.0);
}

TEST(NormalizeDouble, SnapsToFifteenDigits) {
  EXPECT_EQ(NormalizeDouble(0.1 + 0.2), 0.3);
  EXPECT_EQ(NormalizeDouble(1.0 / 3.0), 0.333333333333333);
  EXPECT_EQ(NormalizeDouble(2.9999999999999996), 3.0);
  EXPECT_EQ(NormalizeDouble(-123456789.123456789), -123456789.123457);
  EXPECT_EQ(NormalizeDouble(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_TRUE(std::isfinite(NormalizeDouble(std::numeric_limits<double>::max())));
}

TEST(MaxOf, FirstOnTie) {
  EXPECT_EQ(MaxOf(3, 3), 3);
  EXPECT_EQ(MaxOf(-0.2, 0), 0.0);
  EXPECT_EQ(MaxOf(2.5, -1), 2.5);
  // On a tie between 0 and -0 the first argument comes back unchanged.
  EXPECT_TRUE(std::signbit(MaxOf(-0.0, 0.0)));
}

}  // namespace
}  // namespace kelmu
