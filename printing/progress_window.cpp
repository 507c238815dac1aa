/*
 * Runs one print of the report behind a fixed modal window. Hooks lets the report run drive the
 * meter, read the cancel flag and make its waits through the request's Wait. Showing the window
 * queues Run on a zero timer, so it starts after the dialog is up; Run calls PrintReport to the
 * end, warns on failure and then closes the window itself with done. While a run is going, Cancel,
 * Escape and the close box only set the flag.
 */
#include "printing/progress_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "printing/window_helpers.h"

namespace kelmu {

class ProgressWindow::Hooks : public ReportRunHooks {
 public:
  explicit Hooks(ProgressWindow& w) : w_(w) {}
  void SetMeter(int value) override {
    // After Cancel the meter stays at zero; later values from the run are dropped.
    if (!w_.cancel_) w_.progressBar_->setValue(value);
  }
  bool CancelRequested() override { return w_.cancel_; }
  void Wait(int seconds) override {
    // A request with no Wait makes no wait at all.
    if (w_.req_.Wait) w_.req_.Wait(seconds);
  }

 private:
  ProgressWindow& w_;
};

ProgressWindow::ProgressWindow(ReportRequest& request, QWidget* parent) : QDialog(parent), req_(request) {
  setWindowTitle(QStringLiteral("ケルマ"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint);
  setFixedSize(TwipsToPx(3660), TwipsToPx(2805));
  setModal(true);
  CentreAndEndWaitOnFirstShow(this);
  setFont(ReportDialogFont(10));
  setCursor(Qt::WaitCursor);

  progressBar_ = new QProgressBar(this);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressBar_->setGeometry(TwipsToPx(300), TwipsToPx(1680), TwipsToPx(3132), TwipsToPx(372));

  cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancelButton_->setGeometry(TwipsToPx(1440), TwipsToPx(2280), TwipsToPx(852), TwipsToPx(375));
  cancelButton_->setDefault(true);
  cancelButton_->setAutoDefault(true);
  // The window shows the wait cursor; the cancel button keeps the arrow so it still looks
  // clickable.
  cancelButton_->setCursor(Qt::ArrowCursor);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { Cancel(); });
}

void ProgressWindow::Cancel() {
  cancel_ = true;
  cancelButton_->setEnabled(false);
  progressBar_->setValue(0);
  // Not running: nothing to wait for.
  if (!running_ && started_) done(QDialog::Rejected);
}

void ProgressWindow::Run() {
  // Run goes only once; a later show or call does nothing.
  if (started_) return;
  started_ = true;
  running_ = true;
  Hooks hooks(*this);
  hooks.Wait(1);
  // The check comes after the first wait, so a cancel made before the run reaches it skips
  // PrintReport and records Cancelled.
  if (cancel_) {
    result_.status = ReportRunStatus::Cancelled;
  } else {
    req_.Data.Report.PreviewMode = 0;
    PageDocument doc;
    result_ = PrintReport(req_.Sections, req_.Data, doc, hooks, &req_.Printer);
  }
  running_ = false;
  // A run that printed nothing does not leave a full meter behind.
  if (!result_.Ok()) progressBar_->setValue(0);
  // A cancelled run closes without a message; only Failed and PrintFailed warn, each with its own
  // heading.
  if (result_.status == ReportRunStatus::Failed) {
    if (req_.Messages.warn)
      req_.Messages.warn(this, FailureText(kComposeFailedText, result_.message));
  } else if (result_.status == ReportRunStatus::PrintFailed) {
    if (req_.Messages.warn)
      req_.Messages.warn(this, FailureText(NotPrintedText(req_.Printer), result_.message));
  }
  // Accepted only when the result is Ok; cancelled or failed runs reject.
  done(result_.Ok() ? QDialog::Accepted : QDialog::Rejected);
}

void ProgressWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows, such as a restore by the window system, start nothing; the zero timer
  // defers Run until exec's event loop is running.
  if (!started_ && !e->spontaneous()) QTimer::singleShot(0, this, [this] { Run(); });
}

void ProgressWindow::closeEvent(QCloseEvent* e) {
  if (running_) {
    // The close box asks like Cancel; the window goes when the run returns.
    if (!cancel_) Cancel();
    // Ignoring the event keeps the window until Run's done closes it.
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void ProgressWindow::reject() {
  if (running_) {
    // Escape reaches reject; during a run it becomes Cancel instead of closing.
    if (!cancel_) Cancel();
    return;
  }
  QDialog::reject();
}

void ProgressWindow::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter p(this);
  p.setFont(ReportDialogFont(10));
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics fm(p.font());
  // drawText takes a baseline, so the ascent is added to place the text's top at the twip offset.
  p.drawText(TwipsToPx(900), TwipsToPx(600) + fm.ascent(), QStringLiteral("ただいま印刷中です"));
  p.drawText(TwipsToPx(700), TwipsToPx(1100) + fm.ascent(), QStringLiteral("しばらくお待ちください"));
}

}  // namespace kelmu
