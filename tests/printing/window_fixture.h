// A request for the report windows with test writers, a recording printer
// and scripted message boxes.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "printing/print_request.h"
#include "tests/report/driver_fixture.h"

namespace kelmu::testing {

struct WindowRig {
  WriterLog log;
  ReportSectionTable table = TestTable(log);
  RunData run;
  WorkingState state;
  RecordingPrinter printer;
  std::vector<QString> confirms;  // texts asked
  std::vector<QString> warnings;  // texts shown
  bool confirmAnswer = true;
  std::vector<int> waits;
  std::unique_ptr<ReportRequest> request;

  ReportRequest& Request() {
    if (!request) {
      request = std::make_unique<ReportRequest>(ReportRequest{table, run.Data(), state, printer});
      request->Messages.confirm = [this](QWidget*, const QString& t) {
        confirms.push_back(t);
        return confirmAnswer;
      };
      request->Messages.warn = [this](QWidget*, const QString& t) { warnings.push_back(t); };
      request->Wait = [this](int s) { waits.push_back(s); };
    }
    return *request;
  }
};

// Runs the event loop until the condition holds (at most 5 s).
inline bool SpinUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace kelmu::testing
