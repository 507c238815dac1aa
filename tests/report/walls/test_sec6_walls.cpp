/*
 * Tests the section-6 wall pages for the empty-wall case (points a, b and c, pages 1 and 2). Each
 * test runs a print function through a fixture and compares the text at given millimetre rows with
 * expected strings. Comments above the tests work out the expected numbers by hand. WallFixture
 * clears the frost-heave load and the extra depth, so frost lines and point c appear only where a
 * case sets them. Parameterized cases vary the earth-pressure theory, wet or dry point a, and
 * frost heave. Other tests match printed numbers against the engine's results, find symbols in the
 * blanks left in formulas, and write PDFs only when an environment variable names a folder.
 */
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "design/numtext.h"
#include "report/render.h"
#include "report/walls/sec6.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

using Lines = std::vector<std::pair<double, std::string>>;

// The fixture's channel, Rankine, Q 6, phi 30 (Ka 1/3): H = 1.35, two thirds
// of it h = 0.9; HH1 0.5 gives H1 = 0.35, so point a is dry (0.9 <= 1.0).
// S = (18 x 0.81 / 2 + 6 x 0.9) / 3 = 4.230, M = (6 x 0.81 / 2 + 18 x 0.729 / 6)
// / 3 = 1.53900. HH1 0.8 (H1 0.65) wets it: w = 0.2, water factor 9.8 - 9/3
// = 6.8, S + 6.8 x 0.04 / 2 = 4.366, M + 6.8 x 0.008 / 6 = 1.54807. The
// frost-heave load 5 at the top adds 5 and 5 x 0.9.
struct WallFixture : PlainCaseFixture {
  // Zeroing P and ArbitraryDepth means the default page prints no frost-heave rows and no point c.
  // PointBByHand relies on this when it expects row 123 to be empty.
  WallFixture() {
    c.P = 0;
    c.ArbitraryDepth = 0;
  }
};

// coulomb selects Coulomb over Rankine, wet moves the water level above point a, and frost adds
// the top load. The lines list gives the expected text at each millimetre row.
struct PointACase {
  const char* name;
  bool coulomb, wet, frost;
  Lines lines;
};

class Sec6Page1PointA : public ::testing::TestWithParam<PointACase> {};

TEST_P(Sec6Page1PointA, Lines) {
  const PointACase& k = GetParam();
  WallFixture fx;
  fx.options.Rankine = !k.coulomb;
  // HH1 0.5 gives H1 = 0.35, so H − H1 = 1.0 is at least h = 0.9 and point a stays dry. HH1 0.8
  // gives H1 = 0.65, so 0.7 < 0.9 and the point is wet with w = 0.2.
  fx.c.DesignInputs[HH1] = k.wet ? "0.8" : "0.5";
  if (k.frost) {
    // P = 5 is printed as "P = 5.0 (kN/m)" and enters the shear as P and the moment as P·h. The
    // DryCoulombFrost rows shift down by one line to make room.
    fx.c.P = 5;
    fx.c.Toujo23 = -1;
  }
  const Page& page = fx.Run(PrintSec6Page1);
  for (const auto& [y, text] : k.lines) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
}

// The dry and wet headings differ only in the condition appended after the sentence.
const char* const kDryA = "　　　　　　ａ 天端より H×2/3 の点において検討する。 (0 ＜ h ≦ (H - H1))";
const char* const kWetA = "　　　　　　ａ 天端より H×2/3 の点において検討する。 ((H - H1) ＜ h)";

