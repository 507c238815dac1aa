// The reinforcement dialog driven as the user drives it: typing in the grid,
// Enter, Delete, the depth box, the standard values, OK and Cancel.
#include <QMessageBox>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "design/engine.h"
#include "design/settings_file.h"
#include "design/window_values.h"
#include "tests/design/typical_case.h"
#include "tests/ui/when_modal.h"
#include "ui/reinforcement_dialog.h"
#include "ui/reinforcement_grid.h"

namespace kelmu {
namespace {

using testing::TypicalCase;
using testing::TypicalSettings;

// Grid rows by the check point they show.
constexpr int kRowOfPoint1 = 2;
constexpr int kRowOfPoint3 = 3;
constexpr int kRowOfPoint6 = 9;

class ReinforcementDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    c_ = TypicalCase();
    settings_ = TypicalSettings();
    settings_.SettingsPath = dir_.filePath("VUZOVERI3.INI").toStdString();
    options_ = OptionsAsWindowHolds(c_);
    for (int k = 1; k <= 12; ++k) c_.SectionTable[k] = {13, 125, 5};
  }

  ReinforcementDialog& Open() {
    dialog_ = std::make_unique<ReinforcementDialog>(
        ReinforcementDialogContext{c_, settings_, options_, calc_, results_, state_});
    dialog_->show();
    dialog_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    return *dialog_;
  }

  ReinforcementGrid& Grid() { return *dialog_->grid; }
  QString Cell(int col, int row) { return Grid().CellText(col, row); }

  // Types into the active cell as a user does: the first key opens the
  // editor, the rest go to whatever has the focus.
  void Type(const QString& text) {
    for (QChar ch : text) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Grid();
      QTest::keyClicks(target, QString(ch));
    }
  }
  void Key(Qt::Key key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Grid();
    QTest::keyClick(target, key);
    QCoreApplication::processEvents();
  }
  void TypeInCell(int col, int row, const QString& text) {
    Grid().setFocus();
    Grid().SetActiveCell(col, row);
    QCoreApplication::processEvents();
    Type(text);
  }
  void TypeDepth(const QString& text) {
    dialog_->extraDepth->setFocus();
    QTest::keyClicks(dialog_->extraDepth, text);
  }

  QTemporaryDir dir_;
  DesignCase c_;
  WorkingState state_;
  SettingsValues settings_;
  EngineResults results_;
  CalcOptions options_;
  CalcSettings calc_;
  std::unique_ptr<ReinforcementDialog> dialog_;
};

// sigma_s in N/mm2 of a section by the allowable-stress formulas, worked out
// here independently of the program: b = 100 cm, d and As to 1 and 3
// decimals, the moment in N cm to whole units.
double HandSigmaS(double thicknessCm, double coverCm, double pitchMm, double a1, double n,
                  double momentKnm) {
  auto round = [](double x, int decimals) {
    const double f = std::pow(10.0, decimals);
    return std::round(x * f) / f;
  };
  const double d = round(thicknessCm - coverCm, 1);
  const double as = round(100.0 / (pitchMm / 10.0) * a1, 3);
  const double p = as / (100.0 * d);
  const double k = std::sqrt((n * p) * (n * p) + 2 * n * p) - n * p;
  const double j = 1 - k / 3;
  const double mc = std::round(100000.0 * momentKnm);
  return std::round(mc / (as * j * d)) / 100.0;
}

