// The preview window: composes the report once per showing into work files
// in a private temporary folder, shows it page by page (the landscape
// summary as the last page), zooms, prints all or the page shown, copies the
// page shown, and removes the work files when it closes.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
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

class PreviewWindow : public QDialog {
 public:
  PreviewWindow(ReportRequest& request, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Menu commands by the menu's item index.
  void p_mnu1_Click(int index);  // 0 print all, 2 print the page shown, 6 close
  void p_mnu2_Click(int index);  // 0 copy
  void p_mnu3_Click(int index);  // 0 back, 2 next, 6 zoom in, 8 zoom out
  // Toolbar keys: "Print", "PagePrint", "Copy", "Back", "Next", "Kakudai", "Syukusyo".
  void tb1_ButtonClick(const QString& key);

  bool Composing() const { return composing_; }
  bool Composed() const { return composed_; }
  int Compositions() const { return compositions_; }
  const ReportRunResult& RunResult() const { return result_; }
  int PageNo() const;        // 1..PageTotal()
  int PageTotal() const;     // pages actually composed, the summary included
  bool ShowingSummary() const;
  // The document and its 0-based page on show; null before composing.
  const DocumentContent* ShownDocument() const;
  int ShownDocumentPage() const;
  double Zoom() const { return zoom_; }
  QString StatusText() const;
  QString WorkFolder() const;  // empty when there is none
  QAction* MenuAction(const QString& key) const;  // by toolbar key, or "Close"
  QLabel* PageArea() const { return page_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool centred_ = false;  // centred once, on the first show
  void Compose();
  void ShowPage();
  void UpdateCommands();
  void RemoveWorkFiles();
  void Step(int delta);
  bool PrintDocument(const DocumentContent& doc, int first, int last);
  void WarnNotPrinted(const std::string& error);

  ReportRequest& req_;
  QMenuBar* menu_ = nullptr;
  QToolBar* tb1_ = nullptr;
  QScrollArea* area_ = nullptr;
  QLabel* page_ = nullptr;
  QStatusBar* sb_ = nullptr;
  std::map<QString, QAction*> actions_;

  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<PageDocument> main_;
  std::unique_ptr<PageDocument> summary_;
  ReportRunResult result_;
  bool composeQueued_ = false;
  bool composing_ = false;
  bool composed_ = false;
  bool closePending_ = false;
  int compositions_ = 0;
  int pageNo_ = 1;
  double zoom_ = 100;
};

}  // namespace kelmu