INSTANTIATE_TEST_SUITE_P(
    Variants, Sec6Page1PointA,
    ::testing::Values(
        PointACase{"DryRankine", false, false, false,
                   {{29, "　§６　断面力の算定（せん断力・曲げモーメント）"},
                    {45, "　　　　　　１ 　ケースⅠ　側壁空虚時の断面力の検討"},
                    {108, kDryA},
                    {116, "              H = 1.350 (m)    h = H × 2/3 = 1.350 × 2/3 = 0.900 (m)    H1 = 0.350 (m)"},
                    {124, "　　　　　　 せん断力"},
                    {132, "             Ss0-1 = (1/2・γt・  + Q・h)・Ka"},
                    {140, "                   = (1/2×18.0×0.900+6.000×0.900)×0.333"},
                    {148, "　　　　　　       = 4.230 (kN)"},
                    {156, "　　　　　　 曲げモーメント"},
                    {164, "             Ms0-1 = (1/6・γt・  +1/2・Q・  )・Ka"},
                    {172, "　　　　　　       = (1/6×18.0×0.900+1/2×6.000×0.900)×0.333"},
                    {180, "　　　　　　       = 1.53900 (kN・m)"}}},
        PointACase{"WetRankine", false, true, false,
                   {{108, kWetA},
                    {116, "              H = 1.350 (m)    h = H × 2/3 = 1.350 × 2/3 = 0.900 (m)    H1 = 0.650 (m)"},
                    {132, "             Ss0-1 = (1/2・γt・  + Q・h)・Ka + 1/2・{γw"},
                    {139, "  - (γt - γws)・Ka}・(h + H1 - H)"},
                    {147, "　　　　　　       = (1/2×18.0×0.900+6.000×0.900)×0.333+1/2×{9.8"},
                    {154, "  -(18.0-9.0)×0.333}×(0.900+0.650-1.350  = 4.366 (kN)"},
                    {163, "　　　　　　 曲げモーメント"},
                    {171, "             Ms0-1 = (1/6・γt・  + 1/2・Q・  )・Ka + 1/6・{γw"},
                    {178, " - (γt - γws)・Ka}・(h + H1 - H)"},
                    {186, "　　　　　　       = (1/6×18.0×0.900+1/2×6.000×0.900)×0.333+1/6×{9.8"},
                    {194, " -(18.0-9.0)×0.333}×(0.900+0.650-1.350  = 1.54807 (kN・m)"}}},
        PointACase{"DryCoulombFrost", true, false, true,
                   {{116, "　　　　　　               （側壁の天端に作用する凍上圧 P がある場合）"},
                    {124, "              H = 1.350 (m)    h = H × 2/3 = 1.350 × 2/3 = 0.900 (m)    H1 = 0.350 (m)"},
                    {132, "              P = 5.0 (kN/m)"},
                    {140, "　　　　　　 せん断力"},
                    {148, "             Ss0-1 = P + (1/2・γt・  + Q・h)・Ka1・cosδ1"},
                    {172, "　　　　　　 曲げモーメント"},
                    {180, "             Ms0-1 = P・h + (1/6・γt・  +1/2・Q・  )・Ka1・cosδ1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Printed results are the engine's, and the substitution carries its
// numbers: with the rounding switch on, HH 0.85 and T3 0.305 give
// H = 1.003 and two thirds of the unrounded 1.0025, 0.668 (not 0.669).
TEST(Sec6Page1, ResultsAndDepthsAreTheEngines) {
  WallFixture fx;
  fx.c.DesignInputs[HH] = "0.85";
  fx.c.DesignInputs[T3] = "0.305";
  fx.settings.RoundIntermediates = -1;
  fx.options.Rankine = false;
  fx.c.P = 5;
  fx.c.Toujo23 = -1;
  const Page& page = fx.Run(PrintSec6Page1);
  // The exact comparison holds only because the stored depth is 0.668 to three places. It is two
  // thirds of the unrounded 1.0025, not of the shown 1.003, which would give 0.669.
  EXPECT_EQ(fx.results.Depth[WallEmptyTwoThirds], 0.668);
  EXPECT_EQ(BaseLineAt(page, 124),
            "              H = 1.003 (m)    h = H × 2/3 = 1.003 × 2/3 = 0.668 (m)    H1 = 0.348 (m)");
  // These patterns give the three and five decimals that the page prints for shear and moment.
  const std::string s = FormatPattern(fx.results.ShearForces[WallEmptyTwoThirds], "###0.000");
  const std::string m = FormatPattern(fx.results.BendingMoments[WallEmptyTwoThirds], "###0.00000");
  bool shear = false, moment = false;
  for (const auto& t : page.Texts()) {
    if (t.text.find("= " + s + " (kN)") != std::string::npos) shear = true;
    if (t.text.find("= " + m + " (kN・m)") != std::string::npos) moment = true;
  }
  EXPECT_TRUE(shear) << s;
  EXPECT_TRUE(moment) << m;
  // The point is wet (H - H1 = 0.655 < 0.668). Coulomb: Ka1 and cos delta1
  // to three decimals (phi 30, delta1 20).
  EXPECT_EQ(BaseLineAt(page, 163).rfind("　　　　　　       = 5.0+(1/2×18.0×0.668", 0), 0u) << BaseLineAt(page, 163);
  bool factor = false;
  for (const auto& t : page.Texts())
    if (t.text.find(")×0.297×0.940+1/2×{9.8") != std::string::npos) factor = true;
  EXPECT_TRUE(factor);
}

TEST(Sec6Page1, SymbolsStandInTheirBlanksAndTheFigureComesLast) {
  WallFixture fx;
  const Page& page = fx.Run(PrintSec6Page1);
  // TextWidth must measure at the formula's 11 pt. Measuring at the 8 pt the figure leaves would
  // misplace the expected position of h.
  fx.doc.SetFontSize(11);  // the figure leaves 8 pt
  const auto formula = StartingWith(page, "             Ss0-1 = (1/2・γt");
  ASSERT_EQ(formula.size(), 1u);
  // The formula text keeps two spaces after "γt・". The symbol h must stand exactly at that blank's
  // start, on the formula's own baseline.
  const double at = formula[0].x + fx.doc.TextWidth("             Ss0-1 = (1/2・γt・");
  bool h = false;
  for (const auto& t : page.Texts())
    if (t.text == "h" && std::abs(t.x - at) < 1e-6 && std::abs(t.y - formula[0].y) < 1e-6) h = true;
  EXPECT_TRUE(h);
  // The figure's labels are the last texts; its surcharge is the engine's.
  const auto texts = page.Texts();
  // Because the last text is the figure's "H1=350" label, nothing is printed after the figure.
  EXPECT_EQ(texts.back().text, "H1=350");
  EXPECT_EQ(StartingWith(page, "Q = ").front().text, "Q = 6.000");
}

// Page 2, point b: H = h = 1.35, H1 = 0.35, wet (w = H1):
// S = (18 x 1.8225 / 2 + 6 x 1.35) / 3 + 6.8 x 0.1225 / 2 = 8.1675 + 0.4165
//   = 8.584, M = (6 x 1.8225 / 2 + 18 x 2.460375 / 6) / 3 + 6.8 x 0.042875 / 6
//   = 4.282875 + 0.048592 = 4.33147.
TEST(Sec6Page2, PointBByHand) {
  WallFixture fx;
  const Page& page = fx.Run(PrintSec6Page2);
  const Lines expected = {
      {29, "　　　　　　ｂ 天端より 1.350 (m)の点において検討する。"},
      {37, "            　H = h = 1.350 (m)  H1 = 0.350 (m)"},
      {45, "　　　　　　 せん断力"},
      {51, "             Ss0-2 = (1/2・γt・h+ Q・h)・Ka + 1/2・{γw"},
      {58, "                     - (γt - γws)・Ka}・(h + H1 - H)"},
      {66, "               　  = (1/2×18.0×1.350+6.000×1.350)×0.333+1/2×{9.8"},
      {74, "               　    -(18.0-9.0)×0.333}×(1.350+0.350-1.350  = 8.584 (kN)"},
      {82, "　　　　　　 曲げモーメント"},
      {88, "             Ms0-2 = (1/6・γt・h+ 1/2・Q・h)・Ka + 1/6・{γw"},
      {95, "                    - (γt - γws)・Ka}・(h + H1 - H)"},
      {103, "               　  = (1/6×18.0×1.350+1/2×6.000×1.350)×0.333+1/6×{9.8"},
      {111, "                 　 -(18.0-9.0)×0.333}×(1.350+0.350-1.350  = 4.33147 (kN・m)"},
  };
  for (const auto& [y, text] : expected) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
  // With ArbitraryDepth 0 there is no point c, so the row where point c would begin stays empty.
  EXPECT_EQ(LineAt(page, 123), "");  // no extra depth, no point c
}

TEST(Sec6Page2, PointBWithFrostHeave) {
  WallFixture fx;
  fx.c.P = 5;
  const Page& page = fx.Run(PrintSec6Page2);
  EXPECT_EQ(BaseLineAt(page, 29),
            "　　　　　　ｂ 天端より 1.350 (m)の点において検討する。（側壁の天端に作用する凍上圧 P がある場合）");
  EXPECT_EQ(BaseLineAt(page, 37), "            　H = h = 1.350 (m)  H1 = 0.350 (m)  P = 5.0 (kN/m)");
  EXPECT_EQ(BaseLineAt(page, 51), "             Ss0-2 = P + (1/2・γt・h + Q・h)・Ka + 1/2・{γw");
  EXPECT_EQ(BaseLineAt(page, 58), "                      - (γt - γws)・Ka}・(h + H1 - H)");
  EXPECT_EQ(BaseLineAt(page, 66), "               　  = 5.0 + (1/2×18.0×1.350+6.000×1.350)×0.333+1/2×{9.8");
  // 8.584 + 5 and 4.33146 + 5 x 1.35
  EXPECT_EQ(BaseLineAt(page, 74), "               　    -(18.0-9.0)×0.333}×(1.350+0.350-1.350  = 13.584 (kN)");
  EXPECT_EQ(BaseLineAt(page, 88), "             Ms0-2 = P・h + (1/6・γt・h+ 1/2・Q・h)・Ka + 1/6・{γw");
  EXPECT_EQ(BaseLineAt(page, 103), "                 　= 5.0×1.350 + (1/6×18.0×1.350+1/2×6.000×1.350)×0.333+1/6×{9.8");
  EXPECT_EQ(BaseLineAt(page, 111),
            "                 　 -(18.0-9.0)×0.333}×(1.350+0.350-1.350  = 11.08147 (kN・m)");
}

// Point c at 0.6 (dry, 0.6 <= 1.0): S = (18 x 0.36 / 2 + 6 x 0.6) / 3 = 2.280,
// M = (6 x 0.36 / 2 + 18 x 0.216 / 6) / 3 = 0.57600. At 1.2 (wet, w = 0.2):
// S = (12.96 + 7.2) / 3 + 6.8 x 0.04 / 2 = 6.856, M = (4.32 + 5.184) / 3 +
// 6.8 x 0.008 / 6 = 3.17707.
TEST(Sec6Page2, PointCDryAndWet) {
  // Each row sets an extra depth and the theory. lines lists only the rows worth checking for that
  // variant.
  struct Row {
    double depth;
    bool coulomb;
    Lines lines;
  } rows[] = {
      {0.6, false,
       {{123, "　　　　　　ｃ 天端より0.600 (m)の点において検討する。 (0 ＜ h ≦ (H - H1))"},
        {130, "　　　　　　    h = 0.600 (m)"},
        {145, "             Ss0-3 = (1/2・γt・h+ Q・h)・Ka"},
        {152, "　　　　　　       = (1/2×18.0×0.600+6.000×0.600)×0.333"},
        {159, "　　　　　　       = 2.280 (kN)"},
        // Written with the cosine also under Rankine.
        {174, "              Ms0-3 = (1/6・γt・h+ 1/2・Q・h)・Ka・cosδ"},
        {181, "　　　　　　       = (1/6×18.0×0.600+1/2×6.000×0.600)×0.333"},
        {188, "　　　　　　       = 0.57600 (kN・m)"}}},
      {1.2, false,
       {{123, "　　　　　　ｃ 天端より1.200 (m)の点において検討する。 ((H - H1) ＜ h ＜ H)"},
        {130, "　　　　　　    H = 1.350 (m)  h = 1.200 (m)  H1 = 0.350 (m)"},
        {145, "             Ss0-3 = (1/2・γt・h+ Q・h)・Ka + 1/2・{γw"},
        {152, "                    - (γt - γws)・Ka}・(h + H1 - H)"},
        {159, "　　　　　　       = (1/2×18.0×1.200+6.000×1.200)×0.333+1/2×{9.8"},
        {166, "                    -(18.0-9.0)×0.333}×(1.200+0.350-1.350  = 6.856 (kN)"},
        {181, "             Ms0-3 = (1/6・γt・h+ 1/2・Q・h)・Ka + 1/6・{γw"},
        {188, "                    - (γt - γws)・Ka}・(h + H1 - H)"},
        {195, "　　　　　　       = (1/6×18.0×1.200+1/2×6.000×1.200)×0.333+1/6×{9.8"},
        {202, "　　　　　　        -(18.0-9.0)×0.333}×(1.200+0.350-1.350  = 3.17707 (kN・m)"}}},
      {0.6, true, {{174, "              Ms0-3 = (1/6・γt・h+ 1/2・Q・h)・Ka1・cosδ1"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.depth);
    // A fresh fixture per row keeps the Rankine switch and the depth from carrying over from the
    // previous row.
    WallFixture fx;
    fx.options.Rankine = !row.coulomb;
    fx.c.ArbitraryDepth = row.depth;
    const Page& page = fx.Run(PrintSec6Page2);
    for (const auto& [y, text] : row.lines) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
  }
}

// Not a test: writes pages 1 to 3 for a dry Coulomb case III with frost
// heave, the Ka cap (phi 25) and inner water, and a wet Rankine case II with
// an extra depth, to look at them.
TEST(Sec6Walls, WritesAPdfForALook) {
  const char* folder = std::getenv("KELMU_LOOK_DIR");
  // The test runs only when KELMU_LOOK_DIR is set. Otherwise it is skipped, so ordinary runs write
  // no files.
  if (!folder) GTEST_SKIP();
  for (int look = 0; look < 2; ++look) {
    WallFixture fx;
    if (look == 0) {
      fx.options.Rankine = false;
      fx.c.P = 5;
      fx.c.Toujo23 = -1;
      fx.c.DesignInputs[Phi] = "25";
      fx.c.F = 0.3;
      fx.options.CaseII = false;
    } else {
      fx.c.DesignInputs[HH1] = "0.8";
      fx.c.ArbitraryDepth = 1.2;
      fx.options.CaseII = true;
      fx.c.F = 0;
    }
    // The results are computed here, and the context is taken after StartDoc, so that all three
    // pages go into one document. NewPage separates them in the order 1, 2, 3.
    fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
    fx.doc.StartDoc();
    ReportContext ctx = fx.Context();
    PrintSec6Page1(ctx);
    fx.doc.NewPage();
    PrintSec6Page2(ctx);
    fx.doc.NewPage();
    // Inner water (F not 0) needs the page-3 variant that prints the h' rows.
    if (fx.c.F != 0)
      PrintSec6Page3WithF(ctx);
    else
      PrintSec6Page3(ctx);
    fx.doc.EndDoc();
    const QString path = QString::fromUtf8(folder) + (look == 0 ? "/sec6_coulomb.pdf" : "/sec6_rankine.pdf");
    // The first pass writes sec6_coulomb.pdf and the second sec6_rankine.pdf, both into the named
    // folder.
    EXPECT_TRUE(RenderToPdf(fx.doc.Content(), path));
  }
}

}  // namespace
}  // namespace kelmu::testing
