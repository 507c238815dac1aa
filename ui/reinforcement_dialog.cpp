/*
 * Builds and runs the modal dialog for the reinforcement rows: bar size, pitch and cover per grid
 * row, with the computed moment, shear, stresses and verdict beside them. On open it snapshots the
 * section table and depth, runs the engine and fills the grid from the case. Each row is then
 * judged whenever the grid reports a cell being left, and a change of the side-wall depth reruns
 * the engine and refreshes the forces. OK copies the grid back into the case and stores the
 * standard values; done marks the case modified if the table or depth differ from the snapshot.
 */
#include "ui/reinforcement_dialog.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <cmath>

#include "design/numtext.h"
#include "design/settings_values.h"
#include "design/stress.h"
#include "printing/window_helpers.h"
#include "ui/fullwidth.h"
#include "ui/qtext.h"
#include "ui/qtfileui.h"
#include "ui/reinforcement_grid.h"

namespace kelmu {

namespace {

// The order counts: the combo's index, saved as TEKKIN, points into this list, and FillAllRows
// takes the size from the last two characters of each name.
const char* const kBarNames[8] = {"D10", "D13", "D16", "D19", "D22", "D25", "D29", "D32"};
constexpr int kDepthTypedLength = 4;

// Limits what the user types to a few characters; a longer text the program
// puts into the box is shown whole and may still be shortened by the user.
class TypedLengthValidator : public QValidator {
 public:
  // Parented to the box, so it goes with it; it follows the box's current text to know how long
  // the text already shown is.
  TypedLengthValidator(QLineEdit* box, int maxLength) : QValidator(box), max_(maxLength) {
    // The box's own text already holds the edit while it is validated.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
  }
  // A text the program is about to set: shown whole, so not over the limit.
  void Expect(const QString& text) { shown_ = text; }
  State validate(QString& input, int&) const override {
    // Rejects only an edit that both passes the limit and lengthens the text. With a limit of 4,
    // typing into "1.25" to make "1.255" fails, but a program-set "12.345" stays, and deleting one
    // character to leave "12.34" is accepted.
    if (input.size() > max_ && input.size() > shown_.size()) return Invalid;
    return Acceptable;
  }

 private:
  int max_;
  QString shown_;
};

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  // Positions are given in twips and converted with TwipsToPx; adjustSize fits the label to its
  // text.
  label->move(TwipsToPx(x), TwipsToPx(y));
  label->adjustSize();
  return label;
}

QLabel* MakeBoxLabel(QWidget* parent, const QString& text, int x, int y, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setAlignment(Qt::AlignCenter);
  // Equal 936×252-twip cells placed side by side form the header row and the value row of the
  // allowable-stress table.
  label->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(936), TwipsToPx(252));
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

QLineEdit* MakeBox(QWidget* parent, int x, int y, int w, int h, bool rightAligned) {
  auto* box = new QLineEdit(parent);
  box->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(w), TwipsToPx(h));
  if (rightAligned) box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(w), TwipsToPx(h));
  // No button here is default or auto-default, so Return typed in the grid or the boxes presses
  // none of them.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

int StandardBarIndex(const std::string& tekkin) {
  // Text that is not a strict number, does not convert to int16, or lies outside 0..7 falls back
  // to index 0: "3" gives 3, while "8" or "x" gives 0.
  const std::optional<double> value = StrictNumber(tekkin);
  if (!value) return 0;
  const std::optional<int16_t> index = ToInt16(*value);
  if (!index || *index < 0 || *index > 7) return 0;
  return *index;
}

ReinforcementDialog::ReinforcementDialog(const ReinforcementDialogContext& context, QWidget* parent)
    : QDialog(parent), ctx_(context) {
  // Snapshots taken before anything edits the case, so done can tell whether this dialog changed
  // it.
  tableAtOpen_ = ctx_.Case.SectionTable;
  depthAtOpen_ = ctx_.Case.ArbitraryDepth;
  // The controls must exist before LoadValues fills them.
  BuildControls();
  LoadValues();
  CentreAndEndWaitOnFirstShow(this);
}