TEST_F(ReinforcementDialogTest, OpeningShowsTheTableForcesAndAllowableStresses) {
  c_.SectionTable[3] = {16, 0, 5};  // row 3 shows point 3
  ReinforcementDialog& d = Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("断面計算の入力"));
  EXPECT_EQ(d.allowableStresses[0]->text(), "8");
  EXPECT_EQ(d.allowableStresses[1]->text(), "160");
  EXPECT_EQ(d.allowableStresses[2]->text(), "0.39");
  EXPECT_EQ(Cell(1, 1), "13");
  EXPECT_EQ(Cell(2, 1), "125");
  EXPECT_EQ(Cell(3, 1), "5");
  // The invalid row is emptied where it fails, without its results.
  EXPECT_EQ(Cell(1, kRowOfPoint3), "16");
  EXPECT_EQ(Cell(2, kRowOfPoint3), "");
  EXPECT_EQ(Cell(7, kRowOfPoint3), "");
  // Row 12 shows point 10, the slab centre: no shear there.
  EXPECT_EQ(Cell(8, 12), "0.000");
  EXPECT_EQ(Cell(8, 4).toStdString(), FormatPattern(results_.ShearForces[8], "0.000"));
  EXPECT_EQ(Cell(9, 1).toStdString(), FormatPattern(results_.BendingMoments[2], "0.00000"));
  // No settings file yet: the standard values are the defaults.
  EXPECT_EQ(d.standardPitch->text(), "150");
  EXPECT_EQ(d.standardCover->text(), "5");
  EXPECT_EQ(d.standardBar->currentText(), "D10");
  EXPECT_EQ(d.extraDepth->text(), "0");
  // The extra point without a depth: zero forces and stresses, and OK.
  EXPECT_EQ(Cell(9, kRowOfPoint6), "0.00000");
  EXPECT_EQ(Cell(4, kRowOfPoint6), "0");
  EXPECT_EQ(Cell(7, kRowOfPoint6), "OK");
}

TEST_F(ReinforcementDialogTest, RowRules) {
  struct Case {
    const char* size;
    const char* pitch;
    const char* cover;
    bool sizeKept, pitchKept, coverKept;
  };
  const Case cases[] = {
      {"11", "125", "5", false, true, true},  {"13", "69", "5", true, false, true},
      {"13", "70", "5", true, true, true},    {"13", "1000", "5", true, true, true},
      {"13", "1001", "5", true, false, true}, {"13", "125", "0", true, true, false},
      {"13", "125", "1", true, true, true},   {"13", "125", "100", true, true, true},
      {"32", "", "101", true, false, false},
      // Only a data file gives a cell a fraction: held to the same limits
      // as the print's check of the table.
      {"13", "69.5", "5", true, false, true}, {"13", "125", "100.5", true, true, false},
  };
  Open();
  const int row = 5;
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.size) + "/" + t.pitch + "/" + t.cover);
    Grid().SetCellText(1, row, t.size);
    Grid().SetCellText(2, row, t.pitch);
    Grid().SetCellText(3, row, t.cover);
    Grid().SetCellText(7, row, "stale");
    dialog_->OnLeaveCell(2, row, 3, row);
    EXPECT_EQ(Cell(1, row), t.sizeKept ? t.size : "");
    EXPECT_EQ(Cell(2, row), t.pitchKept ? t.pitch : "");
    EXPECT_EQ(Cell(3, row), t.coverKept ? t.cover : "");
    const bool valid = t.sizeKept && t.pitchKept && t.coverKept;
    EXPECT_TRUE(valid ? (Cell(7, row) == "OK" || Cell(7, row) == "OUT") : Cell(7, row).isEmpty());
    if (!valid) {
      EXPECT_EQ(Cell(4, row), "");
    }
  }
  // Leaving a result column checks nothing.
  Grid().SetCellText(1, row, "11");
  dialog_->OnLeaveCell(4, row, 5, row);
  EXPECT_EQ(Cell(1, row), "11");
}

TEST_F(ReinforcementDialogTest, TypingReplacesTheCellAndLeavingItChecksTheRow) {
  Open();
  TypeInCell(1, 4, "11");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 4), "");  // typed over "13", then failed the size rule
  EXPECT_EQ(Cell(4, 4), "");
  EXPECT_EQ(Cell(7, 4), "");
  EXPECT_EQ(Grid().ActiveCol(), 2);
  // An entry outside the cell's range is refused, the cell keeps its value.
  TypeInCell(2, 6, "5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(2, 6), "125");
  EXPECT_FALSE(Cell(7, 6).isEmpty());
}

