// A test of the whole program: settings and data folders of its own, and the
// program started with a message hook of the test's choosing.
#pragma once

#include <cstdlib>
#include <memory>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/mainwindow.h"
#include "ui/startup.h"

namespace kelmu {

template <typename Hook>
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cfg_.isValid() && data_.isValid());
    setenv("KELMU_CONFIG_DIR", cfg_.path().toLocal8Bit().constData(), 1);
    setenv("KELMU_DATA_DIR", data_.path().toLocal8Bit().constData(), 1);
  }
  void TearDown() override { program_.reset(); }

  // Starts the program and shows its window.
  void StartAndShow() {
    program_ = std::make_unique<KelmuProgram>(hook_);
    ASSERT_EQ(program_->Start(), KelmuProgram::Outcome::Running);
    win_ = program_->Window();
    win_->show();
  }

  QTemporaryDir cfg_, data_;
  Hook hook_;
  std::unique_ptr<KelmuProgram> program_;
  MainWindow* win_ = nullptr;
};

}  // namespace kelmu
