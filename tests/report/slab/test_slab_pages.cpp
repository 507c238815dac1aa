#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "design/numtext.h"
#include "report/render.h"
#include "report/slab/force_names.h"
#include "report/slab/slab_pages.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

using Lines = std::vector<std::pair<double, std::string>>;

// The fixture under Rankine (no vertical earth pressure): H 1.35, Bl 1.8,
// Wr = 0.5 x 1.35 x 24.5 / 1.8 = 9.1875 on both slabs. Case I, wall foot
// M(1) = 4.33147: end S = 4.59375 x 1.8 = 8.269, quarter S = 4.134 and
// M = 4.33147 - 4.59375 x 0.45 x 1.35 = 1.54077, centre M = 4.33147 -
// 4.59375 x 0.81 = 0.61053. Case III, M(4) = 1.55824: quarter 4.34894,
// centre 5.27918.
struct SlabCase {
  const char* name;
  bool full;
  double depth;
  Lines lines;
};

class SlabPageLines : public ::testing::TestWithParam<SlabCase> {};

TEST_P(SlabPageLines, Lines) {
  const SlabCase& k = GetParam();
  PlainCaseFixture fx;
  fx.options.CaseII = false;
  fx.c.ArbitraryDepth = k.depth;
  fx.c.P = 0;  // no frost heave at the wall foot
  fx.c.F = 0;  // the full channel's water up to the wall top
  const Page& page = fx.Run(k.full ? PrintSec6Page5 : PrintSec6Page4);
  for (const auto& [y, text] : k.lines) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlabPageLines,
    ::testing::Values(
        SlabCase{"CaseI", false, 0,
                 {{30, "　　　　　 ３　ケースⅠ　底版空虚時の断面力の検討"},
                  {96, "　　　　 　作用荷重"},
                  {102, "　　　　　    スパン　Bl = 1.800 (m)"},
                  {110, "(T1 + T2)・H・γsc + 2・Pv1"},
                  {112, "　　　　　    Wr1 = "},
                  {114, "Bl"},
                  {120, "(0.200 + 0.300)×1.350×24.5 + 2×0.000"},
                  {122, "　　　　　        =  = 9.188"},
                  {124, "1.800"},
                  {130, "　　　　　　ａ 底版の端部において検討する。"},
                  {136, "　　　　　　    X = 0.000 (m)"},
                  {142, "　　　　　　端部せん断力"},
                  {148, "　　　　　　 St0-3 = 1/2・Wr1・(Bl - 2・X)"},
                  {154, "　　　　　　       = 1/2×9.188×(1.800 - 2×0.000)  = 8.269 (kN)"},
                  {166, "　　　　　　 Mt0-3 = Ms0-2 - 1/2・Wr1・X・(Bl - X)"},
                  {172, "　　　　　　       = 4.33147 - 1/2×9.188×0.000×(1.800 - 0.000) = 4.33147 (kN・m)"},
                  {182, "　　　　　　    X = Bl・1/4 = 0.450 (m)"},
                  {200, "　　　　　　       = 1/2×9.188×(1.800 - 2×0.450) = 4.134 (kN)"},
                  {218, "　　　　　　       = 4.33147 - 1/2×9.188×0.450×(1.800 - 0.450) = 1.54077 (kN・m)"},
                  {247, "　　　　　　       = 1/2×9.188×(1.800 - 2×0.900) =  0.000 (kN)"},
                  {265, "　　　　　　       = 4.33147 - 1/2×9.188×0.900×(1.800 - 0.900) = 0.61053 (kN・m)"}}},
        // An extra wall point renumbers the slab's forces.
        SlabCase{"CaseIExtraDepth", false, 0.6,
                 {{148, "　　　　　　 St0-4 = 1/2・Wr1・(Bl - 2・X)"},
                  {212, "　　　　　　 Mt0-5 = Ms0-2 - 1/2・Wr1・X・(Bl - X)"},
                  {241, "　　　　　　 St0-6 = 1/2・Wr1・(Bl - 2・X)"}}},
        SlabCase{"CaseIII", true, 0,
                 {{30, "　　　　　 ４　ケースⅢ　底版満水時の断面力の検討（側壁の埋め戻し土の反力が期待できる場合）"},
                  {36, "　　　　 　作用荷重"},
                  {62, "　　　　　        =  = 9.188"},
                  {86, "　　　　　　 端部せん断力"},
                  {93, "　　　　　　 St1-3 = 1/2・Wr2・(Bl - 2・X)"},
                  {100, "　　　　　　       = 1/2×9.188×(1.800 - 2×0.000) = 8.269 (kN)"},
                  {114, "　　　　　　 Mt1-3 = Ms1-2 + 1/2・Wr2・X・(Bl - X)"},
                  {177, "　　　　　　       = 1.55824 + 1/2×9.188×0.450×(1.800 - 0.450) = 4.34894 (kN・m)"},
                  {212, "　　　　　　       = 1/2×9.188×(1.800 - 2×0.900) = 0.000 (kN)"},
                  {233, "　　　　　　       = 1.55824 + 1/2×9.188×0.900×(1.800 - 0.900) = 5.27918 (kN・m)"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sub-headings of the case I page stand at x0 + 3, those of the full
// channel's at x0 with one more blank; the fractions' bars.
TEST(SlabPages, SubHeadingsAndFractionBars) {
  PlainCaseFixture fx;
  const Page& page4 = fx.Run(PrintSec6Page4);
  EXPECT_NEAR(XmmOf(page4, "　　　　　　端部せん断力"), -1 + 3, 1e-9);
  bool symbolBar = false;
  for (const auto& l : page4.Lines())
    if (std::abs(l.x1 - 41 * kTwipsPerMm) < 1e-6 && std::abs(l.x2 - 97 * kTwipsPerMm) < 1e-6 &&
        std::abs(l.y1 - 114 * kTwipsPerMm) < 1e-6)
      symbolBar = true;
  EXPECT_TRUE(symbolBar);
  const Page& page5 = fx.Write(PrintSec6Page5);
  EXPECT_NEAR(XmmOf(page5, "　　　　　　 端部せん断力"), -1, 1e-9);
}

// The full channel's page takes the span from the engine's working values,
// so it is right on its own, whatever page came before it.
TEST(SlabPages, SpanNeedsNoEarlierPage) {
  PlainCaseFixture fx;
  fx.c.DesignInputs[B] = "2.25";  // Bl 2.55; X 0.6375 and 1.275
  const Page& page = fx.Run(PrintSec6Page5);
  EXPECT_EQ(BaseLineAt(page, 42), "　　　　　    スパン　Bl = 2.550 (m)");
  EXPECT_EQ(BaseLineAt(page, 135), "　　　　　　    X = Bl・1/4 = 0.638 (m)");
  EXPECT_EQ(BaseLineAt(page, 191), "　　　　　　    X = Bl・1/2 = 1.275 (m)");
}

TEST(ForceNames, ByPointAndExtraDepth) {
  EXPECT_EQ(ForceName(WallEmptyTwoThirds, false, false), "Ss0-1");
  EXPECT_EQ(ForceName(WallEmptyBase, true, true), "Ms0-2");
  EXPECT_EQ(ForceName(WallFullArbitrary, false, true), "Ss1-3");
  EXPECT_EQ(ForceName(SlabEmptyEnd, false, false), "St0-3");
  EXPECT_EQ(ForceName(SlabEmptyCentre, true, false), "Mt0-5");
  EXPECT_EQ(ForceName(SlabFullEnd, true, true), "Mt1-4");
  EXPECT_EQ(ForceName(SlabFullQuarter, false, true), "St1-5");
  EXPECT_EQ(ForceName(SlabFullCentre, false, true), "St1-6");
}

// Not a test: writes pages 4 and 5 for a Coulomb case III and a Rankine
// case II with an extra depth, to look at them.
TEST(SlabPages, WritesAPdfForALook) {
  const char* folder = std::getenv("KELMU_LOOK_DIR");
  if (!folder) GTEST_SKIP();
  for (int look = 0; look < 2; ++look) {
    PlainCaseFixture fx;
    fx.options.Rankine = look == 1;
    fx.options.CaseII = look == 1;
    if (look == 1) fx.c.ArbitraryDepth = 1.2;
    fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
    fx.doc.StartDoc();
    ReportContext ctx = fx.Context();
    PrintSec6Page4(ctx);
    fx.doc.NewPage();
    PrintSec6Page5(ctx);
    fx.doc.EndDoc();
    const QString path = QString::fromUtf8(folder) + (look == 0 ? "/slab_coulomb.pdf" : "/slab_rankine.pdf");
    EXPECT_TRUE(RenderToPdf(fx.doc.Content(), path));
  }
}

}  // namespace
}  // namespace kelmu::testing
