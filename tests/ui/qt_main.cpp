// main() for the widget tests: one QApplication on the offscreen platform.
#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

#include "ui/startup.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kelmu::InstallJapaneseFonts();
  return RUN_ALL_TESTS();
}
