#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "design/numtext.h"
#include "report/render.h"
#include "report/stress_check/sec7_detail.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

using Lines = std::vector<std::pair<double, std::string>>;

// The fixture under Rankine without frost heave or inner water, D13 at
// 250 mm with 5 cm cover everywhere. Wall foot (point 1): t = 30, d = 25,
// 4 bars, As = 5.068, U = 16.0, p' = 0.0020272, n p' = 0.030408,
// k' = 0.218069, j' = 0.927310; M = 4.33147, S = 8.584:
// sigma c = 866294 / (k' j' 100 625) / 100 = 0.685, sigma s = 433147 /
// (5.068 j' 25) / 100 = 36.867, tau = 8584 / (j' 100 25) / 100 = 0.037,
// tau o = 8584 / (16 j' 25) = 23.14 N/cm2.
struct DetailFixture : PlainCaseFixture {
  DetailFixture() {
    c.P = 0;
    c.F = 0;
    c.ArbitraryDepth = 0;
    for (int k = 1; k <= 12; ++k) c.SectionTable[k] = {13, 250, 5};
  }
  const Page& Block(CheckPoint point, const std::string& title, double y = -30) {
    results = CalcLoadsAndForces(c, options, calc, settings);
    doc.StartDoc();
    ReportContext ctx = Context();
    PrintCheckPointCalc(ctx, 3, y, {point, title});
    return doc.PageAt(0);
  }
};

TEST(Sec7Detail, WallFootBlockByHand) {
  DetailFixture fx;
  fx.calc.BondStressCheck = true;
  const Page& page = fx.Block(WallEmptyBase, "２ 側壁部空虚時");
  const double y0 = -30;
  const Lines expected = {
      {y0 + 56, "      ２ 側壁部空虚時"},
      {y0 + 62, "　　　　　　断面力　　S  =  　　　　 (kN)           M  =               (kN・m)"},
      {y0 + 92, "p = As/(b・d) = 0.00203"},
      {y0 + 98, "k =  (2・n・p＋(n・p   ) - n・p = 0.218"},
      {y0 + 104, "j = 1 - k/3 = 0.927"},
      {y0 + 122, "　  =    0.69(N/  )< σca = 8OK"},
      {y0 + 138, "　  =   36.87(N/  )< σsa = 160OK"},
      {y0 + 154, "　  =    0.04(N/  )< τa = 0.39OK"},
      {y0 + 170, "　  =    0.23(N/  )< τoa = 1.4OK"},
  };
  for (const auto& [y, text] : expected) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
  bool area = false, bars = false, depth = false;
  for (const auto& t : page.Texts()) {
    if (t.text == "　　　　　　鉄筋径　D13 〈 As' = 1.267 (   ) 〉") area = true;
    if (t.text == "　　　　　　鉄筋量　As = D13 - 4（本）= 5.068(  )") bars = true;
    if (t.text == "      25.0") depth = true;
  }
  EXPECT_TRUE(area);
  EXPECT_TRUE(bars);
  EXPECT_TRUE(depth);
  // The values stand in the blanks their labels leave, right-aligned.
  EXPECT_NEAR(XmmOf(page, "  8.584"), 58, 1e-9);
  EXPECT_NEAR(XmmOf(page, "     4.33147"), 114, 1e-9);
  EXPECT_NEAR(XmmOf(page, " 16.0"), 131, 1e-9);  // U, in 5 characters
  EXPECT_NEAR(XmmOf(page, " 30.0"), 131, 1e-9);  // t
}

// The slab's quarter point: M = 1.54077, S = 4.134 on the same section:
// sigma c = 0.24, sigma s = 13.11, tau = 0.02. Without the bond check the
// block ends with tau.
TEST(Sec7Detail, SlabQuarterBlockByHand) {
  DetailFixture fx;
  const Page& page = fx.Block(SlabEmptyQuarter, "６ 底版部空虚時（1/4）");
  EXPECT_EQ(BaseLineAt(page, -30 + 122), "　  =    0.24(N/  )< σca = 8OK");
  EXPECT_EQ(BaseLineAt(page, -30 + 138), "　  =   13.11(N/  )< σsa = 160OK");
  EXPECT_EQ(BaseLineAt(page, -30 + 154), "　  =    0.02(N/  )< τa = 0.39OK");
  EXPECT_EQ(BaseLineAt(page, -30 + 170), "");
  EXPECT_TRUE(StartingWith(page, "鉄筋周長").empty());
}

// The slab centre has no shear: the block ends with sigma s.
TEST(Sec7Detail, NoShearNoShearStress) {
  DetailFixture fx;
  fx.calc.BondStressCheck = true;
  const Page& page = fx.Block(SlabEmptyCentre, "７ 底版部空虚時（中央）");
  EXPECT_EQ(BaseLineAt(page, -30 + 154), "");
  EXPECT_TRUE(StartingWith(page, "τ").empty());
}

