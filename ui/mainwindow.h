// The main window: menus, toolbar and the scrolling input window
// with its boxes, check boxes, options, sketch, Calculate button and verdict
// lines.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <variant>

#include <QMainWindow>
#include <QPointer>
#include <QPrinterInfo>

#include "design/options.h"
#include "ui/appstate.h"
#include "ui/inputbox.h"
#include "ui/messages.h"
#include "ui/normal_placement.h"
#include "ui/window_state_filter.h"
#include "ui/qtfileui.h"
#include "ui/transfer.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace kelmu {

class DialogFocus;
class SketchWidget;
struct ReportRequest;
struct ReinforcementDialogContext;

// The commands of the File and Help menus (the toolbar has six of them).
enum class Command {
  New, Open, Save, SaveAs, SaveBasic, FileInfo, ReinforcementInput, Options,
  Preview, Print, PrinterSetup, Exit, HelpTopics, HomePage, Version,
};

// The modal steps of the commands; tests replace them so that no window
// blocks. Empty members take the real windows.
struct CommandSeams {
  // The printer check: true when the print-range dialog is to open.
  std::function<bool()> printerCheck;
  std::function<void(ReportRequest&, QWidget*)> printRangeDialog;
  std::function<void(const ReinforcementDialogContext&, QWidget*)> reinforcementDialog;
  // The default printer, null when the machine has none.
  std::function<QPrinterInfo()> defaultPrinter;
};

class MainWindow : public QMainWindow, public QtFileUi, private InputBoxEvents {
  Q_OBJECT
 public:
  MainWindow(AppState& app, MessageHook& hook, QWidget* parent = nullptr);
  ~MainWindow() override;

  InputControls& Controls() { return w_; }
  InputBox* Box(int index) { return w_.boxes[index]; }
  QPushButton* CalculateButton() { return calculateButton_; }
  QScrollArea* ScrollArea() { return scrollArea_; }
  SketchWidget* Sketch() { return sketch_; }
  // The command's one action: its menu item and, for six commands, its
  // toolbar button. Triggering it runs the command, once the save is over when a save waits.
  QAction* Action(Command command) const;
  AppState& App() { return app_; }
  CommandSeams& Seams() { return seams_; }

  void Calculate();
  void ClearInputs();
  void DrawSketch();
  // The options the calculations read, from the controls.
  CalcOptions Options() const { return OptionsFromWindow(w_); }
  // What the file routines work on. Start-up sets the basic file's path
  // before the first call.
  FileSession Session();
  // The program's printer (the default printer, or a PDF printer when the
  // machine has none).
  QPrinter& Printer();
  // The window placement written at exit.
  void WritePlacement();
  // Applies the stored placement and state (start-up); a placement out of
  // sight is brought onto the nearest screen. A window to be maximised is
  // shown in its normal placement first, so that the window manager knows
  // where to restore it.
  void ApplyPlacement(int heightTw, int widthTw, int topTw, int leftTw);
  void ApplyWindowState(const std::string& state);

