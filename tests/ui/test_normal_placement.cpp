#include "ui/normal_placement.h"

#include <gtest/gtest.h>

namespace kelmu {
namespace {

// Started at (100, 80) with 900 x 600; times in milliseconds.
NormalPlacement Started() {
  NormalPlacement p;
  p.Reset(QPoint(100, 80), QSize(900, 600));
  return p;
}

// icewm maximises by giving the client the screen's size, then moving the
// frame, and says "maximised" 35 ms later: none of that was the user's.
TEST(NormalPlacementTest, WhatComesJustBeforeTheMaximisedStateIsTakenBack) {
  NormalPlacement p = Started();
  p.Resized(QPoint(100, 80), QSize(1280, 870), 5000);
  p.Moved(QPoint(-5, -5), 5035);
  p.LeftNormal(5035);
  EXPECT_EQ(p.Restored(), QRect(100, 80, 900, 600));
  EXPECT_EQ(p.Remembered(), QRect(100, 80, 900, 600));
}

TEST(NormalPlacementTest, TheUsersOwnResizesAndMovesStay) {
  NormalPlacement p = Started();
  p.Resized(QPoint(100, 80), QSize(700, 500), 2000);
  p.Moved(QPoint(300, 200), 2500);
  p.LeftNormal(4000);
  // A move alone moves where the window is restored, not the remembered corner.
  EXPECT_EQ(p.Restored(), QRect(300, 200, 700, 500));
  EXPECT_EQ(p.Remembered(), QRect(100, 80, 700, 500));
}

// Moves every 300 ms up to 6000 ms: leaving at 6000 takes back those from
// 5000 on (5100 to 6000), and the one at 4800 stands.
TEST(NormalPlacementTest, OnlyTheLastSecondIsTakenBack) {
  NormalPlacement p = Started();
  for (int i = 1; i <= 20; ++i) p.Moved(QPoint(i, 80), i * 300);
  p.LeftNormal(6000);
  EXPECT_EQ(p.Restored(), QRect(16, 80, 900, 600));
}

}  // namespace
}  // namespace kelmu
