/*
 * Tests the layout helpers that place text, lines and boxes on a PageDocument page, converting
 * millimetres to twips at 56.7 to the millimetre. Other tests check print offsets read from the
 * settings, centring of text over a span, and WaitSeconds, which must keep the Qt event loop
 * running. The Layout fixture opens a document with an 11 pt font, and each test reads back the
 * operations recorded on the first page.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "design/case.h"
#include "report/layout.h"

namespace kelmu {
namespace {

// 11 pt is 220 twips per em, and an ASCII character is half of that.
constexpr double kHalfEm11 = 110;  // an ASCII character at 11 pt, twips

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.StartDoc();
    doc.SetFontName("ＭＳ 明朝");
    doc.SetFontSize(11);
  }
  const Page& page() const { return doc.PageAt(0); }
  PageDocument doc;
  LayoutContext ctx{doc};
};

TEST(LayoutUnits, ConvertAt56Point7TwipsPerMm) {
  struct Case { double mm, twips; };
  // Conversion is linear both ways: 10 mm is 567 twips, -2 mm is -113.4, and 297 mm is 16839.9.
  for (Case c : {Case{10, 567}, Case{0, 0}, Case{-2, -113.4}, Case{297, 16839.9}}) {
    EXPECT_NEAR(MmToTwip(c.mm), c.twips, 1e-9);
    EXPECT_NEAR(TwipToMm(c.twips), c.mm, 1e-9);
  }
  EXPECT_NEAR(MmToTwip(210), 11907, 1e-9);
}

TEST(LayoutUnits, ContextTakesTheOffsetsFromTheSettings) {
  PageDocument doc;
  SettingsValues s;
  s.PrintOffsetX = " 3.5";
  // A leading blank is skipped, and the comma ends the number, so "-2,5" reads as -2.
  s.PrintOffsetY = "-2,5";
  LayoutContext ctx = MakeLayoutContext(doc, s);
  EXPECT_EQ(ctx.printOffsetX, 3.5);
  EXPECT_EQ(ctx.printOffsetY, -2);
}

// Every page takes an offset only as far as it is a 16-bit whole number of
// millimetres once rounded (halves to even); beyond, it counts as none.
TEST(LayoutUnits, OffsetsBeyondSixteenBitsCountAsNone) {
  struct Row {
    const char* text;
    double mm;
  };
  // 32767.5 rounds to even, giving 32768, which is too big, so it becomes 0. -32768.5 rounds to
  // -32768, which fits, so the value is kept unrounded. -32768.6 rounds to -32769, which is out of
  // range.
  const Row rows[] = {{"32767.4", 32767.4}, {"32767.5", 0},   {"-32768.5", -32768.5}, {"-32768.6", 0},
                      {"1E+9", 0},          {"-1E+9", 0},     {"1E+300", 0},          {"-2.5", -2.5}};
  PageDocument doc;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    SettingsValues s;
    s.PrintOffsetX = r.text;
    s.PrintOffsetY = r.text;
    const LayoutContext ctx = MakeLayoutContext(doc, s);
    EXPECT_EQ(ctx.printOffsetX, r.mm);
    EXPECT_EQ(ctx.printOffsetY, r.mm);
  }
  // The second argument is what an out-of-range value becomes.
  EXPECT_EQ(SettingMm(1e9, 110), 110);
  EXPECT_EQ(SettingMm(-20.5, 110), -20.5);
}

// 20 mm becomes 1134 twips and 30.5 mm becomes 1729.35; the twip call keeps its coordinates as
// given.
TEST_F(Layout, PrintAtMmAndTwipAnchorTheTopLeftCorner) {
  PrintAtMm(ctx, 20, 30.5, "設計");
  PrintAtTwip(ctx, 100.25, 200.5, "A");
  auto t = page().Texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[0].x, 1134, 1e-9);
  EXPECT_NEAR(t[0].y, 1729.35, 1e-9);
  EXPECT_EQ(t[1].x, 100.25);
  EXPECT_EQ(t[1].y, 200.5);
}

// The box's second point holds its 5 mm and 40 mm sizes converted as given, not added to the first
// corner. The box is drawn transparent although the brush was Solid.
TEST_F(Layout, LinesAndBoxesConvertEachCoordinate) {
  doc.SetBrushStyle(BrushStyle::Solid);
  DrawLineMm(ctx, 1, 2, 3, 4);
  DrawBoxMm(ctx, 10, 20, 5, 40);
  auto lines = page().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].x1, 56.7, 1e-9);
  EXPECT_NEAR(lines[0].y1, 113.4, 1e-9);
  EXPECT_NEAR(lines[0].x2, 170.1, 1e-9);
  EXPECT_NEAR(lines[0].y2, 226.8, 1e-9);
  auto shapes = page().Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, ShapeKind::Rectangle);
  EXPECT_EQ(shapes[0].brush.style, BrushStyle::Transparent);
  EXPECT_NEAR(shapes[0].points[0].x, 567, 1e-9);
  EXPECT_NEAR(shapes[0].points[1].x, 283.5, 1e-9);
  EXPECT_NEAR(shapes[0].points[1].y, 2268, 1e-9);
  EXPECT_EQ(doc.GetBrushStyle(), BrushStyle::Transparent);  // left so
}

TEST_F(Layout, PrintCentredPutsTheMiddleOfAnyTextAtTheSpanMiddle) {
  struct Case { double x1, x2; const char* text; double width; };
  const Case cases[] = {
      {20, 60, "1.000", 5 * kHalfEm11},
      {20, 60, "ＯＫ", 4 * kHalfEm11},
      {20, 21, "wider than the span", 19 * kHalfEm11},  // starts left of x1
      {60, 20, "ab", 2 * kHalfEm11},                    // reversed span, same middle
  };
  // x is x1 plus half of (span minus text width). A text wider than the span gets a negative
  // margin, and a reversed span has a negative length, yet both keep the same middle. 100 mm gives
  // y = 5670.
  for (const Case& c : cases) {
    PageDocument d;
    d.StartDoc();
    LayoutContext k(d);
    PrintCentred(k, c.x1, c.x2, 100, c.text);
    auto t = d.PageAt(0).Texts();
    ASSERT_EQ(t.size(), 1u) << c.text;
    EXPECT_NEAR(t[0].x, c.x1 * 56.7 + ((c.x2 - c.x1) * 56.7 - c.width) / 2, 1e-6) << c.text;
    EXPECT_NEAR(t[0].x + c.width / 2, (c.x1 + c.x2) / 2 * 56.7, 1e-6) << c.text;
    EXPECT_NEAR(t[0].y, 5670, 1e-9);
  }
  // An empty text prints nothing, but the position is the middle.
  PrintCentred(ctx, 20, 60, 100, "");
  EXPECT_TRUE(page().operations.empty());
  EXPECT_NEAR(doc.CurrentX(), 2268, 1e-9);
}

TEST_F(Layout, PrintCentredTwipsWorksInTwipsAndKeepsTheState) {
  doc.SetPenStyle(PenStyle::DashDot);
  doc.SetBrushStyle(BrushStyle::Solid);
  PrintCentredTwips(ctx, 1000, 500, 300, "12");
  auto t = page().Texts();
  ASSERT_EQ(t.size(), 1u);
  // The span is 500 - 1000 = -500 and "12" is 220 wide, so x = 1000 + (-720) / 2 = 640, which puts
  // the text's middle at 750.
  EXPECT_NEAR(t[0].x, 1000 + (-500 - 220) / 2.0, 1e-9);
  EXPECT_EQ(t[0].y, 300);
  EXPECT_EQ(doc.GetPenStyle(), PenStyle::DashDot);
  EXPECT_EQ(doc.GetBrushStyle(), BrushStyle::Solid);
  EXPECT_EQ(doc.FontSize(), 11.0f);
}

// WaitSeconds(1) must block for about a second while still processing events, so the 100 ms timer
// fires during the wait. Zero and negative waits return at once.
TEST(WaitSeconds, KeepsTheEventLoopRunningForTheWholeWait) {
  bool fired = false;
  QTimer::singleShot(100, [&] { fired = true; });
  QElapsedTimer clock;
  clock.start();
  WaitSeconds(1);
  const qint64 ms = clock.elapsed();
  EXPECT_TRUE(fired);
  EXPECT_GE(ms, 1000);
  EXPECT_LT(ms, 1500);
  clock.restart();
  WaitSeconds(0);
  WaitSeconds(-5);
  EXPECT_LT(clock.elapsed(), 50);
}

}  // namespace
}  // namespace kelmu
