/*
 * Lays out a fixed 12-row grid whose first three columns take whole-number input through a custom
 * delegate and whose other columns are grey and read-only, and speaks to the dialog only in
 * 1-based columns and rows. The delegate builds a digit-only line editor for each input cell,
 * refuses out-of-range values in setModelData, and turns Enter into a commit plus an enterPressed
 * signal that the grid answers by moving one column right. Every change of the current cell first
 * commits any open editor and then raises leaveCell with the old and new positions, so the
 * listener sees the committed text of the cell being left.
 */
#include "ui/reinforcement_grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "design/numtext.h"
#include "ui/fullwidth.h"

namespace kelmu {

namespace {

// Header texts indexed by 0-based column; their order must match the column constants of the
// header: size, pitch, cover, then the locked results.
const char* const kColumnHeaders[kGridColumns] = {
    "鉄筋径", "ﾋﾟｯﾁ", "被り", "σs", "σc", "τ", "判定", "せん断力", "曲げﾓｰﾒﾝﾄ",
};
// Widths in units of kColumnUnitPx that Setup rounds to pixels, e.g. 5.5 × 8.2 + 0.5 = 45.6 → 45
// px, and the cover column 3.8 × 8.2 + 0.5 = 31.66 → 31 px.
constexpr double kColumnWidths[kGridColumns] = {5.5, 5.5, 3.8, 5.0, 5.0, 5.0, 4.0, 8.5, 8.5};
constexpr double kHeaderColumnWidth = 13.7;

// One label per row, twelve to match kGridRows, indexed from 0.
const char* const kRowHeaders[kGridRows] = {
    "側壁部空虚(2/3) ", "側壁部空虚      ", "側壁部空虚(任意)", "底版部空虚(端部)",
    "底版部空虚(1/4) ", "底版部空虚(中央)", "側壁部満水(2/3) ", "側壁部満水      ",
    "側壁部満水(任意)", "底版部満水(端部)", "底版部満水(1/4) ", "底版部満水(中央)",
};

// Background of every non-input cell, set once in Setup.
const QColor kLockedBackground(192, 192, 192);

// Takes a 1-based column: true only for columns 1 to 3.
bool IsInputColumn(int col) { return col >= kSizeColumn && col <= kCoverColumn; }

}  // namespace

// Bounds by 1-based column; the digit count limits typing while min and max are checked on commit,
// so a pitch of 1000 fits in four digits and 10000 can't be typed at all.
InputCellRange InputRangeOf(int column) {
  switch (column) {
    case kSizeColumn: return {10, 32, 2};
    case kPitchColumn: return {70, 1000, 4};
    // Cover and every other column land here; three digits let 100 be typed.
    default: return {0, 100, 3};
  }
}

// ---------------------------------------------------------------------------

ReinforcementCellDelegate::ReinforcementCellDelegate(ReinforcementGrid* grid)
    : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* ReinforcementCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
  // The model index is 0-based, so one is added to reach the 1-based column that InputRangeOf
  // expects.
  const InputCellRange range = InputRangeOf(index.column() + 1);
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Only up to maxDigits digits pass, so no sign, decimal point or blank can be typed; an empty
  // text stays acceptable.
  edit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(range.maxDigits)), edit));
  ReadFullWidthNumbers(edit);
  // Remembered so the grid can find and commit the editor later; the QPointer turns null once the
  // editor is destroyed.
  editor_ = edit;
  return edit;
}

void ReinforcementCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(index.data(Qt::DisplayRole).toString());
    // With the old value selected, the first typed digit replaces it.
    edit->selectAll();
  }
}

void ReinforcementCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  if (!edit) return;
  const QString text = edit->text().trimmed();
  // An emptied editor clears the cell without any range check.
  if (text.isEmpty()) {
    model->setData(index, QString(), Qt::DisplayRole);
    return;
  }
  const InputCellRange range = InputRangeOf(index.column() + 1);
  const int value = text.toInt();  // digits only, at most four
  // Example: typing 5 in a pitch cell gives 5 < 70, so nothing is written and the previous pitch
  // stays.
  if (value < range.min || value > range.max) return;  // refused: the cell keeps its value
  model->setData(index, QString::number(value), Qt::DisplayRole);
}

bool ReinforcementCellDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Both Enter keys commit and close the editor first, then signal so the grid moves right;
    // returning true keeps the view from handling the key as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (auto* editor = qobject_cast<QWidget*>(object)) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      }
      emit enterPressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------------------

ReinforcementGrid::ReinforcementGrid(QWidget* parent)
    : QTableWidget(kGridRows, kGridColumns, parent), delegate_(new ReinforcementCellDelegate(this)) {
  setItemDelegate(delegate_);
  // Enter inside an editor reaches MoveRight through the delegate; Enter with no editor open
  // reaches it through keyPressEvent.
  connect(delegate_, &ReinforcementCellDelegate::enterPressed, this, &ReinforcementGrid::MoveRight);
  // Every current-cell change, by mouse, keys or SetActiveCell, passes through
  // OnCurrentCellChanged.
  connect(this, &QTableWidget::currentCellChanged, this, &ReinforcementGrid::OnCurrentCellChanged);
}

