/*
 * Checks of the case types: where bar, pitch and cover stop being usable, bar lookup by name and
 * by size, what start-up resets and what it keeps, and the dimensions derived from the text
 * inputs.
 */
#include <gtest/gtest.h>

#include "design/case.h"

namespace kelmu {
namespace {

TEST(RebarSpec, UsableOnlyWithinTheLimits) {
  // The rows bracket each limit: pitches 70 and 1000 pass while 69 and 1001 fail, covers 1 and 100
  // pass while 0 and 101 fail, and bar size 11 fails where 10, 13 and 32 pass.
  struct Row { RebarSpec rebar; bool usable; };
  const Row rows[] = {
      {{13, 150, 5}, true},  {{10, 70, 1}, true},   {{32, 1000, 100}, true},
      {{11, 150, 5}, false}, {{13, 69, 5}, false},  {{13, 1001, 5}, false},
      {{13, 150, 0}, false}, {{13, 150, 101}, false}, {{0, 0, 0}, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(IsUsable(r.rebar), r.usable) << r.rebar.BarSize << " " << r.rebar.Pitch << " " << r.rebar.Cover;
}

TEST(BarTable, LookUpByNameAndSize) {
  ASSERT_NE(BarByName("D13"), nullptr);
  EXPECT_DOUBLE_EQ(BarByName("D13")->area, 1.267);
  EXPECT_DOUBLE_EQ(BarBySize(32)->perimeter, 10.0);
  // A name lookup needs the exact "D" form, so "D14" and a bare "13" both give null, as does size
  // 0.
  EXPECT_EQ(BarByName("D14"), nullptr);
  EXPECT_EQ(BarByName("13"), nullptr);
  EXPECT_EQ(BarBySize(0), nullptr);
}

TEST(DesignCase, StartupValuesAndDerivedDimensions) {
  DesignCase c;
  c.SectionTable[1] = {13, 150, 5};
  c.FileComment = "keep";
  c.F = 0.3;
  c.Case3 = 0;
  // Inputs are cleared, F goes to 0 and Case3 to 1, while the section table and the file comment
  // keep their values.
  c.ResetForStartup();
  EXPECT_EQ(c.DesignInputs[B], "");
  EXPECT_EQ(c.F, 0);
  EXPECT_EQ(c.Case3, 1);
  EXPECT_EQ(c.SectionTable[1].Pitch, 150);  // never reset by start-up
  EXPECT_EQ(c.FileComment, "keep");

  c.DesignInputs[B] = "1.2";
  c.DesignInputs[HH] = "1.5";
  c.DesignInputs[T2] = "0.25";
  c.DesignInputs[T3] = "0.3";
  c.DesignInputs[HH1] = "0.1";
  c.DesignInputs[X1] = "1";
  c.DesignInputs[H0] = "2";
  c.DesignInputs[m] = "1.5";
  // DimH is HH + T3/2 = 1.5 + 0.15; DimH1 is HH1 - T3/2, held at 0 when negative.
  EXPECT_DOUBLE_EQ(DimH(c), 1.65);
  EXPECT_DOUBLE_EQ(DimHPrime(c), 1.8);
  EXPECT_DOUBLE_EQ(DimH1(c), 0.0);  // 0.1 - 0.15 is below the slab centre
  c.DesignInputs[HH1] = "0.5";
  EXPECT_DOUBLE_EQ(DimH1(c), 0.35);
  EXPECT_DOUBLE_EQ(DimBl(c), 1.45);
  EXPECT_DOUBLE_EQ(DimX2(c), 2.5);
  EXPECT_DOUBLE_EQ(DimX3(c), 4.0);
}

}  // namespace
}  // namespace kelmu
