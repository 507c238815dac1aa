/*
 * Tests the helpers that typeset fractions, unit symbols with half-size exponents, centred squared
 * and cubed values, and fixed symbol fractions, by reading back the text runs and lines that the
 * page records. Every test starts from the Typeset fixture: a document begun at 11 pt in the given
 * font. Expected positions therefore follow from 110 twips per ASCII character and 56.7 twips per
 * millimetre. Parameterized suites feed fraction and unit cases through one check each. Most tests
 * also check the font size a helper leaves behind, since later printing depends on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/typeset.h"

namespace kelmu {
namespace {

// At 11 pt an ASCII character advances half an em: 110 twips; a full-width
// one 220.
constexpr double kHalf = 110;

// SetUp starts the document before it sets the font, and texts() and lines() read page 0, so a
// test sees only what it drew itself. ctx{doc} depends on doc being declared above it, because
// members are initialised in declaration order.
class Typeset : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.StartDoc();
    doc.SetFontName("ＭＳ 明朝");
    doc.SetFontSize(11);
  }
  std::vector<TextRun> texts() const { return doc.PageAt(0).Texts(); }
  std::vector<LineOp> lines() const { return doc.PageAt(0).Lines(); }
  PageDocument doc;
  LayoutContext ctx{doc};
};

// nf and df are the terms as the page should show them, at three decimals. As the cases below
// show, a padded denominator " 2.5 " is expected as "2.500" and an unreadable "abc" as "0.000".
struct FractionCase {
  double numerator;
  const char* denominator;
  const char* nf;  // expected shown terms
  const char* df;
};

class Fraction : public Typeset, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(Fraction, TermsBarAndWidth) {
  const FractionCase c = GetParam();
  const double x = 50, y = 100;
  // All expected terms are ASCII, so each width is its character count times the half em. For 12.5
  // over "3", "12.500" is 660 twips and "3.000" is 550.
  const double wN = std::string(c.nf).size() * kHalf;
  const double wD = std::string(c.df).size() * kHalf;
  // The test treats a tie as denominator-spanning (>=), so 1 over "1" centres both terms over the
  // whole bar.
  const bool denominatorSpan = wD >= wN;
  const double W = denominatorSpan ? wD : wN;

  // The result is in millimetres: W / 56.7. For 12.5 over "3" that is 660 / 56.7, about 11.64 mm.
  const double result = PrintFraction(ctx, x, y, c.numerator, c.denominator);
  EXPECT_NEAR(result, W / 56.7, 1e-9);

  ASSERT_EQ(lines().size(), 1u);
  const LineOp bar = lines()[0];
  // x = 50 mm is 2835 twips. The bar sits 2 mm below y and runs 4 mm past the wider term: for 12.5
  // over "3" it ends at 2835 + 660 + 226.8.
  EXPECT_NEAR(bar.x1, 2835, 1e-9);
  EXPECT_NEAR(bar.x2, 2835 + W + 4 * 56.7, 1e-6);  // 4 mm beyond the wider term
  EXPECT_NEAR(bar.y1, 102 * 56.7, 1e-9);
  EXPECT_NEAR(bar.y2, 102 * 56.7, 1e-9);

  auto t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, c.nf);
  EXPECT_EQ(t[1].text, c.df);
  // Centred over the whole bar, or over the numerator's width only.
  const double span = denominatorSpan ? W + 4 * 56.7 : W;
  // For 12.5 over "3", the span is just 660, so the numerator starts at 2835 and "3.000" at 2835 +
  // 55. For 3 over "12.5", both terms centre over 660 + 226.8.
  EXPECT_NEAR(t[0].x, 2835 + (span - wN) / 2, 1e-6);
  EXPECT_NEAR(t[1].x, 2835 + (span - wD) / 2, 1e-6);
  // The numerator's baseline is 2 mm above y, and the denominator shares the bar's height.
  EXPECT_NEAR(t[0].y, 98 * 56.7, 1e-9);
  EXPECT_NEAR(t[1].y, 102 * 56.7, 1e-9);
  EXPECT_EQ(doc.FontSize(), 11.0f);

  PageDocument other;
  other.StartDoc();
  // A fresh document with no font set must give the same width in twips. This means the width does
  // not follow the calling document's font state.
  EXPECT_NEAR(PrintFractionTwips(LayoutContext(other), x, y, c.numerator, c.denominator), W, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Report, Fraction,
    ::testing::Values(FractionCase{12.5, "3", "12.500", "3.000"},     // wider numerator
                      FractionCase{1, "1", "1.000", "1.000"},         // tie: whole bar
                      FractionCase{3, "12.5", "3.000", "12.500"},     // wider denominator
                      FractionCase{1234.5678, "2", "1234.568", "2.000"},
                      FractionCase{-1.5, " 2.5 ", "-1.500", "2.500"},
                      FractionCase{0.0005, "abc", "0.001", "0.000"}));

// fx and fy place the exponent relative to the base: right by fx times the measured width, and up
// by fy times the 11 pt text height.
struct UnitCase {
  const char* code;
  const char* base;      // "" for a bare exponent
  const char* exponent;
  double measured;       // width of the measuring text at 11 pt, twips
  double fx, fy;
};

class UnitSymbol : public Typeset, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitSymbol, BaseAndHalfSizeExponent) {
  const UnitCase c = GetParam();
  doc.SetFontSize(9);
  // The size is set to 9 beforehand so the test can show the helper switches to the requested 11.
  // The base then prints at 11 and the exponent at 5.5. For "m2", the exponent lands at 1134 + 0.7
  // × 110 = 1211 twips.
  PrintUnitSymbol(ctx, 20, 50, 11, c.code);
  const double H = MeasureTextHeight("ＭＳ 明朝", 11);
  auto t = texts();
  // An empty base means the code prints only the exponent, so the page holds a single run.
  const bool hasBase = std::string(c.base).size() > 0;
  ASSERT_EQ(t.size(), hasBase ? 2u : 1u);
  if (hasBase) {
    EXPECT_EQ(t[0].text, c.base);
    EXPECT_NEAR(t[0].x, 1134, 1e-9);
    EXPECT_NEAR(t[0].y, 2835, 1e-9);
    EXPECT_EQ(t[0].size, 11.0f);
  }
  const TextRun& e = t.back();
  EXPECT_EQ(e.text, c.exponent);
  EXPECT_EQ(e.size, 5.5f);
  EXPECT_NEAR(e.x, 1134 + c.fx * c.measured, 1e-6);
  EXPECT_NEAR(e.y, 2835 - c.fy * H, 1e-6);
  EXPECT_EQ(doc.FontSize(), 11.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Report, UnitSymbol,
    ::testing::Values(UnitCase{"m", "m", "3", kHalf, 0.7, 0.1},  // "m" is m cubed
                      UnitCase{"m2", "m", "2", kHalf, 0.7, 0.1},
                      UnitCase{"cm", "㎝", "2", 2 * kHalf, 0.7, 0.1},
                      UnitCase{"mm", "mm", "2", 2 * kHalf, 0.7, 0.1},
                      UnitCase{")", ")", "2", kHalf, 0.8, 0.1},
                      UnitCase{")3", ")", "3", kHalf, 0.8, 0.1},
                      UnitCase{"}2", "}", "2", kHalf, 0.8, 0.1},  // measured on ")"
                      UnitCase{"-1", "", "-1", 2 * kHalf, 0.1, 0.05},
                      UnitCase{"2", "", "2", kHalf, 0.1, 0.05},
                      UnitCase{"3", "", "3", kHalf, 0.1, 0.05}));

// An unrecognised code draws nothing, but the requested size of 10 still takes effect.
TEST_F(Typeset, UnknownUnitCodeOnlySetsTheSize) {
  doc.SetFontSize(9);
  PrintUnitSymbol(ctx, 20, 50, 10, "kN");
  EXPECT_TRUE(doc.PageAt(0).operations.empty());
  EXPECT_EQ(doc.FontSize(), 10.0f);
}

TEST_F(Typeset, UnitSymbolAtOtherSizesHalvesThatSize) {
  PrintUnitSymbol(ctx, 0, 0, 9, "m2");
  auto t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].size, 9.0f);
  EXPECT_EQ(t[1].size, 4.5f);
  // At 9 pt the half em is 90 twips, so the exponent sits 0.7 × 90 = 63 twips right of x = 0, at
  // 4.5 pt.
  EXPECT_NEAR(t[1].x, 0.7 * 90, 1e-9);
  EXPECT_EQ(doc.FontSize(), 9.0f);
}

TEST_F(Typeset, CentredSquaredAndCubedPutTheExponentAfterTheText) {
  for (const char* exponent : {"2", "3"}) {
    PageDocument d;
    d.StartDoc();
    LayoutContext k(d);
    d.SetFontSize(9);  // a writer working at 9 pt
    // Each exponent gets its own document, so each loop pass starts from the same state at 9 pt.
    if (std::string(exponent) == "2")
      PrintCentredSquared(k, 30, 50, 80, "1.5");
    else
      PrintCentredCubed(k, 30, 50, 80, "1.5");
    auto t = d.PageAt(0).Texts();
    ASSERT_EQ(t.size(), 2u);
    // "1.5" at 9 pt is 3 * 90 twips, centred in 20 mm = 1134 twips.
    EXPECT_EQ(t[0].size, 9.0f);
    EXPECT_NEAR(t[0].x, 1701 + (1134 - 270) / 2.0, 1e-6);
    EXPECT_EQ(t[1].text, exponent);
    EXPECT_EQ(t[1].size, 5.5f);
    // The value centred in 30 to 50 mm starts at 1701 + 432 = 2133 twips and ends at 2403. The
    // exponent follows 11 twips later, at 5.5 pt, even though the writer works at 9 pt.
    EXPECT_NEAR(t[1].x, 2133 + 270 + 0.1 * kHalf, 1e-6);  // right end + 0.1 W("2") at 11 pt
    EXPECT_NEAR(t[1].y, 80 * 56.7 - 0.05 * MeasureTextHeight("ＭＳ 明朝", 11), 1e-6);
    EXPECT_EQ(d.FontSize(), 11.0f);
  }
}

// Each symbol fraction draws one bar and two texts. X3/H has a 6 mm bar, 10 to 16 mm, at y + 2 mm.
// For 2/π, the terms centre over a 4 mm bar: "2" at (226.8 − 110) / 2 = 58.4 twips in.
TEST_F(Typeset, SymbolFractions) {
  PrintX3OverH(ctx, 10, 20);
  PrintX2OverH(ctx, 30, 20);
  PrintTwoOverPi(ctx, 50, 20);
  auto l = lines();
  auto t = texts();
  ASSERT_EQ(l.size(), 3u);
  ASSERT_EQ(t.size(), 6u);
  const double bar = 22 * 56.7, top = 18 * 56.7;
  EXPECT_NEAR(l[0].x1, 567, 1e-9);
  EXPECT_NEAR(l[0].x2, 16 * 56.7, 1e-9);
  EXPECT_NEAR(l[0].y1, bar, 1e-9);
  EXPECT_EQ(t[0].text, "X3");
  EXPECT_NEAR(t[0].x, 11 * 56.7, 1e-9);
  EXPECT_NEAR(t[0].y, top, 1e-9);
  EXPECT_EQ(t[1].text, "H");
  EXPECT_NEAR(t[1].x, 12 * 56.7, 1e-9);
  EXPECT_NEAR(t[1].y, bar, 1e-9);
  EXPECT_EQ(t[2].text, "X2");
  EXPECT_NEAR(t[2].x, 31 * 56.7, 1e-9);
  EXPECT_NEAR(l[2].x1, 50 * 56.7, 1e-9);
  EXPECT_NEAR(l[2].x2, 54 * 56.7, 1e-9);
  EXPECT_EQ(t[4].text, "2");
  EXPECT_NEAR(t[4].x, 50 * 56.7 + (4 * 56.7 - kHalf) / 2, 1e-9);
  EXPECT_NEAR(t[4].y, top, 1e-9);
  EXPECT_EQ(t[5].text, "π");
  EXPECT_NEAR(t[5].x, 50 * 56.7 + (4 * 56.7 - 2 * kHalf) / 2, 1e-9);
  EXPECT_NEAR(t[5].y, bar, 1e-9);
  EXPECT_EQ(doc.FontSize(), 11.0f);
}

}  // namespace
}  // namespace kelmu
