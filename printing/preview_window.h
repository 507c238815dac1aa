// The preview window: composes the report once per showing into work files
// in a private temporary folder, shows it page by page (the landscape
// summary as the last page), zooms, prints all or the page shown, copies the
// page shown, and removes the work files when it closes.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

#include "printing/print_request.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QTemporaryDir;
class QToolBar;

namespace kelmu {

// " 3 / 7 ﾍﾟｰｼﾞ"
QString PreviewPageText(int page, int total);

// The window's commands: its menu items, the toolbar's buttons and keys.
enum class PreviewCommand { PrintAll, PrintPage, Copy, Back, Next, ZoomIn, ZoomOut, Close };
inline constexpr int kPreviewCommandCount = 8;

class PreviewWindow : public QDialog {
 public:
  PreviewWindow(ReportRequest& request, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // The command's menu item; the toolbar's button triggers it too.
  QAction* Action(PreviewCommand command) const { return actions_[size_t(command)]; }

  // The commands. Each does nothing while the report is being composed or
  // when there is no report to show.
  void PrintAll();        // asks, then prints the report and its summary; back to page 1
  void PrintShownPage();  // asks, then prints the page shown
  void CopyPage();        // the page shown to the clipboard as an image
  void Step(int pages);   // the page so many pages on, when there is one
  void ZoomBy(int steps);  // so many steps of 25 %, within 25 % .. 300 %

  bool Composing() const { return composing_; }
  bool Composed() const { return composed_; }
  int Compositions() const { return compositions_; }
  int PageNo() const;        // 1..PageTotal()
  int PageTotal() const;     // pages actually composed, the summary included
  bool ShowingSummary() const;
  // The document and its 0-based page on show; null before composing.
  const DocumentContent* ShownDocument() const;
  int ShownDocumentPage() const;
  double Zoom() const { return zoom_; }
  QString StatusText() const;
  QString WorkFolder() const;  // empty when there is none
  QLabel* PageImage() const { return pageImage_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void BuildActions();
  void BuildMenuBar();
  void BuildToolBar();
  void BuildLayout();
  void Compose();
  void ShowPage();
  void UpdateCommands();
  void RemoveWorkFiles();
  bool PrintDocument(const DocumentContent& doc, int first, int last);
  void WarnNotPrinted(const std::string& error);

  ReportRequest& req_;
  std::array<QAction*, kPreviewCommandCount> actions_{};  // by PreviewCommand
  QMenuBar* menuBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QScrollArea* pageArea_ = nullptr;
  QLabel* pageImage_ = nullptr;  // the page shown, in the page area
  QStatusBar* statusBar_ = nullptr;

  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<PageDocument> main_;
  std::unique_ptr<PageDocument> summary_;
  bool composeQueued_ = false;
  bool composing_ = false;
  bool composed_ = false;
  bool closePending_ = false;
  int compositions_ = 0;
  int pageNo_ = 1;
  double zoom_ = 100;
};

}  // namespace kelmu