void ReinforcementGrid::Setup() {
  setRowCount(kGridRows);
  setColumnCount(kGridColumns);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Any key on an editable cell opens its editor; locked cells lack ItemIsEditable, so these
  // triggers do nothing there.
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setCornerButtonEnabled(false);
  setWordWrap(false);

  auto* horizontal = horizontalHeader();
  auto* vertical = verticalHeader();
  horizontal->setSectionResizeMode(QHeaderView::Fixed);
  vertical->setSectionResizeMode(QHeaderView::Fixed);
  horizontal->setHighlightSections(false);
  vertical->setHighlightSections(false);
  horizontal->setFixedHeight(kRowHeightPx);
  vertical->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // 13.7 × 8.2 + 0.5 = 112.84, giving a 112 px row header.
  vertical->setFixedWidth(static_cast<int>(kHeaderColumnWidth * kColumnUnitPx + 0.5));
  vertical->setMinimumSectionSize(1);
  vertical->setDefaultSectionSize(kRowHeightPx);

  for (int c = 0; c < kGridColumns; ++c) {
    auto* header = new QTableWidgetItem(QString::fromUtf8(kColumnHeaders[c]));
    header->setTextAlignment(Qt::AlignCenter);
    setHorizontalHeaderItem(c, header);
    setColumnWidth(c, static_cast<int>(kColumnWidths[c] * kColumnUnitPx + 0.5));
  }
  for (int r = 0; r < kGridRows; ++r) {
    auto* header = new QTableWidgetItem(QString::fromUtf8(kRowHeaders[r]));
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setVerticalHeaderItem(r, header);
    setRowHeight(r, kRowHeightPx);
    // c runs 1-based so IsInputColumn and kVerdictColumn apply directly; each item is stored at c
    // - 1.
    for (int c = 1; c <= kGridColumns; ++c) {
      auto* cell = new QTableWidgetItem(QString());
      const bool locked = !IsInputColumn(c);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (!locked) flags |= Qt::ItemIsEditable;
      cell->setFlags(flags);
      cell->setTextAlignment(c == kVerdictColumn ? Qt::AlignCenter
                                                 : (Qt::AlignRight | Qt::AlignVCenter));
      if (locked) cell->setBackground(kLockedBackground);
      cell->setForeground(QColor(Qt::black));
      setItem(r, c - 1, cell);
    }
  }
}

QString ReinforcementGrid::CellText(int col, int row) const {
  // Converts the 1-based (col, row) to the widget's 0-based (row, column); a position with no item
  // gives an empty string.
  const QTableWidgetItem* cell = item(row - 1, col - 1);
  return cell ? cell->text() : QString();
}

void ReinforcementGrid::SetCellText(int col, int row, const QString& text) {
  // Positions with no item are ignored.
  if (QTableWidgetItem* cell = item(row - 1, col - 1)) cell->setText(text);
}

void ReinforcementGrid::SetCellColor(int col, int row, const QColor& color) {
  if (QTableWidgetItem* cell = item(row - 1, col - 1)) cell->setForeground(color);
}

QColor ReinforcementGrid::CellColor(int col, int row) const {
  const QTableWidgetItem* cell = item(row - 1, col - 1);
  return cell ? cell->foreground().color() : QColor();
}

// Swaps to setCurrentCell's (row, column) order; a real move raises leaveCell through
// OnCurrentCellChanged.
void ReinforcementGrid::SetActiveCell(int col, int row) { setCurrentCell(row - 1, col - 1); }

void ReinforcementGrid::CommitOpenEditor() {
  QWidget* editor = delegate_->OpenEditor();
  // OpenEditor can still hold an editor while the view has stopped editing; both must hold before
  // committing.
  if (!editor || !IsEditing()) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ReinforcementGrid::MoveRight() {
  const int col = ActiveCol();
  const int row = ActiveRow();
  // ActiveRow and ActiveCol are 0 when no cell is current; in the last column, 9, the cell stays
  // put instead of wrapping.
  if (row < 1 || col < 1 || col >= kGridColumns) return;
  SetActiveCell(col + 1, row);
}

void ReinforcementGrid::keyPressEvent(QKeyEvent* event) {
  if (!IsEditing()) {
    // Delete without an open editor empties the active cell directly, without the delegate's range
    // check.
    if (event->key() == Qt::Key_Delete) {
      if (ActiveRow() >= 1 && ActiveCol() >= 1) SetCellText(ActiveCol(), ActiveRow(), QString());
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      MoveRight();
      event->accept();
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
}

void ReinforcementGrid::inputMethodEvent(QInputMethodEvent* event) {
  // Text from the input method opens the cell's editor as a typed key does;
  // the view would open it without handing the text on.
  const bool text = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
  // edit() returns false on a locked cell, which then falls through to the default handling.
  if (!IsEditing() && text && edit(currentIndex(), AnyKeyPressed, event)) {
    if (QWidget* editor = delegate_->OpenEditor()) QCoreApplication::sendEvent(editor, event);
    return;
  }
  QTableWidget::inputMethodEvent(event);
}

void ReinforcementGrid::OnCurrentCellChanged(int row, int col, int previousRow, int previousCol) {
  // Qt reports -1 for a missing previous or new cell, e.g. on first focus; then no leaveCell is
  // raised.
  if (previousRow < 0 || previousCol < 0 || row < 0 || col < 0) return;
  // An editor left open (clicked away) must reach its cell before the row is examined.
  CommitOpenEditor();
  emit leaveCell(previousCol + 1, previousRow + 1, col + 1, row + 1);
}

}  // namespace kelmu
