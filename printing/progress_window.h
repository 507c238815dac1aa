// The progress window of a print run: waits a second, runs the report in
// print mode with its meter, and closes itself when the run has returned.
// Cancel only asks the run to stop; the run stops at the next page boundary.
#pragma once

#include <QDialog>

#include "printing/print_request.h"

class QProgressBar;
class QPushButton;

namespace kelmu {

class ProgressWindow : public QDialog {
 public:
  ProgressWindow(ReportRequest& request, QWidget* parent = nullptr);

  QProgressBar* ProgressBar() const { return progressBar_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  bool Running() const { return running_; }
  const ReportRunResult& Result() const { return result_; }

  // Cancel: asks the run to stop; the window closes once the run returns.
  void Cancel();
  // The run itself (shown windows start it once by themselves).
  void Run();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void reject() override;

 private:
  class Hooks;
  ReportRequest& req_;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  bool started_ = false;
  bool running_ = false;
  bool cancel_ = false;
  ReportRunResult result_;
};

}  // namespace kelmu
