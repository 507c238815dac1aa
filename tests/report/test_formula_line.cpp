#include <gtest/gtest.h>

#include "report/formula_line.h"

namespace kelmu {
namespace {

// IPA Mincho: an ASCII character is half an em wide (110 twips at 11 pt,
// 100 at 10 pt), a full-width one a whole em.
constexpr double kMm = 56.7;

class FormulaLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.StartDoc();
    doc.SetFontName("ＭＳ 明朝");
    doc.SetFontSize(11);
  }
  std::vector<TextRun> texts() const { return doc.PageAt(0).Texts(); }
  PageDocument doc;
  LayoutContext ctx{doc};
};

TEST_F(FormulaLineTest, EachPieceStartsWhereTheOneBeforeEnds) {
  FormulaLine line(ctx, 10, 20);
  EXPECT_EQ(line.Print("P1 = "), 10);
  EXPECT_NEAR(line.x(), 10 + 5 * 110 / kMm, 1e-9);
  line.Print("1/2・γt");  // four half-width, one full-width "・", two for γt
  const auto t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[1].x, 10 * kMm + 550, 1e-9);
  EXPECT_NEAR(t[1].y, 20 * kMm, 1e-9);
  EXPECT_NEAR(line.x(), (t[1].x + t[1].width) / kMm, 1e-9);
  EXPECT_NEAR(line.Width("12345"), 550 / kMm, 1e-9);
}

TEST_F(FormulaLineTest, PowerAfterAPieceKeepsItsRoom) {
  FormulaLine line(ctx, 10, 20);
  line.Print("(H - H1)");  // 8 half-width: 880 twips
  line.Power("2");
  line.Print(" = ");
  const auto t = texts();
  ASSERT_EQ(t.size(), 3u);
  const TextRun& power = t[1];
  EXPECT_EQ(power.text, "2");
  EXPECT_FLOAT_EQ(power.size, 5.5f);
  // A tenth of the full-size "2" to the right, raised by 5 % of its height.
  EXPECT_NEAR(power.x, 10 * kMm + 880 + 11, 1e-9);
  EXPECT_LT(power.y, 20 * kMm);
  EXPECT_NEAR(t[2].x, 10 * kMm + 880 + 110, 1e-9);
  EXPECT_FLOAT_EQ(doc.FontSize(), 11.0f);
}

TEST_F(FormulaLineTest, PowerInTheBlankAfterItsWord) {
  doc.SetFontSize(10);
  FormulaLine line(ctx, 30, 40);
  line.PrintPowered("sin (θ - θ0 + φ)", "sin", "2", 10);
  const auto t = texts();
  ASSERT_EQ(t.size(), 2u);
  // "sin" is 300 twips at 10 pt; the power stands in the blank after it,
  // which is 100 twips wide and so holds the half-size "2" (50 twips).
  EXPECT_NEAR(t[1].x, 30 * kMm + 300 + 10, 1e-9);
  EXPECT_LE(t[1].x + t[1].width, 30 * kMm + 400 + 1e-9);
  EXPECT_NEAR(line.x(), (t[0].x + t[0].width) / kMm, 1e-9);
}

TEST_F(FormulaLineTest, UnitAndJumpsLeaveTheRunningXWhereTheySay) {
  FormulaLine line(ctx, 10, 20);
  line.Print("Q・H");
  const double end = line.x();
  line.Unit("}2", 10);
  EXPECT_EQ(line.x(), end);
  EXPECT_FLOAT_EQ(doc.FontSize(), 10.0f);
  line.JumpTo(50);
  line.Advance(2.5);
  EXPECT_EQ(line.Print("x"), 52.5);
}


// "2.150" is 550 twips at 11 pt; the next piece starts a blank (110) later.
TEST_F(FormulaLineTest, ValueAndSymbolWithTheirPowers) {
  FormulaLine line(ctx, 10, 20);
  line.ValueWithPower("2.150", "3");
  EXPECT_NEAR(line.x(), 10 + 660 / kMm, 1e-9);
  line.SymbolWithPower("h", "  ", "2");  // centred over two blanks
  EXPECT_NEAR(line.x(), 10 + (660 + 220) / kMm, 1e-9);
  const auto t = texts();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].text, "2.150");
  EXPECT_EQ(t[1].text, "3");
  EXPECT_FLOAT_EQ(t[1].size, 5.5f);
  EXPECT_NEAR(t[1].x, 10 * kMm + 550 + 11, 1e-9);  // after the value, a tenth of "3" in
  EXPECT_EQ(t[2].text, "h");
  EXPECT_NEAR(t[2].x, 10 * kMm + 660 + 55, 1e-9);  // (220 - 110) / 2 into the span
  EXPECT_NEAR(t[3].x, 10 * kMm + 660 + 55 + 110 + 11, 1e-9);
}

}  // namespace
}  // namespace kelmu
