// The reinforcement grid of the section dialog: twelve check-point rows, three
// input columns (bar size, pitch, cover) and six locked result columns.
// Columns and rows are numbered from 1 in this interface, as the dialog
// speaks of them; the widget underneath counts from 0.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QLineEdit;

namespace kelmu {

inline constexpr int kGridRows = 12;
inline constexpr int kGridColumns = 9;
inline constexpr int kSizeColumn = 1;
inline constexpr int kPitchColumn = 2;
inline constexpr int kCoverColumn = 3;
inline constexpr int kFirstLockedColumn = 4;
inline constexpr int kVerdictColumn = 7;
inline constexpr int kShearColumn = 8;
inline constexpr int kMomentColumn = 9;

// Accepted range of whole numbers in an input column.
struct InputCellRange {
  int min;
  int max;
  int maxDigits;
};
InputCellRange InputRangeOf(int column);

class ReinforcementGrid;

// Editor of the input cells: whole numbers only; an entry outside the cell's
// range is refused and the cell keeps what it had.
class ReinforcementCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit ReinforcementCellDelegate(ReinforcementGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

  // The editor open now, if any.
  QWidget* OpenEditor() const { return editor_; }

 signals:
  void enterPressed();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  ReinforcementGrid* grid_;
  mutable QPointer<QWidget> editor_;
};

class ReinforcementGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit ReinforcementGrid(QWidget* parent = nullptr);

  // Sizes, headers, widths, cell kinds, locks and colours.
  void Setup();

  QString CellText(int col, int row) const;
  void SetCellText(int col, int row, const QString& text);
  void SetCellColor(int col, int row, const QColor& color);
  QColor CellColor(int col, int row) const;

  // Makes (col, row) the active cell; raises leaveCell when it moves.
  void SetActiveCell(int col, int row);
  int ActiveCol() const { return currentColumn() + 1; }
  int ActiveRow() const { return currentRow() + 1; }

  // Writes an open cell editor into its cell and closes it.
  void CommitOpenEditor();
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

  // Pixels per unit of the column widths and row heights.
  static constexpr double kColumnUnitPx = 8.2;
  static constexpr int kRowHeightPx = 18;

 signals:
  // The active cell moved from (col, row) to (newCol, newRow).
  void leaveCell(int col, int row, int newCol, int newRow);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Typing on a locked cell must not jump to another cell.
  void keyboardSearch(const QString&) override {}

 private:
  void MoveRight();
  void OnCurrentCellChanged(int row, int col, int previousRow, int previousCol);

  ReinforcementCellDelegate* delegate_;
};

}  // namespace kelmu
