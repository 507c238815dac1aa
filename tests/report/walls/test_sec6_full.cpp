#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "design/numtext.h"
#include "report/walls/sec6.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

using Lines = std::vector<std::pair<double, std::string>>;

// Page 3 stands at x0 = -1, y0 = 32 without print offsets. The fixture's
// wall: H = 1.35, h = 0.9, gamma w 9.8, gamma t 18. Case II, full to the top:
// S5 = 9.8 x 0.81 / 2 = 3.969, M5 = 9.8 x 0.729 / 6 = 1.19070, S4 = 8.930,
// M4 = 4.01861. Case III, Rankine (Ka 1/3): S5 = 3.969 - 2.43 = 1.539,
// M5 = 1.1907 - 0.729 = 0.46170, S4 = 8.93025 - 5.4675 = 3.463, M4 = 1.55824.
// Inner water 0.3 below the top, case II: h' 0.6 and 1.05, S5 = 1.764,
// M5 = 0.35280, S4 = 5.402, M4 = 1.89079.
struct FullCase {
  const char* name;
  bool caseII, coulomb;
  double f, depth;
  const char* phi;
  Lines lines;
};

class Sec6Page3Lines : public ::testing::TestWithParam<FullCase> {};

TEST_P(Sec6Page3Lines, Lines) {
  const FullCase& k = GetParam();
  PlainCaseFixture fx;
  fx.options.CaseII = k.caseII;
  fx.options.Rankine = !k.coulomb;
  fx.c.F = k.f;
  fx.c.ArbitraryDepth = k.depth;
  fx.c.DesignInputs[Phi] = k.phi;
  const Page& page = fx.Run(fx.c.F != 0 ? PrintSec6Page3WithF : PrintSec6Page3);
  for (const auto& [y, text] : k.lines) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
}

const char* const kHeadingII = "　　　　　 ２ ケースⅡ　側壁満水時の断面力の検討（側壁の埋め戻し土の反力が期待できない場合）";
const char* const kHeadingIII = "　　　　　 ２ ケースⅢ　側壁満水時の断面力の検討（側壁の埋め戻し土の反力が期待できる場合）";