TEST_F(ReinforcementDialogTest, EnterWalksSizePitchCoverThenNextRowAndWraps) {
  Open();
  TypeInCell(1, 12, "16");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid().ActiveCol(), 2);
  Type("200");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid().ActiveCol(), 3);
  Type("7");
  Key(Qt::Key_Return);
  QTRY_COMPARE(Grid().ActiveRow(), 1);
  EXPECT_EQ(Grid().ActiveCol(), 1);
  EXPECT_EQ(Cell(1, 12), "16");
  EXPECT_EQ(Cell(2, 12), "200");
  EXPECT_EQ(Cell(3, 12), "7");
  EXPECT_EQ(Cell(7, 12), "OK");  // slab centre, case of the full channel, small moment
  // And from a middle row to the next, without editing.
  Grid().SetActiveCell(3, 4);
  Key(Qt::Key_Return);
  QTRY_COMPARE(Grid().ActiveRow(), 5);
  EXPECT_EQ(Grid().ActiveCol(), 1);
}

TEST_F(ReinforcementDialogTest, ExceededStressIsRedWithOut) {
  // Point 1 (row 2): wall foot, t = 100 T2 = 30 cm, D13 at 125, cover 5.
  const EngineResults forces = CalcLoadsAndForces(c_, options_, calc_, settings_);
  const double m1 = forces.BendingMoments[1];
  ASSERT_GT(m1, 1.0);
  const double sigmaS = HandSigmaS(30, 5, 125, 1.267, 15, m1);
  c_.DesignInputs[SigmaSa] = NumberText(std::floor(sigmaS) - 1);
  ReinforcementDialog& d = Open();
  (void)d;
  EXPECT_EQ(Cell(4, kRowOfPoint1).toStdString(), FormatPattern(sigmaS, "#####0"));
  EXPECT_EQ(Grid().CellColor(4, kRowOfPoint1), QColor(255, 0, 0));
  EXPECT_EQ(Cell(7, kRowOfPoint1), "OUT");
  EXPECT_EQ(Grid().CellColor(7, kRowOfPoint1), QColor(255, 0, 0));
  // Zero forces at the extra point: black and OK.
  EXPECT_EQ(Cell(7, kRowOfPoint3), "OK");
  EXPECT_EQ(Grid().CellColor(7, kRowOfPoint3), QColor(0, 0, 0));
  EXPECT_EQ(Grid().CellColor(4, kRowOfPoint3), QColor(0, 0, 0));

  // A wider bar brings the same point within the allowable stress.
  TypeInCell(1, kRowOfPoint1, "25");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(7, kRowOfPoint1), "OK");
  EXPECT_EQ(Grid().CellColor(4, kRowOfPoint1), QColor(0, 0, 0));
}

TEST_F(ReinforcementDialogTest, ExtraDepthInRangeIsStoredAndTheEngineRerun) {
  Open();
  ASSERT_EQ(results_.BendingMoments[3], 0.0);
  TypeDepth("\b1.2");
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 1.2);
  EXPECT_NE(results_.BendingMoments[3], 0.0);
  EXPECT_EQ(Cell(9, kRowOfPoint3).toStdString(), FormatPattern(results_.BendingMoments[3], "0.00000"));
  EXPECT_EQ(Cell(9, kRowOfPoint6).toStdString(), FormatPattern(results_.BendingMoments[6], "0.00000"));
  EXPECT_NE(Cell(4, kRowOfPoint3), "0");

  // HH + T3/2 = 2.15 is the deepest; 2.2 is below the slab centre line.
  dialog_->extraDepth->selectAll();
  TypeDepth("2.2");
  EXPECT_EQ(dialog_->extraDepth->text(), "");
  EXPECT_EQ(c_.ArbitraryDepth, 0.0);
  EXPECT_EQ(results_.BendingMoments[3], 0.0);
  EXPECT_EQ(Cell(9, kRowOfPoint3), "0.00000");

  dialog_->extraDepth->setText("-1");
  EXPECT_EQ(dialog_->extraDepth->text(), "");
  EXPECT_EQ(c_.ArbitraryDepth, 0.0);
  dialog_->extraDepth->setText("2.15");
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 2.15);
  dialog_->extraDepth->setText("abc");  // no number: stays, depth 0
  EXPECT_EQ(dialog_->extraDepth->text(), "abc");
  EXPECT_EQ(c_.ArbitraryDepth, 0.0);
}

