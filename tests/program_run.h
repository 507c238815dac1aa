// Waiting for a program that a test started. The wait is long enough that
// only a hang runs out: a run that takes a second on a quiet machine takes
// half a minute in the sanitizer build on one core shared with two dozen busy
// programs. ctest's time limit stands behind it.
#pragma once

#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace kelmu {

inline constexpr int kProgramWaitMs = 4 * 60 * 1000;

// Whether the started program ended by itself. A program that did not start,
// that was still running when the wait ran out (it is killed then) or that
// crashed fails with its own message, never as a pass.
[[nodiscard]] inline ::testing::AssertionResult RanToEnd(QProcess& p) {
  const std::string program = p.program().toStdString();
  if (!p.waitForFinished(kProgramWaitMs)) {
    if (p.state() == QProcess::NotRunning)
      return ::testing::AssertionFailure() << program << " did not start: " << p.errorString().toStdString();
    p.kill();
    p.waitForFinished(-1);
    return ::testing::AssertionFailure() << program << " had not ended when the wait of minutes ran out";
  }
  if (p.exitStatus() != QProcess::NormalExit)
    return ::testing::AssertionFailure() << program << " crashed: " << p.readAllStandardError().toStdString();
  return ::testing::AssertionSuccess();
}

// What a tool prints on stdout. A tool that does not end, crashes or fails
// fails the test with what it said, and gives "".
inline std::string RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (const ::testing::AssertionResult ended = RanToEnd(p); !ended) {
    ADD_FAILURE() << ended.message();
    return {};
  }
  if (p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput().toStdString();
}

}  // namespace kelmu
