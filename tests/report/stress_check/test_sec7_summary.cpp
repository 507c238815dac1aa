#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "design/stress.h"
#include "report/stress_check/sec7_summary.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

constexpr double kShift = -4.3;

struct SummaryFixture : PlainCaseFixture {
  SummaryFixture() {
    c.P = 0;
    c.F = 0;
    c.ArbitraryDepth = 0;
    for (int k = 1; k <= 12; ++k) c.SectionTable[k] = {16, 150, 5};
  }
};

// The text of the run at (x, y) mm on the page, "" when there is none.
std::string TextAt(const Page& page, double x, double y) {
  for (const auto& t : page.Texts())
    if (std::abs(t.x - x * kTwipsPerMm) < 1e-6 && std::abs(t.y - y * kTwipsPerMm) < 1e-6) return t.text;
  return {};
}

TEST(Sec7Summary, NumberFields) {
  struct Row {
    std::optional<double> value;
    int code;
    const char* text;
  } rows[] = {
      {9.53, 2, "  9.53"},
      {0.00312, 6, "   0.0031"},
      {-12.34567, 15, "          -12.34567"},
      {0.0, 13, "            0.000"},
      {35.0, 0, "   35"},
      {18.27, 4, " 18.3"},
      {123.0, 0, "  123"},
      {123456.0, 0, "123456"},    // wider than its field: kept whole
      {-1234.5, 0, "-1235"},      // rounded half away from zero, the sign kept
      {-12345.6, 1, "-12345.6"},  // and here the sign and the first digit
      {5.0, 7, ""},               // no such field
      {std::nullopt, 2, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(NumberField(row.value, row.code), row.text) << row.code;
}

TEST(Sec7Summary, RowsLabelsAndCases) {
  struct Row {
    double depth;
    bool caseII;
    int rows;
    double caseI, caseFull, legend;
    const char* fullLabel;
  } rows[] = {{0, false, 10, 53, 88, 111, "ケースⅢ"}, {0.6, true, 12, 56.5, 98.5, 125, "ケースⅡ"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rows);
    SummaryFixture fx;
    fx.c.ArbitraryDepth = row.depth;
    fx.options.CaseII = row.caseII;
    const Page& page = fx.Run(PrintSec7SummaryPage);
    EXPECT_EQ(TextAt(page, 46 + kShift, 39), "側壁部空虚 (2/3)");
    EXPECT_EQ(TextAt(page, 46 + kShift, 46), "側壁部空虚");
    EXPECT_EQ(TextAt(page, 46 + kShift, 53), row.rows == 12 ? "側壁部空虚 (任意)" : "底版部空虚 (端部)");
    EXPECT_EQ(TextAt(page, 46 + kShift, 32 + 7.0 * row.rows), "底版部満水 (中央)");
    EXPECT_NEAR(YmmOf(page, "ケースⅠ"), row.caseI, 1e-9);
    EXPECT_NEAR(YmmOf(page, row.fullLabel), row.caseFull, 1e-9);
    EXPECT_NEAR(YmmOf(page, "d：有効高さ(cm)"), row.legend + 7, 1e-9);
    EXPECT_EQ(StartingWith(page, "OK").size() + StartingWith(page, "OUT").size(), size_t(row.rows));
    EXPECT_EQ(fx.doc.Rejected().Total(), 0);
  }
}

// Every value a row prints is the stress check's, and its verdict the
// report's one verdict for the point.
TEST(Sec7Summary, RowsPrintTheStressCheck) {
  SummaryFixture fx;
  fx.calc.BondStressCheck = true;
  const Page& page = fx.Run(PrintSec7SummaryPage);
  const int order[] = {2, 1, 8, 9, 7, 5, 4, 11, 12, 10};
  for (int r = 1; r <= 10; ++r) {
    const int k = order[r - 1];
    SCOPED_TRACE(k);
    const double y = 32 + 7.0 * r;
    const double M = fx.results.BendingMoments[k], S = fx.results.ShearForces[k];
    const ReportCheck check = CheckForReport(M, S, 150, 1.986, k, 5, fx.c, fx.settings, fx.calc);
    const CheckPointStress& s = check.summary;
    EXPECT_EQ(TextAt(page, 96 + kShift, y), NumberField(s.As, 2));
    EXPECT_EQ(TextAt(page, 120 + kShift, y), NumberField(M, 15));
    EXPECT_EQ(TextAt(page, 105 + kShift, y), NumberField(S, 13));
    EXPECT_EQ(TextAt(page, 151 + kShift, y), NumberField(s.d, 0));
    EXPECT_EQ(TextAt(page, 161.5 + kShift, y), NumberField(s.dPrime, 4));
    EXPECT_EQ(TextAt(page, 170.5 + kShift, y), NumberField(s.p, 6));
    EXPECT_EQ(TextAt(page, 215 + kShift, y), NumberField(s.SigmaS, 0));
    EXPECT_EQ(TextAt(page, 225.5 + kShift, y), NumberField(s.SigmaC, 1));
    EXPECT_EQ(TextAt(page, 237 + kShift, y), NumberField(s.Tau, 2));
    EXPECT_EQ(TextAt(page, 248.5 + kShift, y), NumberField(s.TauO, 2));
    bool verdict = false;
    for (const auto& t : page.Texts())
      if (std::abs(t.y - y * kTwipsPerMm) < 1e-6 && t.text == check.Verdict()) verdict = true;
    EXPECT_TRUE(verdict);
  }
  // D16 at 150: 100 / 15 x 1.986 = 13.24 cm2 per metre.
  EXPECT_EQ(TextAt(page, 96 + kShift, 39), " 13.24");
  EXPECT_EQ(StartingWith(page, "D16 @150").size(), 10u);
  EXPECT_EQ(StartingWith(page, "( 許容付着応力度 τoa = 1.4 (N/m").size(), 1u);
}

// A row that cannot be checked shows its data and no stress, and OUT.
TEST(Sec7Summary, UncheckedRowIsEmptyAndOut) {
  SummaryFixture fx;
  fx.c.SectionTable[SlabEmptyQuarter].Cover = 30;  // the slab is 30 cm thick
  const Page& page = fx.Run(PrintSec7SummaryPage);
  const double y = 32 + 7.0 * 4;  // the fourth row without an extra depth
  EXPECT_EQ(TextAt(page, 215 + kShift, y), "");
  EXPECT_EQ(TextAt(page, 225.5 + kShift, y), "");
  EXPECT_EQ(TextAt(page, 170.5 + kShift, y), "");
  EXPECT_EQ(TextAt(page, 96 + kShift, y), " 13.24");
  bool out = false;
  for (const auto& t : page.Texts())
    if (std::abs(t.y - y * kTwipsPerMm) < 1e-6 && t.text == "OUT") out = true;
  EXPECT_TRUE(out);
}

}  // namespace
}  // namespace kelmu::testing
