/*
 * Checks PrintSec1Page2, the channel and outer shape page, by writing it on a fresh Sec1Fixture.
 * The haunch (chk4), the footing (chk5) and inner water (F not zero) each add rows, which push
 * later rows down in 6 mm steps. Rows are matched by label, symbol and value at three fixed
 * columns. Other tests check the H and H1 working lines, the clamping of groundwater below the
 * slab centre, and that the page stores the embankment surcharge qW in the results. They also
 * check that offsets are not rounded here and that the standard section figure is drawn after all
 * text.
 */
#include <gtest/gtest.h>

#include "report/conditions/sec1_page2.h"
#include "sec1_fixture.h"

namespace kelmu::testing {
namespace {

constexpr double kTol = 1e-9;
constexpr const char* kSpan = "          側壁の中心間隔";
constexpr const char* kOuter = "    ５　水路外形状";
constexpr const char* kFigure = "　　６　標準断面";

// Expected row places for one mix of inner water, haunch and footing; -1 marks a row that must not
// be printed.
struct LayoutCase {
  const char* name;
  bool innerWater, haunch, footing;
  // y below the page origin, -1 when the row is not printed.
  double t4, tb, span, outer, figure;
};
void PrintTo(const LayoutCase& k, std::ostream* os) { *os << k.name; }

class Sec1Page2Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Sec1Page2Layout, OptionalRowsMoveTheRowsBelow) {
  const LayoutCase& k = GetParam();
  Sec1Fixture fx;
  // Any F other than 0 turns on the inner-water rows. The fixture's 0.3 is used for cases that
  // have it.
  fx.c.F = k.innerWater ? 0.3 : 0;
  fx.options.chk4 = k.haunch;
  fx.options.chk5 = k.footing;
  const Page& page = fx.Write(PrintSec1Page2);
  auto expectAt = [&](const char* prefix, double y) {
    if (y < 0)
      EXPECT_TRUE(StartingWith(page, prefix).empty()) << prefix;
    else
      EXPECT_NEAR(YmmOf(page, prefix), y, kTol) << prefix;
  };
  expectAt("　　 T4", k.t4);
  expectAt("　　 Tb", k.tb);
  expectAt(kSpan, k.span);
  // The sum of the span stands on the line under it.
  expectAt("=  1.800", k.span + 6);
  expectAt(kOuter, k.outer);
  expectAt(kFigure, k.figure);
  // Inner water moves the shape heading up from 30 to 18 mm. That is why the water cases, in spite
  // of two extra rows, print the span 6 mm higher than the dry ones.
  expectAt("    ４  水路形状", k.innerWater ? 18 : 30);
  // F and h' rows follow the outer-shape heading at 6 and 12 mm, so the figure heading ends up 6
  // mm lower with water. For example, Plain has 144 and Water has 150.
  expectAt("　　 F    ", k.innerWater ? k.outer + 6 : -1);
  expectAt("　　 h'", k.innerWater ? k.outer + 12 : -1);
  // The step-width row, the first outer row after any water rows, keeps a fixed distance of 48 mm
  // above the figure heading in every case.
  expectAt("          ステップ幅", k.figure - 48);
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, Sec1Page2Layout,
    ::testing::Values(
        LayoutCase{"Plain", false, false, false, -1, -1, 54, 90, 144},
        LayoutCase{"Haunch", false, true, false, 54, -1, 60, 96, 150},
        LayoutCase{"Footing", false, false, true, -1, 54, 60, 96, 150},
        LayoutCase{"HaunchFooting", false, true, true, 54, 60, 66, 102, 156},
        // With inner water an empty line stays above the span.
        LayoutCase{"Water", true, false, false, -1, -1, 48, 84, 150},
        LayoutCase{"WaterHaunch", true, true, false, 42, -1, 54, 90, 156},
        LayoutCase{"WaterFooting", true, false, true, -1, 42, 54, 90, 156},
        LayoutCase{"WaterHaunchFooting", true, true, true, 42, 48, 60, 96, 162}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts of the three columns of a row, in millimetres from the page origin.
void ExpectRow(const Page& page, double y, const char* label, const char* symbol, const char* value) {
  // A run must match both text and position, since short values such as "=  1.800" may appear
  // elsewhere on the page.
  auto at = [&](const char* text, double x) {
    const auto runs = page.FindText(text);
    bool found = false;
    for (const auto& r : runs)
      if (std::abs(r.x - MmToTwip(x)) < 1e-6 && std::abs(r.y - MmToTwip(y)) < 1e-6) found = true;
    EXPECT_TRUE(found) << text << " at y " << y;
  };
  // The three columns are at 15, 85 and 105 mm from the page origin; a null argument skips that
  // column.
  if (label) at(label, 15);
  if (symbol) at(symbol, 85);
  if (value) at(value, 105);
}

TEST(Sec1Page2, TextsWithInnerWater) {
  Sec1Fixture fx;  // F 0.3, haunch and footing ticked: b + 12 from the span on
  const Page& page = fx.Write(PrintSec1Page2);
  ExpectRow(page, 18, "    ４  水路形状", " B × HH", "=  1.500 (m) × 1.200 (m)");
  ExpectRow(page, 24, "          部材厚     側壁天端幅", "　　 T1", "=  0.200 (m)");
  ExpectRow(page, 30, "                     側壁下端幅", "　　 T2", "=  0.300 (m)");
  ExpectRow(page, 36, "                     底　版　厚", "　　 T3", "=  0.300 (m)");
  ExpectRow(page, 42, "                     ハ　ン　チ", "　　 T4", "=  0.150 (m)");
  ExpectRow(page, 48, "                     フーチング(設計値）", "　　 Tb", "=  0.200 (m)");
  ExpectRow(page, 60, kSpan, "　　 Bl", "=  B + T2 =  1.500 + 0.300");
  ExpectRow(page, 66, nullptr, nullptr, "=  1.800");
  ExpectRow(page, 72, "          側壁天端から底版中心線までの高さ", nullptr, nullptr);
  ExpectRow(page, 78, nullptr, "　　 H", "=  HH + T3/2 =  1.200 + 0.300/2");
  ExpectRow(page, 84, nullptr, nullptr, "=  1.350 (m)");
  ExpectRow(page, 96, kOuter, nullptr, nullptr);
  ExpectRow(page, 102, "          側壁天端より内水位までの高さ", "　　 F    ", "=  0.300 (m)");
  ExpectRow(page, 108, "          内　水　位", "　　 h'", "=  HH - F = 0.900 (m)");
  ExpectRow(page, 114, "          ステップ幅", "　　 X1", "=  1.000 (m)");
  ExpectRow(page, 120, "          盛土高", "　　 H0", "=  1.000 (m)");
  ExpectRow(page, 126, "          地下水位", "　　 HH1", "=  0.500 (m)");
  ExpectRow(page, 132, "          盛土法勾配", "　　1:m", "=  1:1.40");
  ExpectRow(page, 138, "          水路底版中心線から地下水位までの高さ", nullptr, nullptr);
  ExpectRow(page, 144, nullptr, "　　H1", "=  HH1 - T3 / 2 =  0.500 - 0.300 / 2");
  ExpectRow(page, 150, nullptr, nullptr, "=  0.350 (m)");
  ExpectRow(page, 162, kFigure, nullptr, nullptr);
  EXPECT_EQ(fx.doc.FontName(), "ＭＳ 明朝");
}

TEST(Sec1Page2, TextsWithoutInnerWater) {
  Sec1Fixture fx;
  fx.c.F = 0;
  fx.options.chk5 = false;
  const Page& page = fx.Write(PrintSec1Page2);
  ExpectRow(page, 48, "                     底版厚", "　　 T3", "=  0.300 (m)");
  ExpectRow(page, 54, "                     ハンチ", "　　 T4", "=  0.150 (m)");
  ExpectRow(page, 78, nullptr, "　　 H", "=  HH + T3 / 2 =  1.200 + 0.300/ 2");
  ExpectRow(page, 84, nullptr, nullptr, "=  1.350 (m)");
  EXPECT_TRUE(StartingWith(page, "          側壁天端より内水位").empty());
}

TEST(Sec1Page2, GroundWaterBelowTheSlabCentre) {
  // b is 12 with inner water, haunch and footing.
  Sec1Fixture level;
  // HH1 - T3/2 is exactly 0: one result row, with no note that a value was taken in its place.
  level.c.DesignInputs[HH1] = "0.15";  // exactly T3/2
  const Page& p1 = level.Write(PrintSec1Page2);
  // With HH1 at 0, 0 - 0.15 = -0.150, so the page prints the negative value, then 0.000 on one
  // more row at 156 mm.
  ExpectRow(p1, 150, nullptr, nullptr, "=  0.000 (m)");
  EXPECT_TRUE(StartingWith(p1, "=  0.000 (m) ").empty());

  Sec1Fixture dry;
  dry.c.DesignInputs[HH1] = "0";
  const Page& p2 = dry.Write(PrintSec1Page2);
  ExpectRow(p2, 144, nullptr, nullptr, "=  HH1 - T3 / 2 =  0.000 - 0.300 / 2");
  ExpectRow(p2, 150, nullptr, nullptr, "=  -0.150 ≦ 0.000 なので");
  ExpectRow(p2, 156, nullptr, nullptr, "=  0.000 (m) 　　　とする");
}

TEST(Sec1Page2, StoresTheEmbankmentSurcharge) {
  Sec1Fixture fx;
  fx.c.DesignInputs[X1] = "1.0";
  fx.c.DesignInputs[H0] = "2.0";
  fx.c.DesignInputs[m] = "1.5";
  fx.c.DesignInputs[HH] = "1.2";
  fx.c.DesignInputs[T3] = "0.2";
  fx.c.DesignInputs[GammaT] = "18.0";
  // The page replaces whatever the engine left in qW.
  fx.results.qW = 99;  // what the engine had stored
  fx.Write(PrintSec1Page2);
  // X2 = 2.5, r = 2.5 / 1.3, Iw = 0.210, qW = 18 * 2 * 0.210
  EXPECT_DOUBLE_EQ(fx.results.qW, 7.56);
}

TEST(Sec1Page2, SurchargeThatCannotBeComputedKeepsTheStoredValue) {
  struct Inputs {
    const char* name;
    std::vector<std::pair<DesignInputIndex, const char*>> set;
  };
  // Each case makes qW impossible to compute. NoDepth leaves H at 0, and the other two make an
  // intermediate value or the load exceed the double range.
  const Inputs cases[] = {
      {"NoDepth", {{HH, "0"}, {T3, "0"}}},
      // X2 out of range: no qW from a zero stand-in for it.
      {"X2Overflows", {{X1, "1.7e308"}, {H0, "1e308"}, {m, "1.5"}}},
      // gammaT * H0 * Iw out of range.
      {"LoadOverflows", {{GammaT, "1e300"}, {H0, "1e10"}}},
  };
  for (const Inputs& k : cases) {
    Sec1Fixture fx;
    for (const auto& [i, v] : k.set) fx.c.DesignInputs[i] = v;
    fx.results.qW = 4.25;
    const Page& page = fx.Write(PrintSec1Page2);
    // The stored value stays, the page is still written and the document refuses no operation.
    EXPECT_EQ(fx.results.qW, 4.25) << k.name;
    EXPECT_FALSE(page.Texts().empty()) << k.name;
    EXPECT_EQ(fx.doc.Rejected().Total(), 0) << k.name;
  }
}

// Unlike page 1, the offsets are added without rounding: 162 + 2.5 mm and 15 + 1.25 mm.
TEST(Sec1Page2, FractionalOffsetsAreUsedAsTheyAre) {
  Sec1Fixture fx;
  fx.offsetX = 1.25;
  fx.offsetY = 2.5;
  const Page& page = fx.Write(PrintSec1Page2);
  EXPECT_NEAR(YmmOf(page, kFigure), 162 + 2.5, kTol);
  EXPECT_NEAR(XmmOf(page, kFigure), 15 + 1.25, kTol);
}

TEST(Sec1Page2, DrawsTheFigureLast) {
  Sec1Fixture fx;
  const Page& page = fx.Write(PrintSec1Page2);
  const auto texts = page.Texts();
  size_t heading = texts.size();
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i].text == kFigure) heading = i;
  ASSERT_LT(heading + 1, texts.size());
  // The figure heading is in 11 pt, and every text after it is drawn at the figure's 8 pt. This
  // shows the figure comes last.
  EXPECT_FLOAT_EQ(texts[heading].size, 11.0f);
  for (size_t i = heading + 1; i < texts.size(); ++i) EXPECT_FLOAT_EQ(texts[i].size, 8.0f) << texts[i].text;
  // The figure's origin is 4 cm across and 23.5 cm down: the slab underside.
  const auto outline = page.Shapes().at(0).points;
  EXPECT_NEAR(outline.at(11).x, 2268, 1e-6);  // C9 of the haunch and footing outline
  // 23.5 cm at 567 twips per cm gives 13324.5 twips, the y of the first outline point.
  EXPECT_NEAR(outline.at(0).y, 13324.5, 1e-6);
}

}  // namespace
}  // namespace kelmu::testing