void ReinforcementDialog::BuildControls() {
  setWindowTitle(QStringLiteral("断面計算の入力"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);
  setFont(DialogFont());
  setFixedSize(TwipsToPx(8040), TwipsToPx(5790));

  // The grid and the two long captions are set a size smaller: at the
  // dialog's size they do not fit the places the layout gives them.
  const QFont small = DialogFont(9);
  grid = new ReinforcementGrid(this);
  grid->setFont(small);
  grid->setGeometry(0, 0, TwipsToPx(8052), TwipsToPx(3612));
  grid->setObjectName(QStringLiteral("grid"));

  auto* lowerPanel = new QWidget(this);
  lowerPanel->setGeometry(0, TwipsToPx(4005), TwipsToPx(8040), TwipsToPx(1788));

  auto* standardFrame = new QGroupBox(QStringLiteral("鉄筋径・ピッチ・被りの標準値設定"), lowerPanel);
  standardFrame->setFont(small);
  standardFrame->setGeometry(TwipsToPx(120), TwipsToPx(120), TwipsToPx(3252), TwipsToPx(1400));
  MakeLabel(standardFrame, QStringLiteral("鉄筋径"), 120, 360);
  standardBar = new QComboBox(standardFrame);
  for (const char* name : kBarNames) standardBar->addItem(QString::fromLatin1(name));
  standardBar->setGeometry(TwipsToPx(1200), TwipsToPx(300), TwipsToPx(852), TwipsToPx(300));
  MakeLabel(standardFrame, QStringLiteral("ピッチ(mm)"), 96, 685);
  standardPitch = MakeBox(standardFrame, 1200, 640, 612, 290, true);
  MakeLabel(standardFrame, QStringLiteral("被り(cm)"), 120, 1000);
  standardCover = MakeBox(standardFrame, 1200, 970, 612, 290, true);
  fillAllButton = MakeButton(standardFrame, QStringLiteral("全表示"), 2280, 850, 732, 408);

  MakeBoxLabel(lowerPanel, QStringLiteral("σsa"), 3480, 216, true);
  MakeBoxLabel(lowerPanel, QStringLiteral("σca"), 4416, 216, true);
  MakeBoxLabel(lowerPanel, QStringLiteral("τa"), 5345, 216, true);
  // The value labels are indexed 0 = σca, 1 = σsa, 2 = τa, as LoadValues fills them, but are
  // placed on screen in the order σsa, σca, τa.
  allowableStresses[1] = MakeBoxLabel(lowerPanel, QString(), 3480, 456, false);
  allowableStresses[0] = MakeBoxLabel(lowerPanel, QString(), 4416, 456, false);
  allowableStresses[2] = MakeBoxLabel(lowerPanel, QString(), 5345, 456, false);

  QLabel* depthLabel = MakeLabel(lowerPanel, QStringLiteral("側壁の任意の値(m)"), 3480, 1005);
  QFont condensed = small;
  condensed.setLetterSpacing(QFont::PercentageSpacing, 94);
  depthLabel->setFont(condensed);
  depthLabel->adjustSize();
  extraDepth = MakeBox(lowerPanel, 5100, 960, 672, 290, false);
  // Typing in the depth box is held to kDepthTypedLength characters; see TypedLengthValidator.
  depthValidator_ = new TypedLengthValidator(extraDepth, kDepthTypedLength);
  extraDepth->setValidator(depthValidator_);
  for (QLineEdit* box : {standardPitch, standardCover, extraDepth}) ReadFullWidthNumbers(box);

  okButton = MakeButton(lowerPanel, QStringLiteral("OK"), 6240, 1080, 732, 372);
  cancelButton = MakeButton(lowerPanel, QStringLiteral("ｷｬﾝｾﾙ"), 7080, 1080, 732, 372);

  // Rows are judged only on the grid's leaveCell signal and on the direct calls to OnLeaveCell
  // that stand in for it.
  connect(grid, &ReinforcementGrid::leaveCell, this, &ReinforcementDialog::OnLeaveCell);
  connect(extraDepth, &QLineEdit::textChanged, this, [this] { OnExtraDepthChanged(); });
  connect(fillAllButton, &QPushButton::clicked, this, [this] { FillAllRows(); });
  connect(okButton, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

void ReinforcementDialog::LoadValues() {
  // The engine runs first, because the force columns and the row evaluations read ctx_.Results.
  RunEngine();
  grid->Setup();

  const DesignCase& c = ctx_.Case;
  allowableStresses[0]->setText(Q(NumberText(c.Value(SigmaCa))));
  allowableStresses[1]->setText(Q(NumberText(c.Value(SigmaSa))));
  allowableStresses[2]->setText(Q(NumberText(c.Value(TauA))));

  FillForceColumns();
  FillInputColumn(kSizeColumn, &RebarSpec::BarSize);
  FillInputColumn(kPitchColumn, &RebarSpec::Pitch);
  FillInputColumn(kCoverColumn, &RebarSpec::Cover);

  // The box starts empty, so this always runs the depth check.
  const QString depthText = Q(NumberText(c.ArbitraryDepth));
  // Expect must come before setText, so the validator measures later edits against the text set
  // here rather than against an empty box.
  static_cast<TypedLengthValidator*>(depthValidator_)->Expect(depthText);
  extraDepth->setText(depthText);

  // Each row is judged as if its size cell had just been left: a complete row gets its stresses
  // and verdict, and any unusable loaded value is cleared along with the row's results.
  for (int r = 1; r <= kGridRows; ++r) OnLeaveCell(kSizeColumn, r, kPitchColumn, r);

  const SettingsValues& settings = ctx_.Settings;
  standardPitch->setText(Q(ReadSetting(settings, "DANMEN", "PITCH", "150")));
  standardCover->setText(Q(ReadSetting(settings, "DANMEN", "KABURI", "5")));
  standardBar->setCurrentIndex(StandardBarIndex(ReadSetting(settings, "DANMEN", "TEKKIN", "0")));

  grid->SetActiveCell(kSizeColumn, 1);
}

void ReinforcementDialog::RunEngine() {
  ctx_.Results = CalcLoadsAndForces(ctx_.Case, ctx_.Options, ctx_.Calc, ctx_.Settings);
}

void ReinforcementDialog::FillForceColumns() {
  for (int r = 1; r <= kGridRows; ++r) {
    // Grid rows map to section-table slots through TableOrder, so row r shows slot
    // TableOrder[r-1], not slot r-1.
    const int k = TableOrder[r - 1];
    // Moments are shown to five decimals, shears to three.
    grid->SetCellText(kMomentColumn, r, Q(FormatPattern(ctx_.Results.BendingMoments[k], "0.00000")));
    grid->SetCellText(kShearColumn, r, Q(FormatPattern(ctx_.Results.ShearForces[k], "0.000")));
  }
}

void ReinforcementDialog::FillInputColumn(int col, double RebarSpec::*field) {
  for (int r = 1; r <= kGridRows; ++r) {
    const double value = ctx_.Case.SectionTable[TableOrder[r - 1]].*field;
    // Zero shows as an empty cell, so an unset entry reads blank rather than "0".
    grid->SetCellText(col, r, value != 0 ? Q(NumberText(value)) : QString());
  }
}

void ReinforcementDialog::OnLeaveCell(int col, int row, int newCol, int newRow) {
  // Only leaving one of the three input columns of a row in 1..kGridRows counts; any other cell is
  // ignored.
  if (col < kSizeColumn || col > kCoverColumn || row < 1 || row > kGridRows) return;

  // All three inputs are read again whichever cell was left, so the row is judged as a whole.
  const double size = NumericValue(Std(grid->CellText(kSizeColumn, row)));
  const double pitch = NumericValue(Std(grid->CellText(kPitchColumn, row)));
  const double cover = NumericValue(Std(grid->CellText(kCoverColumn, row)));
  const BarEntry* bar = BarBySize(size);
  const bool sizeOk = bar != nullptr;
  const bool pitchOk = IsUsablePitch(pitch);
  const bool coverOk = IsUsableCover(cover);

  // Only a complete, usable row is evaluated. Otherwise each unusable input is blanked together
  // with every result cell of the row, so no stale stresses stay shown.
  if (sizeOk && pitchOk && coverOk) {
    EvaluateRow(row, *bar, pitch, cover);
  } else {
    if (!sizeOk) grid->SetCellText(kSizeColumn, row, QString());
    if (!pitchOk) grid->SetCellText(kPitchColumn, row, QString());
    if (!coverOk) grid->SetCellText(kCoverColumn, row, QString());
    for (int c = kFirstLockedColumn; c <= kVerdictColumn; ++c) grid->SetCellText(c, row, QString());
  }

  // A move from the cover cell to the column just right of it in the same row wraps to the next
  // row's size cell.
  if (col == kCoverColumn && newCol == kCoverColumn + 1 && newRow == row) MoveToNextRowFrom(row);
}

void ReinforcementDialog::MoveToNextRowFrom(int row) {
  // After the grid has finished its own handling of this move (a mouse click
  // still selects the cell it hit), so the walk is not undone.
  QTimer::singleShot(0, this, [this, row] {
    // Skipped if the active cell has since moved elsewhere, so only a move still resting right of
    // the cover cell is redirected; the last row wraps to row 1.
    if (grid->ActiveRow() != row || grid->ActiveCol() != kCoverColumn + 1) return;
    grid->SetActiveCell(kSizeColumn, row == kGridRows ? 1 : row + 1);
  });
}

void ReinforcementDialog::EvaluateRow(int row, const BarEntry& bar, double pitch, double cover) {
  const int k = TableOrder[row - 1];
  // The forces come from the engine's latest results, at the same TableOrder slot that the row's
  // inputs belong to.
  const GridRowResult result =
      EvaluateGridRow(ctx_.Results.BendingMoments[k], ctx_.Results.ShearForces[k], pitch, bar.area,
                      k, cover, ctx_.Case, ctx_.Settings);
  const QColor red(255, 0, 0);
  const QColor black(0, 0, 0);
  // Columns 4 to 6 hold the σs, σc and τ texts; each turns red when EvaluateGridRow flags it and
  // black otherwise, so an earlier red is always reset.
  grid->SetCellText(4, row, Q(result.SigmaSText));
  grid->SetCellText(5, row, Q(result.SigmaCText));
  grid->SetCellText(6, row, Q(result.TauText));
  grid->SetCellColor(4, row, result.SigmaSRed ? red : black);
  grid->SetCellColor(5, row, result.SigmaCRed ? red : black);
  grid->SetCellColor(6, row, result.TauRed ? red : black);
  grid->SetCellColor(kVerdictColumn, row, result.VerdictRed ? red : black);
  grid->SetCellText(kVerdictColumn, row, Q(result.VerdictText));
}

void ReinforcementDialog::OnExtraDepthChanged() {
  const double y = NumericValue(Std(extraDepth->text()));
  // The accepted range is 0 to DimH(ctx_.Case) inclusive: with a limit of 3.5, "2" is kept and "4"
  // clears the box.
  const double limit = DimH(ctx_.Case);
  if (y >= 0 && y <= limit) {
    // The case changes as the user types, not on OK, which is why done compares the depth even on
    // Cancel.
    ctx_.Case.ArbitraryDepth = y;
  } else {
    // An out-of-range depth sets 0 and empties the box; the call that setText triggers then does
    // the engine run, so this one returns early.
    ctx_.Case.ArbitraryDepth = 0;
    if (!extraDepth->text().isEmpty()) {
      extraDepth->setText(QString());  // runs this again on the empty box
      return;
    }
  }
  // Only grid rows 3 and 9 are judged again after the force columns refresh; the other rows keep
  // the results they had.
  RunEngine();
  FillForceColumns();
  OnLeaveCell(kSizeColumn, 3, kPitchColumn, 3);
  OnLeaveCell(kSizeColumn, 9, kPitchColumn, 9);
}

void ReinforcementDialog::FillAllRows() {
  const double pitch = NumericValue(Std(standardPitch->text()));
  // An unusable standard pitch or cover is replaced by "0" and nothing is filled; the cover is not
  // checked while the pitch fails.
  if (!IsUsablePitch(pitch)) {
    standardPitch->setText(QStringLiteral("0"));
    return;
  }
  const double cover = NumericValue(Std(standardCover->text()));
  if (!IsUsableCover(cover)) {
    standardCover->setText(QStringLiteral("0"));
    return;
  }
  const QString bar = standardBar->currentText().trimmed();
  // The size is the last two characters of the bar name: "D19" gives "19".
  const QString size = bar.right(2);
  for (int r = 1; r <= kGridRows; ++r) {
    grid->SetCellText(kSizeColumn, r, size);
    grid->SetCellText(kPitchColumn, r, Q(NumberText(pitch)));
    grid->SetCellText(kCoverColumn, r, Q(NumberText(cover)));
  }
  // Evaluated in a second pass, after every row holds the standard values.
  for (int r = 1; r <= kGridRows; ++r) OnLeaveCell(kSizeColumn, r, kPitchColumn, r);
}

void ReinforcementDialog::Ok() {
  // An edit still open in a cell is committed first, so the last value typed is among the cells
  // read below.
  grid->CommitOpenEditor();

  DesignCase& c = ctx_.Case;
  for (int r = 1; r <= kGridRows; ++r) {
    RebarSpec& rebar = c.SectionTable[TableOrder[r - 1]];
    // Every row is written back from what its cells show, whether or not it was judged usable.
    rebar.BarSize = NumericValue(Std(grid->CellText(kSizeColumn, r)));
    rebar.Pitch = NumericValue(Std(grid->CellText(kPitchColumn, r)));
    rebar.Cover = NumericValue(Std(grid->CellText(kCoverColumn, r)));
  }
  c.ArbitraryDepth = NumericValue(Std(extraDepth->text()));

  SettingsValues& settings = ctx_.Settings;
  const std::string pitchText = Std(standardPitch->text());
  const std::string coverText = Std(standardCover->text());
  // The reinforcement is kept in the case all the same; only the standard
  // values may not be remembered for the next time.
  WriteDialogSettings(this, settings, [&] {
    // Each write runs even after an earlier one failed: the call comes before && written, so all
    // three keys are tried and the result is false if any failed.
    bool written = WriteSetting(settings, "DANMEN", "TEKKIN", NumberText(standardBar->currentIndex()));
    // A pitch or cover text that is not a strict number is stored as "150" or "5" instead.
    written = WriteSetting(settings, "DANMEN", "PITCH", StrictNumber(pitchText) ? pitchText : "150") && written;
    return WriteSetting(settings, "DANMEN", "KABURI", StrictNumber(coverText) ? coverText : "5") && written;
  });
  // Accepted whatever the write result, since WriteDialogSettings has already told the user.
  accept();
}

void ReinforcementDialog::done(int result) {
  // A depth typed here is kept even on Cancel, so either way a change must
  // raise the save prompt.
  if (ctx_.Case.SectionTable != tableAtOpen_ || ctx_.Case.ArbitraryDepth != depthAtOpen_)
    ctx_.State.Modified = -1;
  // OK (accept) as well as Cancel and the close box (reject) pass through here.
  QDialog::done(result);
}

int ShowReinforcementDialog(const ReinforcementDialogContext& context, QWidget* parent) {
  // Runs modally and returns QDialog's result code, Accepted or Rejected.
  ReinforcementDialog dialog(context, parent);
  return dialog.exec();
}

}  // namespace kelmu