TEST_F(ReinforcementDialogTest, StoredDepthBeyondTheWallIsDroppedOnOpening) {
  c_.ArbitraryDepth = 3.0;
  ReinforcementDialog& d = Open();
  EXPECT_EQ(d.extraDepth->text(), "");
  EXPECT_EQ(c_.ArbitraryDepth, 0.0);
  d.cancelButton->click();
  EXPECT_EQ(c_.ArbitraryDepth, 0.0);
  EXPECT_EQ(state_.Modified, -1);
}

TEST_F(ReinforcementDialogTest, CancelKeepsTheDepthAndDiscardsTheGrid) {
  const auto tableBefore = c_.SectionTable;
  ReinforcementDialog& d = Open();
  TypeDepth("\b0.8");
  TypeInCell(1, 1, "22");
  Key(Qt::Key_Return);
  d.cancelButton->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 0.8);
  EXPECT_TRUE(c_.SectionTable == tableBefore);
  EXPECT_NE(results_.BendingMoments[3], 0.0);  // the results follow the stored depth
  EXPECT_EQ(state_.Modified, -1);               // the new depth must not be lost at exit
  EXPECT_EQ(ReadSetting(settings_.SettingsPath, "DANMEN", "PITCH", "none"), "none");
}

TEST_F(ReinforcementDialogTest, OkStoresTheTableTheDepthAndTheStandardValues) {
  ReinforcementDialog& d = Open();
  TypeInCell(1, 1, "19");  // row 1 shows point 2
  Key(Qt::Key_Return);
  Type("250");
  Key(Qt::Key_Return);
  Grid().SetActiveCell(3, 6);  // row 6 shows point 7
  Key(Qt::Key_Delete);
  TypeDepth("\b1");
  d.standardBar->setCurrentIndex(3);
  d.standardPitch->setText("200");
  d.standardCover->setText("x");
  d.okButton->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE((c_.SectionTable[2] == RebarSpec{19, 250, 5}));
  EXPECT_TRUE((c_.SectionTable[7] == RebarSpec{13, 125, 0}));  // stored as it stands
  EXPECT_TRUE((c_.SectionTable[1] == RebarSpec{13, 125, 5}));
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 1.0);
  EXPECT_EQ(state_.Modified, -1);
  const std::string& path = settings_.SettingsPath;
  EXPECT_EQ(ReadSetting(path, "DANMEN", "TEKKIN", ""), "3");
  EXPECT_EQ(ReadSetting(path, "DANMEN", "PITCH", ""), "200");
  EXPECT_EQ(ReadSetting(path, "DANMEN", "KABURI", ""), "5");
}

// Standard values that cannot be kept are said to be lost; the case keeps
// the reinforcement all the same.
TEST_F(ReinforcementDialogTest, OkWithAnUnwritableSettingsFileSaysSo) {
  settings_.SettingsPath = dir_.filePath("no/such/folder/VUZOVERI3.INI").toStdString();
  ReinforcementDialog& d = Open();
  TypeInCell(1, 1, "19");  // row 1 shows point 2
  Key(Qt::Key_Return);
  QString shown;
  WhenModal([&shown](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      shown = box->text();
      box->accept();
    }
  });
  d.okButton->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(c_.SectionTable[2].BarSize, 19);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("設定ファイルに書き込めませんでした。"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(settings_.SettingsPath)));
}

TEST_F(ReinforcementDialogTest, OkWithoutChangesLeavesTheDesignUnmodified) {
  ReinforcementDialog& d = Open();
  d.okButton->click();
  EXPECT_EQ(state_.Modified, 0);
}