  // FileUi.
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                            MessageButtons buttons, MessageIcon icon) override;
  void Beep() override;
  void WaitSeconds(int seconds) override;
  void CollectDesignData(DesignCase& c) override;
  void ShowDesignData(const DesignCase& c) override;
  void SetWindowTitle(std::string_view title) override;
  void ClearVerdictLines() override;

  // A message through the hook.
  MessageAnswer Message(MessageIcon icon, const QString& caption, const QString& text,
                        MessageButtons buttons = MessageButtons::Ok);

 protected:
  // QtFileUi.
  std::string DesignFilePath() const override { return app_.State.CurrentFilePath; }
  bool AnswerFileDialog(const FileDialogRequest& request, std::optional<std::string>& out) override;

  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // InputBoxEvents.
  bool BoxFocusReturns(int box) override;
  void BoxGotFocus(int box) override;
  void BoxLentFocus(int box) override;
  bool BoxKeyDown(int box, int keyCode) override;
  void BoxKeyPress(int box) override;
  void BoxChanged(int box) override;
  void BoxEdited(int box) override;
  void BoxLostFocus(int box) override;

  void BuildMenus();
  // A window stored maximised is maximised once it is on the screen and
  // framed at its normal place.
  void MaximiseOncePlaced();
  // The title bar and borders around the client area; none before the
  // window manager has framed the window.
  QMargins FrameMargins() const;
  // Where the window stands now, as the normal placement takes it.
  WindowPlace WhereNow() const;
  // The window fitted onto the screens with its frame.
  void FitOnScreen();
  // Fits the stored placement again the first time the frame is known.
  void FitOnceFramed();
  void BuildToolbar();
  void BuildInputWindow();
  void ConnectControls();
  // The check box of a switched box (kSwitchChecks) was toggled.
  void CheckToggled(int box, bool on);
  void InnerWaterCheck();
  void VehicleSignCheck();
  void FocusTarget(int target);
  // The lent focus is back in the window, elsewhere than in the box that
  // lent it: that box is left now.
  void EndLentFocus();
  // The box that has the focus is visited anew, so typing replaces its text
  // (after New or Open replaced the text).
  void RevisitFocusedBox();
  void ScrollIntoView(int box);
  void MarkModified() { app_.State.Modified = -1; }
  // The commands' handlers.
  void NewCase();
  void OpenFile();
  void SaveFile();
  void SaveFileAs();
  void SaveToBasicFile();
  void ShowFileInfo();
  void EditReinforcement();
  void ShowOptions();
  void Preview() { RequestReport(true); }
  void Print() { RequestReport(false); }
  void SetUpPrinter();
  void Exit();
  void ShowHelpTopics();
  void ShowHomePage();
  void ShowVersion();
  // The print-range dialog, with its Preview or its Print button.
  void RequestReport(bool preview);
  // What a command the user gives is: a menu or toolbar command, Calculate or
  // a close of the window.
  enum class WindowCommand { Calculate, Close };
  using CommandKind = std::variant<Command, WindowCommand>;
  // Runs a command the user gave, or holds it while a save waits, to run
  // once the command that saves is over; one of a kind already held is not
  // held again.
  void RunCommand(CommandKind kind, std::function<void()> command);
  struct HeldCommand {
    CommandKind kind;
    std::function<void()> run;
  };
  AppState& app_;
  MessageHook& hook_;
  CommandSeams seams_;
  InputControls w_;
  QScrollArea* scrollArea_ = nullptr;
  QWidget* content_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  SketchWidget* sketch_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  std::array<QButtonGroup*, 5> optionGroups_{};
  std::map<Command, QAction*> actions_;
  std::unique_ptr<DialogFocus> dialogFocus_;
  int focusedBox_ = -1;       // the box that had the focus and not yet left
  int lender_ = -1;           // the box whose focus a menu, message box or dialog holds
  // Its return is a new visit: its text changed, or a dialog, message box or
  // file dialog of the program took the focus, since it lent the focus.
  bool lenderRevisit_ = false;
  bool inLeave_ = false;      // a leave rule is running
  bool vehiclePending_ = false;  // the refused vehicle class message is queued
  // The stored placement is fitted again once the frame is known.
  bool fitWhenFramed_ = false;
  NormalPlacement placement_;    // the normal placement, that exit writes
  WindowStateFilter stateFilter_{[this] { return static_cast<std::uint32_t>(internalWinId()); },
                                 [this](Qt::Orientations held) { placement_.Held(held); }};
  bool maximiseWhenShown_ = false;
  bool exposed_ = false;         // the window has been on the screen
  bool exitAsked_ = false;    // File > Exit has asked and is closing
  // A save's wait runs: keys still reach the boxes, but a command,
  // Calculate or a close given meanwhile is held until the save is over.
  bool saveWaiting_ = false;
  std::deque<HeldCommand> heldCommands_;
  int commandsRunning_ = 0;
};

}  // namespace kelmu
