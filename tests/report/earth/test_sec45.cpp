/*
 * Tests the page that prints §4 (bearing capacity) and §5 (uplift) through PrintSec4And5Page. Each
 * test builds the plain case, runs the engine and then the writer, and reads back the text found
 * at exact y positions in mm. The parameterised suite sets each branch's inputs in turn and also
 * checks that lines of branches not taken stay blank. The other tests check the lengths of the
 * fraction bars, texts read from the settings, section renumbering, and whether the page agrees
 * with RunQuickCheck's verdicts.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "design/numtext.h"
#include "design/quickcheck.h"
#include "report/earth/sec45.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

// Left page margin in mm; every bar checked below starts 33 mm right of it.
constexpr double kX0 = 5;

using Lines = std::vector<std::pair<double, std::string>>;  // y (mm on the page), text

// Rankine (no vertical earth pressure). B 1.5, HH 1.2, T1 0.2, T2 0.3,
// T3 0.3, haunch 0.2, inner water 0.3 below the top, HH1 0.5, gamma sc 24.5,
// gamma w 9.8, qa 100: width 2.1, concrete (0.6 + 0.63 + 0.04) x 24.5 =
// 31.115; Qmax = (31.115 + 1.5 x 0.9 x 9.8) / 2.1 = 21.117; U = 0.5 x 9.8 x
// 2.1 = 10.29, Fs = 3.024. With Fa 3.5: tb = (36.015 - 31.115) /
// 2 (-9.8 x 0.3 + 18 + 0.2 x 9) = 4.9 / 33.72 = 0.145.
struct Sec45Fixture : PlainCaseFixture {
  // Overrides the plain case's Tb of 0 and adds a 0.2 haunch. It turns on both print flags, so by
  // default §4 and then §5 are printed.
  Sec45Fixture() {
    c.T4 = 0.2;
    c.Tb = 0.2;
    report.PrintSectionFlags[SecBearing] = 1;
    report.PrintSectionFlags[SecUplift] = 1;
  }
};

// The cases below fill these fields by position, so this field order is part of every case.
struct BranchCase {
  const char* name;
  bool bearing = true, uplift = true;
  bool haunch = true;
  double f = 0.3, qa = 100, tb = 0.2;
  const char* hh1 = "0.5";
  const char* fa = "1.2";
  bool footing = false;
  double offsetY = 0;
  Lines lines;
  // Each y listed must read "", which proves that the line of a branch not taken was never
  // written.
  std::vector<double> empty = {};  // y where nothing stands
};

class Sec45Branches : public ::testing::TestWithParam<BranchCase> {};

TEST_P(Sec45Branches, LinesAndPlaces) {
  const BranchCase& k = GetParam();
  // Each case gets a fresh fixture, so no setting carries over from an earlier case.
  Sec45Fixture fx;
  fx.report.PrintSectionFlags[SecBearing] = k.bearing ? 1 : 0;
  fx.report.PrintSectionFlags[SecUplift] = k.uplift ? 1 : 0;
  fx.options.chk4 = k.haunch;
  // Clearing T4 drops the haunch from the load as well as from the formula, giving (0.6 + 0.63) x
  // 24.5 in the first case.
  if (!k.haunch) fx.c.T4 = 0;
  fx.c.F = k.f;
  // Inner water follows F: with F 0 the formula uses HH, and no h' line is printed.
  fx.options.chk1 = k.f > 0;
  fx.c.qa = k.qa;
  fx.c.Tb = k.tb;
  fx.options.chk5 = k.footing;
  fx.c.DesignInputs[HH1] = k.hh1;
  fx.c.DesignInputs[Fa] = k.fa;
  fx.offsetY = k.offsetY;
  const Page& page = fx.Run(PrintSec4And5Page);
  // LineAt joins the full-size runs found on that y, so a line printed in pieces compares as one
  // string.
  for (const auto& [y, text] : k.lines) EXPECT_EQ(LineAt(page, y), text) << "at " << y;
  for (double y : k.empty) EXPECT_EQ(LineAt(page, y), "") << "at " << y;
}

// Uplift verdict lines shared by several cases below.
const char* const kSafeUplift = "　　　　       浮上に対して安全である。";
const char* const kNeedsMeasures = "　　　　       浮上に対して対策を講ずる必要がある。";
const char* const kNeedsFooting = "　　　　       浮上に対して対策を講ずる必要がある。フーチングを設け、抵抗させる。";
const char* const kReexamine = "　　　　       フーチング（張出し部）の再検討を行う必要がある。";

// A case's name becomes its test name. When §4 prints, §5 starts at 90 mm; when it does not, §5
// starts at 10 mm, as in NoRequiredFactor.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sec45Branches,
    ::testing::Values(
        // (0.6 + 0.63) x 24.5 + 1.5 x 1.2 x 9.8 = 47.775, / 2.1 = 22.75
        BranchCase{"PlainNoHaunchNoLimit", true, false, false, 0, 0, 0.2, "0.5", "1.2", false, 0,
                   {{30, "　§４　基礎地盤支持力の検討"},
                    {38, "{(T1 + T2)・HH +T3・(2・T2 + B) }・γsc + B・HH・γw + 2・Pvq"},
                    {42, "                                     B + 2・T2"},
                    {40, "        Qmax ="},
                    {48, "{(0.200+0.300)×1.200+0.300×(2×0.300"},
                    {52.5, "+1.500)}×24.5+1.500×1.200×9.8 + 2×0.000"},
                    {54.5, "　　　　     = "},
                    {56.5, "1.500+2×0.300"},
                    {64.5, "　　　　     = 22.750 (kN/m)"},
                    {70.5, "　　　　       地盤反力度は最大となる。"}},
                   {20, 30 + 40}},
        BranchCase{"InnerWaterHaunchSafe", true, false, true, 0.3, 100, 0.2, "0.5", "1.2", false, 0,
                   {{20, "　§４　基礎地盤支持力の検討"},
                    {30, "        h' = HH - F = 0.900 (m)"},
                    {38, "{(T1 + T2)・HH +T3・(2・T2 + B) + T4 }・γsc + B・h'・γw + 2・Pvq"},
                    {42, "                                   B + 2・T2"},
                    {52.5, "+1.500)+0.200}×24.5+1.500×0.900×9.8 + 2×0.000"},
                    {64.5, "　　　　     = 21.117 (kN/m)  ≦ qa = 100.000 (kN/m)"},
                    {72.5, "　　　　       許容地盤支持力に対して安全である。"}},
                   {70.5}},
        BranchCase{"EqualIsSafe", true, false, true, 0.3, 21.117, 0.2, "0.5", "1.2", false, 0,
                   {{64.5, "　　　　     = 21.117 (kN/m)  ≦ qa = 21.117 (kN/m)"},
                    {72.5, "　　　　       許容地盤支持力に対して安全である。"}}},
        BranchCase{"OverTheLimit", true, false, true, 0.3, 20, 0.2, "0.5", "1.2", false, 0,
                   {{64.5, "　　　　     = 21.117 (kN/m)  ＞ qa = 20.000 (kN/m)"},
                    {70.5, "　　　　       許容地盤支持力に対して対策を講ずる必要が有る。"}},
                   {72.5}},
        BranchCase{"NoGroundWater", true, true, true, 0.3, 100, 0.2, "0", "1.2", true, 0,
                   {{90, "　§５　浮上に対する検討"},
                    {100, "　　　　       地下水位 HH1=0.000 なので浮力が発生せず、浮上に対しては安全となる。"}},
                   {98, 102, 108, 120, 128}},
        BranchCase{"NoRequiredFactor", false, true, true, 0.3, 100, 0.2, "0.5", "0", true, 0,
                   {{10, "　§５　浮上に対する検討"},
                    {20, "　　　　  Fs = "},
                    {18, "{(T1 + T2)・HH + T3・(2・T2 + B) + T4}・γsc + Pvf"},
                    {22, "                           HH1・γw・(2・T2 ＋ B)"},
                    {28, "{(0.200+0.300)×1.200+0.300×(2×0.300+1.500)+0.200}×24.5+0.000"},
                    {30, "　　　　     ="},
                    {32, "0.500×9.8×(2×0.300 + 1.500)"},
                    {40, "　　　　     = 3.024"}},
                   {48}},
        BranchCase{"Safe", true, true, true, 0.3, 100, 0.2, "0.5", "1.2", true, 0,
                   {{120, "　　　　     = 3.024 ≧ Fa = 1.200"}, {128, kSafeUplift}},
                   {145}},
        BranchCase{"UnsafeNoFooting", true, true, true, 0.3, 100, 0.2, "0.5", "3.5", false, 0,
                   {{120, "　　　　     = 3.024 ＜ Fa = 3.500"}, {128, kNeedsMeasures}},
                   {145, 177, 183}},
        BranchCase{"FootingEnough", true, true, true, 0.3, 100, 0.2, "0.5", "3.5", true, 0,
                   {{128, kNeedsFooting},
                    {145, "Fa・γw・HH1(B + 2・T2) - {(T1 + T2)・HH"},
                    {149.5, " + T3(2・T2 + B) + T4}・γsc - Pvf"},
                    {151.5, "　　　　  tb = "},
                    {153.5, "　　2×{T3(γsc - Fa・γw) + γt(HH + T3- HH1) + γws(HH1 - T3)}"},
                    {159.5, "3.500×9.8×0.500×(1.500 + 2×0.300) - {(0.200 + 0.300)×1.200"},
                    {163, "+0.300×(2×0.300+1.500)+0.200}×24.5-0.000"},
                    {165, "　　　　     = "},
                    {167, "2×{0.300×(24.5-3.500×9.8)+18.0×(1.200+0.300-0.500)+9.0×(0.500-0.300)}"},
                    {177, "　　　　     = 0.145 (m)   ＜   Tb = 0.200 (m)"},
                    {183, "　　　　       フーチング（張出し部）を 0.200 (m) とする。"}}},
        BranchCase{"FootingTooShort", true, true, true, 0.3, 100, 0.1, "0.5", "3.5", true, 0,
                   {{177, "　　　　     = 0.145 (m)   ≧   Tb = 0.100 (m)"}, {183, kReexamine}}},
        // Water up to the wall top with Fa 10: D = 2 (-73.5 x 0.3 + 0 + 1.2 x 9)
        // = -22.5, so no footing width resists the uplift.
        BranchCase{"NoFootingWidthResists", true, true, true, 0.3, 100, 0.2, "1.5", "10", true, 0,
                   {{128, kNeedsFooting}, {183, kReexamine}},
                   {177}},
        // Both blocks follow the Y offset.
        BranchCase{"OffsetY", true, true, true, 0.3, 100, 0.2, "0.5", "1.2", true, 20,
                   {{40, "　§４　基礎地盤支持力の検討"},
                    {92.5, "　　　　       許容地盤支持力に対して安全である。"},
                    {110, "　§５　浮上に対する検討"},
                    {148, kSafeUplift}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fraction bars at 42 and 56.5 mm belong to §4 Qmax, and those at 102 and 112 mm belong to §5 Fs.
// The haunch lengthens every bar. F only lengthens the §4 formula bar (154 to 156 mm), where h'
// replaces HH.
TEST(Sec45Page, BarsFollowTheHaunchAndTheVariant) {
  struct Row {
    bool haunch;
    double f;
    double formulaEnd, numbersEnd, fsFormulaEnd, fsNumbersEnd;
  } rows[] = {{false, 0, 154, 141, 123, 156}, {true, 0, 167, 153, 135, 168},
              {false, 0.3, 156, 141, 123, 156}, {true, 0.3, 168, 153, 135, 168}};
  for (const Row& row : rows) {
    // Tags each failure with the row's haunch and F, since all rows share one test.
    SCOPED_TRACE(std::to_string(row.haunch) + " " + std::to_string(row.f));
    Sec45Fixture fx;
    fx.options.chk4 = row.haunch;
    fx.c.F = row.f;
    const Page& page = fx.Run(PrintSec4And5Page);
    EXPECT_TRUE(HasLine(page, kX0 + 33, 42, kX0 + row.formulaEnd, 42));
    EXPECT_TRUE(HasLine(page, kX0 + 33, 56.5, kX0 + row.numbersEnd, 56.5));
    EXPECT_TRUE(HasLine(page, kX0 + 33, 102, kX0 + row.fsFormulaEnd, 102));
    EXPECT_TRUE(HasLine(page, kX0 + 33, 112, kX0 + row.fsNumbersEnd, 112));
  }
}

TEST(Sec45Page, SettingsTextsAndRenumbering) {
  Sec45Fixture fx;
  fx.WriteSettings({"[NAMES]", "TIBAN_ANZEN1=", "HH10MESS=no buoyancy"});
  // HH1 0 takes the no-buoyancy branch, whose sentence sits at 100 mm.
  fx.c.DesignInputs[HH1] = "0";
  fx.report.RenumberSections = 1;
  fx.report.SectionCounter = 3;
  const Page& page = fx.Run(PrintSec4And5Page);
  EXPECT_EQ(LineAt(page, 20), "　§４　基礎地盤支持力の検討");
  EXPECT_EQ(LineAt(page, 72.5), "　　　　       ");
  EXPECT_EQ(LineAt(page, 90), "　§５　浮上に対する検討");
  EXPECT_EQ(LineAt(page, 100), "　　　　       no buoyancy");
  EXPECT_EQ(fx.report.SectionCounter, 5);
}

// The window's verdict lines and the page show the same Qmax, Fs and tb.
TEST(Sec45Page, AgreesWithTheWindowsVerdicts) {
  // Coulomb pressure makes Pvq nonzero, so the figures move away from the worked Rankine values.
  // For that reason the page is compared with the quick check's own numbers, formatted the same
  // way.
  Sec45Fixture fx;
  fx.options.Rankine = false;
  fx.options.chk5 = true;
  fx.c.DesignInputs[Fa] = "3.5";
  // Asks the quick check for the required tb as well, so q.Tb and its caption exist.
  fx.calc.NeedTb = true;
  const Page& page = fx.Run(PrintSec4And5Page);
  const QuickCheckResult q = RunQuickCheck(fx.c, fx.options, fx.calc, fx.settings);
  // An empty message means the quick check found its inputs usable and filled every result.
  ASSERT_EQ(q.Message, "");
  const std::string qmax = FormatPattern(q.Qmax, "###0.000");
  const std::string fs = FormatPattern(q.Fs, "###0.000");
  EXPECT_EQ(q.Bearing.Caption, "最大地盤反力度 Qmax = " + qmax + " ≦ qa = 100.000 OK");
  EXPECT_EQ(LineAt(page, 64.5), "　　　　     = " + qmax + " (kN/m)  ≦ qa = 100.000 (kN/m)");
  EXPECT_EQ(LineAt(page, 120), "　　　　     = " + fs + " ＜ Fa = 3.500");
  const std::string tb = FormatPattern(q.Tb, "0.000");
  EXPECT_NE(q.Uplift.Caption.find("必要Tb > " + tb), std::string::npos) << q.Uplift.Caption;
  // Only the prefix up to tb's length is compared, because the rest of the line holds the
  // comparison with the given Tb.
  EXPECT_EQ(LineAt(page, 177).substr(0, std::string("　　　　     = ").size() + tb.size()),
            "　　　　     = " + tb);
  EXPECT_GT(fx.results.Pvq, 0);  // Coulomb: the walls' earth pressure bears down
}

}  // namespace
}  // namespace kelmu::testing