TEST_F(ReinforcementDialogTest, OkCommitsAnOpenCellEditor) {
  ReinforcementDialog& d = Open();
  TypeInCell(2, 1, "300");
  ASSERT_TRUE(Grid().IsEditing());
  d.okButton->click();
  EXPECT_EQ(c_.SectionTable[2].Pitch, 300);
}

TEST_F(ReinforcementDialogTest, ProgramDepthIsShownWholeTypingIsLimitedToFour) {
  c_.ArbitraryDepth = 1.125;
  ReinforcementDialog& d = Open();
  EXPECT_EQ(d.extraDepth->text(), "1.125");
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 1.125);
  d.extraDepth->setFocus();
  d.extraDepth->end(false);
  QTest::keyClicks(d.extraDepth, "5");
  EXPECT_EQ(d.extraDepth->text(), "1.125");
  QTest::keyClick(d.extraDepth, Qt::Key_Backspace);
  EXPECT_EQ(d.extraDepth->text(), "1.12");
  d.extraDepth->clear();
  QTest::keyClicks(d.extraDepth, "1.2345");
  EXPECT_EQ(d.extraDepth->text(), "1.23");
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 1.23);
}

// Numbers typed with the input method on read as their ASCII forms in the
// grid's cells, the depth box and the standard-value boxes.
TEST_F(ReinforcementDialogTest, FullWidthNumbersAreReadAsAscii) {
  Open();
  auto commit = [](QWidget* target, const char* text) {
    QInputMethodEvent e;
    e.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(target, &e);
    QCoreApplication::processEvents();
  };
  Grid().setFocus();
  Grid().SetActiveCell(2, 1);
  QCoreApplication::processEvents();
  commit(&Grid(), "２５０");  // the view hands the text to the cell's editor
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(2, 1).toStdString(), "250");
  // A full-width key typed on a cell opens its editor too.
  Grid().SetActiveCell(3, 1);
  QCoreApplication::processEvents();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("７"));
  QApplication::sendEvent(&Grid(), &key);
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(3, 1).toStdString(), "7");
  EXPECT_FALSE(Cell(7, 1).isEmpty());

  dialog_->extraDepth->setFocus();
  dialog_->extraDepth->selectAll();
  commit(dialog_->extraDepth, "１．５");
  EXPECT_EQ(dialog_->extraDepth->text().toStdString(), "1.5");
  EXPECT_DOUBLE_EQ(c_.ArbitraryDepth, 1.5);

  dialog_->standardPitch->setFocus();
  dialog_->standardPitch->selectAll();
  commit(dialog_->standardPitch, "２００");
  EXPECT_EQ(dialog_->standardPitch->text().toStdString(), "200");
}

TEST(StandardBarIndex, OutOfListOrNotANumberIsD10) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0}, {"3", 3}, {"7", 7}, {"8", 0}, {"-1", 0}, {"abc", 0},
      {"", 0},  {"2.5", 2}, {"3.5", 4}, {"6.6", 7}, {"1e9", 0},
  };
  for (const auto& [text, index] : cases) EXPECT_EQ(StandardBarIndex(text), index) << text;
}

TEST_F(ReinforcementDialogTest, StandardValuesFromTheSettingsFile) {
  ASSERT_TRUE(WriteSetting(settings_.SettingsPath, "DANMEN", "TEKKIN", "12"));
  ASSERT_TRUE(WriteSetting(settings_.SettingsPath, "DANMEN", "PITCH", "250"));
  ReinforcementDialog& d = Open();
  EXPECT_EQ(d.standardBar->currentText(), "D10");
  EXPECT_EQ(d.standardPitch->text(), "250");
}

