/*
 * Checks PrintSec1Page1 (the loads, unit weights and materials page) by writing it on a fresh
 * Sec1Fixture and reading back the text runs of page 0. Each test changes only what it studies:
 * inputs, options, offsets, report numbering or a settings file written before the page. Runs are
 * found by text prefix and their positions compared in millimetres or twips. The parameterised
 * test covers the optional load lines and the rows they push down. The other tests cover the exact
 * text of a full case, where units go, the settings comment, how offsets are rounded, section
 * numbering and the rounding of the vehicle load.
 */
#include <gtest/gtest.h>

#include <optional>

#include "report/conditions/sec1_page1.h"
#include "sec1_fixture.h"

namespace kelmu::testing {
namespace {

constexpr double kTol = 1e-9;

// Line prefixes of the lines that move.
constexpr const char* kCrowd = "          群集荷重";
// Both snow value lines begin with the same long blank head, so each prefix runs up to its symbol
// to tell qS1 from qS2.
constexpr const char* kQs1 = "          　　　 　　　　 　　　　　　　qS1";
constexpr const char* kQs2 = "          　　　 　　　　 　　　　　　　qS2";
constexpr const char* kFrost = "          凍上圧";
constexpr const char* kBearing = "          許容基礎地盤支持力";
constexpr const char* kUplift = "          浮上に対する安全率";
constexpr const char* kUnitWeights = "    ２　単位重量";
constexpr const char* kYoung = "                ヤング係数比";

// One combination of optional inputs. vehicle false clears TClass to "0", qa false zeroes c.qa, fa
// false zeroes Fa, and the chk flags are copied into the options.
struct LineCase {
  const char* name;
  bool vehicle, chk3, chk6, chk2, qa, fa;
  // y below Y (the offset origin), -1 when the line is not printed.
  double crowd, qs1, qs2, frost, bearing, uplift, unitWeights, young;
};
// Makes gtest print a failing case by its name alone, not by its bytes.
void PrintTo(const LineCase& k, std::ostream* os) { *os << k.name; }

class Sec1Page1Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Sec1Page1Lines, OptionalLinesShiftTheLinesBelow) {
  const LineCase& k = GetParam();
  Sec1Fixture fx;
  // With TClass "0" the vehicle line is not printed, and the lines below move up.
  if (!k.vehicle) fx.c.DesignInputs[TClass] = "0";
  fx.options.chk3 = k.chk3;
  fx.options.chk6 = k.chk6;
  fx.options.chk2 = k.chk2;
  if (!k.qa) fx.c.qa = 0;
  if (!k.fa) fx.c.DesignInputs[Fa] = "0";
  const Page& page = fx.Write(PrintSec1Page1);
  // The y of every moving line is written as its full-layout place less this 10 mm. For example,
  // the crowd line in the full case is at 96 - 10 = 86 mm.
  const double Y = -10;  // PrintOffsetY 0 lowered by 10
  auto expectAt = [&](const char* prefix, double dy) {
    // A negative expected place means the line must not appear at all, not even once.
    if (dy < 0) {
      EXPECT_TRUE(StartingWith(page, prefix).empty()) << prefix;
    } else {
      EXPECT_NEAR(YmmOf(page, prefix), Y + dy, kTol) << prefix;
    }
  };
  // When the vehicle line prints, it always stands at 90 mm, whatever else is on or off.
  expectAt("          自動車荷重", k.vehicle ? 90 : -1);
  expectAt(kCrowd, k.crowd);
  expectAt(kQs1, k.qs1);
  expectAt(kQs2, k.qs2);
  expectAt(kFrost, k.frost);
  expectAt(kBearing, k.bearing);
  expectAt(kUplift, k.uplift);
  expectAt(kUnitWeights, k.unitWeights);
  expectAt(kYoung, k.young);
  // Leaving lines out must not make the document refuse any operation.
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

// Each printed load line is 6 mm below the one above it. qS2 takes qS1's place when qS1 is off. In
// every row the Young ratio line is 88 mm below the unit-weights heading, for example 132 + 88 =
// 220.
INSTANTIATE_TEST_SUITE_P(
    Combinations, Sec1Page1Lines,
    ::testing::Values(
        LineCase{"All", true, true, true, true, true, true, 96, 102, 108, 114, 120, 126, 132, 220},
        // No vehicle moves everything up 7 mm, not 6.
        LineCase{"Nothing", false, false, false, false, false, false, 89, -1, -1, -1, -1, -1, 101, 189},
        LineCase{"VehicleOnly", true, false, false, false, false, false, 96, -1, -1, -1, -1, -1, 108, 196},
        LineCase{"Qs2TakesQs1Place", true, false, true, false, false, false, 96, -1, 102, -1, -1, -1, 114, 202},
        LineCase{"Qs1AndFa", true, true, false, false, false, true, 96, 102, -1, -1, -1, 108, 114, 202},
        LineCase{"BothSnows", true, true, true, false, false, false, 96, 102, 108, -1, -1, -1, 120, 208},
        LineCase{"NoVehicleFrostQaFa", false, false, false, true, true, true, 89, -1, -1, 95, 101, 107, 113, 201}),
    [](const auto& info) { return std::string(info.param.name); });

// In a case with every option on, each listed line must appear exactly once, starting at X = 15 mm
// (offset 0).
TEST(Sec1Page1, TextsOfAFullCase) {
  Sec1Fixture fx;
  const Page& page = fx.Write(PrintSec1Page1);
  const char* expected[] = {
      "ケルム計算書",
      "  適用基準",
      "    土地改良事業計画設計基準",
      "      　設計「水路工」（技術書）　　・・・　農林水産省農村振興局",
      "　§１　設計条件",
      "    １　荷重条件",
      "          自動車荷重　　　　　　　　　　T - 25  ( q = 10.0 kN/  )",
      "          群集荷重　　　　　　　　　　　qm   =  3.5",
      "          　　　 　　　　 　　　　　　　qS1  =  1.0",
      "          雪荷重(圧雪荷重)",
      "          　　　 　　　　 　　　　　　　qS2  =  2.0",
      "          雪荷重(積雪荷重)",
      "          凍上圧　　　　　　　　　　　　P    =  5.0",
      "          許容基礎地盤支持力　　　　　　qa   =  100.000",
      "          浮上に対する安全率　　　　　　Fa   =  1.200",
      "    ２　単位重量",
      "          鉄筋コンクリート　　　　　　 γsc  =  24.5",
      "          土砂（湿潤土）　　　　　　　 γt   =  18.0",
      "          土砂（水中土）　　　　　　　 γws  =  9.0",
      "          水　　　　　　　　　　　　　 γw   =  9.8",
      "          土の内部摩擦角　　　　　　　　 φ  =  30",
      "    ３　材料諸元",
      "          ａ　コンクリート",
      "                設計基準強度　　　　　 σck  =  24",
      "                許容曲げ圧縮応力度　　 σca  =  8",
      "                許容せん断応力度　　　 τ a  =  0.39",
      "                許容付着応力度　　　　 τoa  =  1.4",
      "          ｂ　鉄筋",
      "                許容引張応力度　　　　 σsa  =  160",
      "                ヤング係数比　　　　　  n    =  15",
  };
  for (const char* text : expected) {
    const auto runs = page.FindText(text);
    ASSERT_EQ(runs.size(), 1u) << text;
    EXPECT_NEAR(runs[0].x, MmToTwip(15), kTol) << text;
  }
  // The title has its own place and size: 24 mm down, at 15 pt, not at the report's 11 pt.
  const auto title = page.FindText("ケルム計算書")[0];
  EXPECT_NEAR(title.y, MmToTwip(24), kTol);
  EXPECT_FLOAT_EQ(title.size, 15.0f);
  EXPECT_NEAR(YmmOf(page, "　§１　設計条件"), 66, kTol);
  // The snow labels stand over the blank head of their value lines.
  EXPECT_NEAR(YmmOf(page, "          雪荷重(圧雪荷重)"), YmmOf(page, kQs1), kTol);
  // The page ends in the report font at 11 pt.
  EXPECT_EQ(fx.doc.FontName(), "ＭＳ 明朝");
  EXPECT_FLOAT_EQ(fx.doc.FontSize(), 11.0f);
}

TEST(Sec1Page1, UnitsStandInTheBlanksOfTheirLines) {
  Sec1Fixture fx;
  const Page& page = fx.Write(PrintSec1Page1);
  // The crowd line of the full case, 96 - 10 = 86 mm, in twips.
  const double crowdY = MmToTwip(86);
  auto runAt = [&](const char* text, double xmm, double y) -> std::optional<TextRun> {
    for (const auto& r : page.FindText(text))
      if (std::abs(r.x - MmToTwip(xmm)) < 1e-6 && std::abs(r.y - y) < 1e-6) return r;
    return std::nullopt;
  };
  // Unit texts sit in the blanks of their line: the bracket at X + 125 mm and the base "m" at X +
  // 133.5 mm.
  EXPECT_TRUE(runAt("(kN/  )", 125, crowdY));
  const auto m = runAt("m", 133.5, crowdY);
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->size, 11.0f);
  // The exponent: half size, right of the m's start and raised.
  bool squared = false;
  for (const auto& r : page.FindText("2"))
    if (r.size == 5.5f && r.x > m->x && r.x < m->x + m->width && r.y < crowdY && r.y > crowdY - m->height / 2)
      squared = true;
  EXPECT_TRUE(squared);
  // σ lines carry their unit at X + 134.5.
  EXPECT_TRUE(runAt("mm", 134.5, MmToTwip(184 + 18 - 10)));
  EXPECT_TRUE(runAt(" (N/   )", 125, MmToTwip(184 + 18 - 10)));
  EXPECT_TRUE(runAt("(kN/m)", 125, MmToTwip(114 - 10)));
  EXPECT_TRUE(runAt("(゜)", 125, MmToTwip(144 + 18 - 10)));
  // γ lines: "m" code, that is m cubed.
  bool cubed = false;
  for (const auto& r : page.FindText("3"))
    if (r.size == 5.5f && std::abs(r.y - MmToTwip(120 + 18 - 10)) < 200) cubed = true;
  EXPECT_TRUE(cubed);
}

// The vehicle line's m² stands at X + 140 unless its text reaches further:
// "T - 14" with q = 7.5 is 64 half-width characters (about 124.2 mm from
// X + 15), "T - 25" with q = 10.0 is 65 (about 126.1 mm), past X + 140.
TEST(Sec1Page1, VehicleUnitFollowsItsText) {
  const struct Row {
    const char* vehicleClass;
    bool pastFixedX;
  } rows[] = {{"14", false}, {" 25 ", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.vehicleClass);
    Sec1Fixture fx;
    fx.c.DesignInputs[TClass] = row.vehicleClass;
    const Page& page = fx.Write(PrintSec1Page1);
    const auto text = StartingWith(page, "          自動車荷重");
    ASSERT_EQ(text.size(), 1u);
    const double end = text[0].x + text[0].width;
    std::optional<TextRun> m;
    for (const auto& r : page.FindText("m"))
      if (std::abs(r.y - text[0].y) < 1e-6) m = r;
    ASSERT_TRUE(m);
    // The unit never starts inside the text it follows.
    EXPECT_GE(m->x, end - 1e-6);
    if (row.pastFixedX) {
      EXPECT_GT(end, MmToTwip(140));
      EXPECT_NEAR(m->x, end, 1e-6);
    } else {
      EXPECT_LT(end, MmToTwip(140));
      EXPECT_NEAR(m->x, MmToTwip(140), 1e-6);
    }
  }
}

TEST(Sec1Page1, CommentFromTheSettings) {
  {
    Sec1Fixture fx;
    const Page& page = fx.Write(PrintSec1Page1);
    EXPECT_TRUE(page.FindText("comment").empty());  // COM2TITLE defaults to 0
  }
  {
    Sec1Fixture fx;
    // The settings file is written before the page, so the writer reads COM2TITLE=-1 from its
    // [NAMES] section and prints the comment.
    fx.WriteSettings({"[NAMES]", "COM2TITLE=-1"});
    const Page& page = fx.Write(PrintSec1Page1);
    // With no COMX or COMY set, the comment stands at 110 mm across and 26 mm down.
    EXPECT_NEAR(XmmOf(page, "comment"), 110, kTol);
    EXPECT_NEAR(YmmOf(page, "comment"), 26, kTol);
  }
  {
    Sec1Fixture fx;
    // ATSUS and SEKIS replace the labels of the two snow lines. An empty value is taken as given,
    // not replaced by a default.
    fx.WriteSettings({"[NAMES]", "COM2TITLE=-1", "COMX=20.5", "ATSUS=", "SEKIS=Snow"});
    const Page& page = fx.Write(PrintSec1Page1);
    EXPECT_NEAR(XmmOf(page, "comment"), 20.5, kTol);
    // An empty label leaves the ten blanks only.
    const auto blanks = page.FindText("          ");
    ASSERT_EQ(blanks.size(), 1u);
    EXPECT_NEAR(blanks[0].y / kTwipsPerMm, YmmOf(page, kQs1), kTol);
    EXPECT_EQ(page.FindText("          Snow").size(), 1u);
  }
  {
    // Beyond 16 bits the comment keeps its default place, as the offsets do.
    Sec1Fixture fx;
    fx.WriteSettings({"[NAMES]", "COM2TITLE=-1", "COMX=1E+9", "COMY=-1E+300"});
    const Page& page = fx.Write(PrintSec1Page1);
    EXPECT_NEAR(XmmOf(page, "comment"), 110, kTol);
    EXPECT_NEAR(YmmOf(page, "comment"), 26, kTol);
  }
}

// The title moves with the offsets rounded to whole millimetres, half to even. X 2.5 gives 2, so
// 15 + 2 = 17. X 3.5 gives 4, so 19. Y 12.5 gives 12, so 24 + 12 = 36.
TEST(Sec1Page1, OffsetsAreWholeMillimetresHalvesToEven) {
  Sec1Fixture fx;
  fx.offsetX = 2.5;
  fx.offsetY = 0;
  const Page& page = fx.Write(PrintSec1Page1);
  EXPECT_NEAR(XmmOf(page, "ケルム計算書"), 17, kTol);
  EXPECT_NEAR(YmmOf(page, "ケルム計算書"), 24, kTol);

  Sec1Fixture fy;
  fy.offsetX = 3.5;
  fy.offsetY = 12.5;  // 2.5 after lowering by 10: 2
  const Page& p2 = fy.Write(PrintSec1Page1);
  EXPECT_NEAR(XmmOf(p2, "ケルム計算書"), 19, kTol);
  EXPECT_NEAR(YmmOf(p2, "ケルム計算書"), 36, kTol);
  // Units stand at X + 133.5 from the whole X.
  EXPECT_EQ(p2.FindText("m").empty(), false);

  // An offset out of the 16-bit range counts as none rather than ending the run.
  Sec1Fixture fz;
  // 1e9 mm does not fit in 16 bits, so X falls back to 0 and the title stays at 15 mm.
  fz.offsetX = 1e9;
  const Page& p3 = fz.Write(PrintSec1Page1);
  EXPECT_NEAR(XmmOf(p3, "ケルム計算書"), 15, kTol);
}

// RenumberSections 1 counts this section by raising SectionCounter from 0 to 1. With 0, the
// counter keeps its value of 5. Either way the heading reads §１.
TEST(Sec1Page1, SectionHeading) {
  Sec1Fixture fx;
  fx.report.RenumberSections = 1;
  fx.report.SectionCounter = 0;
  EXPECT_EQ(fx.Write(PrintSec1Page1).FindText("　§１　設計条件").size(), 1u);
  EXPECT_EQ(fx.report.SectionCounter, 1);

  Sec1Fixture fixed;
  fixed.report.RenumberSections = 0;
  fixed.report.SectionCounter = 5;
  EXPECT_EQ(fixed.Write(PrintSec1Page1).FindText("　§１　設計条件").size(), 1u);
  EXPECT_EQ(fixed.report.SectionCounter, 5);
}

TEST(Sec1Page1, VehicleSurchargeRounding) {
  // A class missing from the vehicle table still prints its number, with a load of 0.0.
  Sec1Fixture unknown;
  unknown.c.DesignInputs[TClass] = "20";  // not in the table
  EXPECT_EQ(StartingWith(unknown.Write(PrintSec1Page1), "          自動車荷重")[0].text,
            "          自動車荷重　　　　　　　　　　T - 20  ( q = 0.0 kN/  )");

  Sec1Fixture code40;
  // The fixture's rounding code 41 prints this 7.5 as 7.5 (see the test above). Code 40 prints it
  // as 8.0.
  code40.c.DesignInputs[TClass] = "14";  // 7.5 kN/m2
  code40.settings.RoundingCodes[1] = 40;
  EXPECT_EQ(StartingWith(code40.Write(PrintSec1Page1), "          自動車荷重")[0].text,
            "          自動車荷重　　　　　　　　　　T - 14  ( q = 8.0 kN/  )");
}

}  // namespace
}  // namespace kelmu::testing