INSTANTIATE_TEST_SUITE_P(
    Variants, Sec6Page3Lines,
    ::testing::Values(
        FullCase{"CaseIIFullWithExtraDepth", true, false, 0, 1.2, "30",
                 {{32, kHeadingII},
                  {39, "　　　　　　ａ 天端より H×2/3 の点において検討する。"},
                  {46, "　　　　　　    H = 1.350 (m)  h = H × 2/3 = 0.900 (m)"},
                  {53, "　　　　　　 せん断力"},
                  {60, "　　　　　　 Ss1-1 = 1/2・γw・h"},
                  {67, "　　　　　　 = 1/2×9.8×0.900 = 3.969 (kN)"},
                  {81, "　　　　　　 Ms1-1 = 1/6・γw・  "},
                  {89, "　　　　　　       = 1/6×9.8×0.900 = 1.19070 (kN・m)"},
                  {97, "　　　　　　ｂ 天端より 1.350 (m)の点において検討する。"},
                  {104, "　　　　　　     H = h = 1.350 (m)"},
                  {126, "　　　　　　　　   = 1/2×9.8×1.350 = 8.930 (kN)"},
                  {150, "　　　　　　　　   = 1/6×9.8×1.350 = 4.01861 (kN・m)"},
                  {157, "　　　　　　ｃ 天端より1.200 (m)の点において検討する。"},
                  {164, "　　　　　　     h = 1.200 (m)"},
                  {186, "　　　　　　       = 1/2×9.8×1.200 = 7.056 (kN)"},
                  {201, "             Ms1-3 = 1/6・γw・  "},
                  {208, "　　　　　　       = 1/6×9.8×1.200 = 2.82240 (kN・m)"}}},
        FullCase{"CaseIIIRankine", false, false, 0, 0, "30",
                 {{32, kHeadingIII},
                  {39, "　　　　　　ａ 天端より H×2/3 の点において検討する。"},
                  {60, "　　　　　　 Ss1-1 = 1/2・γw・  - 1/2・γt・  ・Ka"},
                  {67, "　　　　　　       = 1/2×9.8×0.900 -1/2×18.0×0.900 ×0.333 = 1.539 (kN)"},
                  {81, "　　　　　　 Ms1-1 = 1/6・γw・  - 1/6・γt・  ・Ka"},
                  {89, "　　　　　　       = 1/6×9.8×0.900 -1/6×18.0×0.900×0.333 = 0.46170 (kN・m)"},
                  {119, "　　　　　　 Ss1-2 = 1/2・γw・  -1/2・γt・  ・Ka"},
                  {126, "　　　　　　　　   = 1/2×9.8×1.350-1/2×18.0×1.350×0.333 = 3.463 (kN)"},
                  {150, "　　　　　　　　   = 1/6×9.8×1.350-1/6×18.0×1.350×0.333 = 1.55824 (kN・m)"},
                  {157, ""}}},
        // phi 25 under Coulomb: Ka1 0.361 above Ka30 0.297, so the note, the
        // capped factor and every later row 7 mm lower.
        FullCase{"CaseIIICoulombCapped", false, true, 0, 0, "25",
                 {{39, "　　　 　　  （土圧係数 Ka1は内部摩擦角30°の場合の値を上限とするので Ka1=0.297 とする。）"},
                  {46, "　　　　　　ａ 天端より H×2/3 の点において検討する。"},
                  {67, "　　　　　　 Ss1-1 = 1/2・γw・  - 1/2・γt・  ・Ka1・cosδ1"}}},
        FullCase{"InnerWaterCaseII", true, false, 0.3, 0, "30",
                 {{32, kHeadingII},
                  {39, "　　　　　 　　　　　（側壁内側に作用する内水位 h' がある場合）"},
                  {46, "　　　　　　ａ 天端より H×2/3 の点において検討する。"},
                  {53, "　　　　　　    H = 1.350 (m)  h = H × 2/3 = 0.900 (m)  h' = h - F = 0.600 (m)"},
                  {67, "　　　　　　 Ss1-1 = 1/2・γw・  "},
                  {74, "　　　　　　       = 1/2×9.8×0.600 = 1.764 (kN)"},
                  {93, "　　　　　　       = 1/6×9.8×0.600 = 0.35280 (kN・m)"},
                  {102, "　　　　　　ｂ 天端より 1.350 (m)の点において検討する。"},
                  {109, "　　　　　　     h = 1.350 (m)  h' = h - F = 1.050 (m)"},
                  {130, "　　　　　　       = 1/2×9.8×1.050 = 5.402 (kN)"},
                  {151, "　　　　　　       = 1/6×9.8×1.050 = 1.89079 (kN・m)"},
                  {158, ""}}},
        // 0.312 = 1.764 - 7.29 x 0.2973 x 0.958 below zero; the note moves
        // the rows from point a on by 7 mm.
        FullCase{"InnerWaterCaseIIICoulombCapped", false, true, 0.3, 0, "25",
                 {{46, "　　　 　　  （土圧係数 Kaは内部摩擦角30°の場合の値を上限とするので Ka = 0.297 とする。）"},
                  {53, "　　　　　　ａ 天端より H×2/3 の点において検討する。"},
                  {74, "　　　　　　 Ss1-1 = 1/2・γw・   -1/2・γt・  ・Ka1・cosδ1"},
                  {81, "　　　　　　       = 1/2×9.8×0.600-1/2×18.0×0.900×0.297×0.958 = -0.312 (kN)"},
                  {100, "　　　　　　       = 1/6×9.8×0.600-1/6×18.0×0.900×0.297×0.958 = -0.27011 (kN・m)"}}},
        // The inner water surface below point a: h' = 0 there.
        FullCase{"InnerWaterBelowPointA", true, false, 1.0, 0, "30",
                 {{53, "　　　　　　    H = 1.350 (m)  h = H × 2/3 = 0.900 (m)  h' = h - F = 0.000 (m)"},
                  {74, "　　　　　　       = 1/2×9.8×0.000 = 0.000 (kN)"},
                  {109, "　　　　　　     h = 1.350 (m)  h' = h - F = 0.350 (m)"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the rounding switch on, HH 1.2 and T3 0.325 give H = 1.3625, shown
// 1.363; point a is two thirds of the H shown, 0.909, while the forces were
// taken at two thirds of 1.3625, 0.908: S5 = 9.8 x 0.908^2 / 2 = 4.040,
// M5 = 9.8 x 0.908^3 / 6 = 1.22274; inner water 0.3 below the top, h' 0.609
// shown and 0.608 taken: S5 = 9.8 x 0.608^2 / 2 = 1.811, M5 = 0.36710; case
// III (Ka 1/3) less 18 x 0.908^2 / 6 = 2.473392: S5 = -0.662.
TEST(Sec6Page3, PointAIsTwoThirdsOfTheRoundedH) {
  struct Row {
    bool caseII;
    double f;
    Lines lines;
  } rows[] = {
      {true, 0,
       {{46, "　　　　　　    H = 1.363 (m)  h = H × 2/3 = 0.909 (m)"},
        {67, "　　　　　　 = 1/2×9.8×0.909 = 4.040 (kN)"},
        {89, "　　　　　　       = 1/6×9.8×0.909 = 1.22274 (kN・m)"}}},
      {true, 0.3,
       {{53, "　　　　　　    H = 1.363 (m)  h = H × 2/3 = 0.909 (m)  h' = h - F = 0.609 (m)"},
        {74, "　　　　　　       = 1/2×9.8×0.609 = 1.811 (kN)"},
        {93, "　　　　　　       = 1/6×9.8×0.609 = 0.36710 (kN・m)"}}},
      {false, 0.3, {{74, "　　　　　　       = 1/2×9.8×0.609-1/2×18.0×0.909×0.333 = -0.662 (kN)"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.f);
    PlainCaseFixture fx;
    fx.c.DesignInputs[HH] = "1.2";
    fx.c.DesignInputs[T3] = "0.325";
    fx.settings.RoundIntermediates = -1;
    fx.options.CaseII = row.caseII;
    fx.c.F = row.f;
    fx.c.ArbitraryDepth = 0;
    const Page& page = fx.Run(row.f != 0 ? PrintSec6Page3WithF : PrintSec6Page3);
    for (const auto& [y, text] : row.lines) EXPECT_EQ(BaseLineAt(page, y), text) << "at " << y;
  }
}

// With inner water the powers stand where point a's texts leave their gaps,
// at every point; the second only in case III.
TEST(Sec6Page3, InnerWaterPowersAtPointAsGaps) {
  PlainCaseFixture fx;
  fx.options.CaseII = false;
  fx.c.F = 0.3;
  fx.c.ArbitraryDepth = 1.2;
  const Page& page = fx.Run(fx.c.F != 0 ? PrintSec6Page3WithF : PrintSec6Page3);
  const double x = (-1 + 3) * kTwipsPerMm;
  const double first = x + fx.doc.TextWidth("　　　　　　 Ss1-1 = 1/2・γw・");
  const double second = first + fx.doc.TextWidth("   -1/2・γt・");
  int primes = 0, plain = 0;
  for (const auto& t : page.Texts()) {
    if (t.text == "h'" && std::abs(t.x - first) < 1e-6) ++primes;
    if (t.text == "h" && std::abs(t.x - second) < 1e-6) ++plain;
  }
  EXPECT_EQ(primes, 6);  // shear and moment of points a, b and c
  EXPECT_EQ(plain, 6);
  // The results are the engine's.
  for (int p : {WallFullTwoThirds, WallFullBase, WallFullArbitrary}) {
    const std::string s = FormatPattern(fx.results.ShearForces[p], "###0.000");
    bool found = false;
    for (const auto& t : page.Texts())
      if (t.text == " = " + s + " (kN)" || t.text.find("= " + s + " (kN)") != std::string::npos) found = true;
    EXPECT_TRUE(found) << p;
  }
}

}  // namespace
}  // namespace kelmu::testing
