// The check that the program's printer is set to A4 portrait before a print
// or a preview, and the printer setup. The decisions run over PrinterCheckUi
// so that a fake printer can stand in for the real one.
#pragma once

#include <memory>

#include <QPrinter>
#include <QPrinterInfo>

class QPrintDialog;
class QWidget;

namespace kelmu {

class QtFileUi;

enum class PrinterSetupResult { Accepted, Cancelled, CannotSetUp };
enum class PrinterQuestionAnswer { Yes, No, Cancel };

class PrinterCheckUi {
 public:
  virtual ~PrinterCheckUi() = default;
  // Paper A4 and portrait orientation on the program's printer.
  virtual bool IsA4Portrait() = 0;
  virtual void Beep() = 0;
  // "プリンタの設定がＡ４縦になっていません。" ... "印刷を実行しますか？"
  virtual PrinterQuestionAnswer AskPrintAnyway() = 0;
  // The printer-setup dialog; the printer chosen there becomes the program's.
  virtual PrinterSetupResult ShowSetupDialog() = 0;
  // Exclamation box with OK and the program title.
  virtual void ShowWarning(const char* text) = 0;
};

inline constexpr const char* kPrinterNotA4Text =
    "プリンタの設定がＡ４縦になっていません。\r\r印刷を実行しますか？";
inline constexpr const char* kPrinterNotA4Caption = "VQ-MRL";
inline constexpr const char* kPrinterCannotSetUpText =
    "通常使うプリンタに設定されているプリンタを設定できません\r\r"
    "コントロールパネルのプリンタで設定してください";

// Printer setup: shows the dialog and warns when the printer cannot be set up.
PrinterSetupResult ShowPrinterSetup(PrinterCheckUi& ui);

// The printer check of a print or preview request. True when the print-range
// dialog is to be opened (A4 portrait, or the user chose to go on); false when
// the user stopped the request.
bool CheckPrinterForPrinting(PrinterCheckUi& ui);

// The program's printer: the default printer, or, when there is none, Qt's
// PDF printer set to A4 portrait (printing then writes PDF files).
std::unique_ptr<QPrinter> MakeProgramPrinter(
    const QPrinterInfo& defaultPrinter = QPrinterInfo::defaultPrinter());

// PrinterCheckUi on a QPrinter, with Japanese message boxes and QPrintDialog
// as the setup dialog. With `files`, the setup's output-file field shows the
// PDF file the print would propose, and a name the user puts there is the
// one the later prints propose.
class QtPrinterCheckUi : public PrinterCheckUi {
 public:
  QtPrinterCheckUi(QPrinter& printer, QWidget* parent, QtFileUi* files = nullptr)
      : printer_(printer), parent_(parent), files_(files) {}
  bool IsA4Portrait() override;
  void Beep() override;
  PrinterQuestionAnswer AskPrintAnyway() override;
  PrinterSetupResult ShowSetupDialog() override;
  void ShowWarning(const char* text) override;

 private:
  QPrinter& printer_;
  QWidget* parent_;
  QtFileUi* files_;
};

// The print dialog as the printer setup: caption, options and buttons.
void PrepareSetupDialog(QPrintDialog& dialog);

// Paper A4 and portrait orientation.
bool IsA4Portrait(const QPrinter& printer);

}  // namespace kelmu