// A cover as thick as the slab: the data, no stress, OUT on each line.
TEST(Sec7Detail, NoSectionShowsNoStress) {
  DetailFixture fx;
  fx.c.SectionTable[SlabEmptyQuarter].Cover = 30;
  const Page& page = fx.Block(SlabEmptyQuarter, "６ 底版部空虚時（1/4）");
  EXPECT_EQ(BaseLineAt(page, -30 + 122), "　  =        (N/  )> σca = 8OUT");
  EXPECT_EQ(BaseLineAt(page, -30 + 138), "　  =        (N/  )> σsa = 160OUT");
  EXPECT_EQ(BaseLineAt(page, -30 + 92), "p = As/(b・d) = ");
}

// A negative moment keeps its sign, and a number wider than its field is
// printed whole.
TEST(Sec7Detail, FieldsKeepEveryCharacter) {
  EXPECT_EQ(RightAligned("-1234.56", 7), "-1234.56");
  EXPECT_EQ(RightAligned("0.69", 7), "   0.69");
  DetailFixture fx;
  fx.options.CaseII = false;
  fx.c.F = 0.3;  // the inner water's pressure smaller than the backfill's
  const Page& page = fx.Block(SlabFullEnd, "８ 底版部満水時（端部）");
  const double m = fx.results.BendingMoments[SlabFullEnd];
  ASSERT_LT(m, 0);  // the full channel's slab end, with the backfill reaction
  EXPECT_EQ(StartingWith(page, RightAligned(FormatPattern(m, "####0.00000"), 12)).size(), 1u);
  EXPECT_NE(BaseLineAt(page, -30 + 138).find("-"), std::string::npos) << BaseLineAt(page, -30 + 138);
}

TEST(Sec7Detail, PagePlan) {
  const auto six = DetailPagePlan(0);
  ASSERT_EQ(six.size(), 6u);
  const std::vector<std::vector<int>> points6 = {{2, 1}, {5, 4}, {8, 9}, {7}, {11, 12}, {10}};
  for (size_t i = 0; i < six.size(); ++i) {
    ASSERT_EQ(six[i].size(), points6[i].size()) << i;
    for (size_t j = 0; j < six[i].size(); ++j) EXPECT_EQ(six[i][j].point, points6[i][j]) << i;
  }
  EXPECT_EQ(six[5][0].title, "１０ 底版部満水時（中央）");
  const auto eight = DetailPagePlan(1.5);
  ASSERT_EQ(eight.size(), 8u);
  const std::vector<std::vector<int>> points8 = {{2, 1}, {3}, {5, 4}, {6}, {8, 9}, {7}, {11, 12}, {10}};
  for (size_t i = 0; i < eight.size(); ++i) {
    ASSERT_EQ(eight[i].size(), points8[i].size()) << i;
    for (size_t j = 0; j < eight[i].size(); ++j) EXPECT_EQ(eight[i][j].point, points8[i][j]) << i;
  }
  EXPECT_EQ(eight[1][0].title, "３ 側壁部空虚時（ 1.500(m) )");
  EXPECT_EQ(eight[3][0].title, "６ 側壁部満水時（ 1.500(m) )");
  EXPECT_EQ(eight[7][0].title, "１２ 底版部満水時（中央）");
}

// The lower block stands 15 mm lower with the bond stress above it; the
// heading only on the first page.
TEST(Sec7Detail, PagesAndLowerBlock) {
  for (const bool bond : {false, true}) {
    DetailFixture fx;
    fx.calc.BondStressCheck = bond;
    fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
    const auto writers = Sec7DetailPages(fx.Context());
    ASSERT_EQ(writers.size(), 6u);
    fx.doc.StartDoc();
    ReportContext ctx = fx.Context();
    writers[0](ctx);
    const Page& page = fx.doc.PageAt(0);
    EXPECT_EQ(BaseLineAt(page, 20), "　§７　断面の計算");
    EXPECT_EQ(BaseLineAt(page, (bond ? 95 : 80) + 56), "      ２ 側壁部空虚時");
  }
}

// Not a test: writes the detail pages of a case with an extra depth and the
// bond check, to look at them.
TEST(Sec7Detail, WritesAPdfForALook) {
  const char* folder = std::getenv("KELMU_LOOK_DIR");
  if (!folder) GTEST_SKIP();
  DetailFixture fx;
  fx.c.ArbitraryDepth = 0.8;
  fx.calc.BondStressCheck = true;
  fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
  const auto writers = Sec7DetailPages(fx.Context());
  fx.doc.StartDoc();
  ReportContext ctx = fx.Context();
  for (size_t i = 0; i < writers.size(); ++i) {
    if (i) fx.doc.NewPage();
    writers[i](ctx);
  }
  fx.doc.EndDoc();
  EXPECT_TRUE(RenderToPdf(fx.doc.Content(), QString::fromUtf8(folder) + "/sec7.pdf"));
}

}  // namespace
}  // namespace kelmu::testing