TEST_F(ReinforcementDialogTest, ShowAllAppliesTheStandardValuesOrRefusesABadOne) {
  ReinforcementDialog& d = Open();
  d.standardPitch->setText("65");
  d.fillAllButton->click();
  EXPECT_EQ(d.standardPitch->text(), "0");
  EXPECT_EQ(Cell(2, 1), "125");

  d.standardPitch->setText("300");
  d.standardCover->setText("101");
  d.fillAllButton->click();
  EXPECT_EQ(d.standardCover->text(), "0");
  EXPECT_EQ(Cell(3, 1), "5");

  d.standardCover->setText("7");
  d.standardBar->setCurrentIndex(7);
  d.fillAllButton->click();
  for (int r = 1; r <= 12; ++r) {
    EXPECT_EQ(Cell(1, r), "32");
    EXPECT_EQ(Cell(2, r), "300");
    EXPECT_EQ(Cell(3, r), "7");
    EXPECT_FALSE(Cell(7, r).isEmpty());
  }
}

TEST_F(ReinforcementDialogTest, DeleteEmptiesAnyCellUntilTheRowIsEvaluatedAgain) {
  Open();
  Grid().setFocus();
  Grid().SetActiveCell(4, 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Cell(4, 1), "");
  EXPECT_FALSE(Cell(7, 1).isEmpty());
  dialog_->OnLeaveCell(1, 1, 2, 1);
  EXPECT_FALSE(Cell(4, 1).isEmpty());
}

TEST_F(ReinforcementDialogTest, LockedColumnsAreGreyAndNotEditable) {
  Open();
  for (int col = 1; col <= 9; ++col) {
    const QTableWidgetItem* cell = Grid().item(0, col - 1);
    const bool locked = col >= 4;
    EXPECT_EQ(bool(cell->flags() & Qt::ItemIsEditable), !locked) << col;
    if (locked) {
      EXPECT_EQ(cell->background().color(), QColor(192, 192, 192)) << col;
    }
  }
  TypeInCell(5, 1, "9");
  EXPECT_FALSE(Grid().IsEditing());
  EXPECT_EQ(Grid().ActiveCol(), 5);
}

TEST_F(ReinforcementDialogTest, GridHeadersWidthsAndFont) {
  ReinforcementDialog& d = Open();
  EXPECT_DOUBLE_EQ(d.font().pointSizeF(), 10.5);
  const char* const rows[12] = {
      "側壁部空虚(2/3) ", "側壁部空虚      ", "側壁部空虚(任意)", "底版部空虚(端部)",
      "底版部空虚(1/4) ", "底版部空虚(中央)", "側壁部満水(2/3) ", "側壁部満水      ",
      "側壁部満水(任意)", "底版部満水(端部)", "底版部満水(1/4) ", "底版部満水(中央)"};
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(Grid().verticalHeaderItem(r)->text(), QString::fromUtf8(rows[r])) << r;
    EXPECT_EQ(Grid().verticalHeaderItem(r)->textAlignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft) << r;
  }
  const char* const columns[9] = {"鉄筋径", "ﾋﾟｯﾁ", "被り", "σs", "σc", "τ", "判定", "せん断力",
                                  "曲げﾓｰﾒﾝﾄ"};
  const double widths[9] = {5.5, 5.5, 3.8, 5.0, 5.0, 5.0, 4.0, 8.5, 8.5};
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(Grid().horizontalHeaderItem(c)->text(), QString::fromUtf8(columns[c])) << c;
    // Widths keep the proportions of their units, within a pixel.
    EXPECT_NEAR(Grid().columnWidth(c), Grid().columnWidth(0) * widths[c] / 5.5, 1.0) << c;
  }
  EXPECT_NEAR(Grid().verticalHeader()->width(), Grid().columnWidth(0) * 13.7 / 5.5, 1.0);
}

// Shows the dialog with a mix of OK and OUT rows for a while, for a look.
TEST_F(ReinforcementDialogTest, ShowForALook) {
  const char* seconds = std::getenv("REINFORCEMENT_DIALOG_SHOW_SECONDS");
  if (!seconds) GTEST_SKIP();
  c_.DesignInputs[SigmaSa] = "60";
  c_.SectionTable[4] = {16, 125, 5};
  c_.SectionTable[7] = {0, 0, 0};
  c_.ArbitraryDepth = 1.25;
  Open();
  Grid().SetActiveCell(2, 5);
  QTest::qWait(std::atoi(seconds) * 1000);
}

}  // namespace
}  // namespace kelmu
