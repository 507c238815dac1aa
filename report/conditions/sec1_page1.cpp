/*
 * Writes the first conditions page at millimetre positions relative to an origin taken from the
 * print offsets. Write prints the title, the optional file comment, the standard, the section
 * heading and then the rows. Each row stands at a fixed offset plus a running shift s. Optional
 * rows (vehicle, qS1, qS2, P, qa) either add to s or give back their slot, so every row's position
 * depends on the choices above it. Unit texts leave blanks that Symbol fills with a superscript
 * glyph drawn separately.
 */
#include "report/conditions/sec1_page1.h"

#include <algorithm>
#include <string>

#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"
#include "design/settings_values.h"
#include "report/formula_line.h"
#include "report/heading.h"
#include "report/layout.h"
#include "report/typeset.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";

// A whole number of millimetres, halves to even; an offset that is not a
// usable 16-bit number counts as none.
int WholeMm(double mm, int fallback) {
  // ToInt16 gives an empty result for a value that is not a usable 16-bit number, and the fallback
  // is then used.
  const auto v = ToInt16(mm);
  return v ? int(*v) : fallback;
}

class Page1 {
 public:
  explicit Page1(ReportContext& ctx) : ctx_(ctx), layout_(ctx.Layout()) {
    x_ = WholeMm(ctx.PrintOffsetX, 0);
    // The page starts 10 mm above the print offset; the fallback -10 keeps that shift when the
    // offset is unusable.
    y_ = WholeMm(ctx.PrintOffsetY - 10, -10);
  }

  void Write();

 private:
  void Text(int dy, const std::string& text) { PrintAtMm(layout_, x_ + 15, y_ + dy, text); }
  void Unit(int dy, const char* text) { PrintAtMm(layout_, x_ + 125, y_ + dy, text); }
  void Symbol(double dx, int dy, const char* code) { PrintUnitSymbol(layout_, double(x_) + dx, y_ + dy, 11, code); }
  // A value line: label and formatted value, or the label alone when the
  // value cannot be shown as a number.
  std::string Value(const char* label, double v, const char* pattern) {
    return std::string(label) + FormatPattern(v, pattern);
  }
  std::string Setting(const char* key, const char* fallback) {
    return ReadSetting(ctx_.Settings, "NAMES", key, fallback);
  }
  void PerSquareMetre(int dy) {
    // The two blanks in "(kN/  )" are where Symbol draws the superscript, 8.5 mm right of the unit
    // column at x_ + 125.
    Unit(dy, "(kN/  )");
    Symbol(133.5, dy, "m2");
  }
  void PerCubicMetre(int dy) {
    Unit(dy, "(kN/  )");
    Symbol(133.5, dy, "m");
  }
  void PerSquareMillimetre(int dy) {
    Unit(dy, " (N/   )");
    Symbol(134.5, dy, "mm");
  }

  ReportContext& ctx_;
  LayoutContext layout_;
  int x_ = 0, y_ = 0;
};

void Page1::Write() {
  const DesignCase& c = ctx_.Case;
  PageDocument& doc = ctx_.doc;
  doc.SetFontSize(15);
  doc.SetFontName(kFontName);

  // When the second rounding code cannot be read as a 16-bit number, code 41 is used.
  const int carCode = ToInt16(ctx_.Settings.RoundingCodes[1]).value_or(41);
  const double q = RoundValue(VehicleLoadOf(c.DesignInputs[TClass], ctx_.Settings), carCode);

  Text(34, "ケルム計算書");
  doc.SetFontSize(11);

  // The file comment is printed only when COM2TITLE reads as -1; the default "0" keeps it off. Its
  // position comes from COMX/COMY, defaulting to 110 and 36 mm.
  if (NumericValue(Setting("COM2TITLE", "0")) == -1) {
    const double cx = SettingMm(NumericValue(Setting("COMX", "110")), 110);
    const double cy = SettingMm(NumericValue(Setting("COMY", "36")), 36);
    PrintAtMm(layout_, x_ + cx, y_ + cy, c.FileComment);
  }

  Text(46, "  適用基準");
  Text(52, "    土地改良事業計画設計基準");
  Text(58, "      　設計「水路工」（技術書）　　・・・　農林水産省農村振興局");
  Text(76, NextSectionHeading(ctx_.Report, SecConditions));
  Text(84, "    １　荷重条件");

  int s = 0;
  // Without a vehicle class the vehicle line is dropped and s -= 7 pulls the rows below up, for
  // example the qm row to 89 instead of 96.
  if (c.Value(TClass) != 0) {
    // A longer class or load would run the text under the unit: it then
    // follows the text's end instead.
    FormulaLine line(layout_, x_ + 15, y_ + 90);
    line.Print("          自動車荷重　　　　　　　　　　T - " + std::string(TrimBlanks(c.DesignInputs[TClass])) +
               "  ( q = " + FormatPattern(q, "###0.0") + " kN/  )");
    // The unit goes at x_ + 140 unless the text already ends past that point.
    line.JumpTo(std::max(line.x(), double(x_) + 140));
    line.Unit("m2");
  } else {
    s -= 7;
  }
  Text(96 + s, Value("          群集荷重　　　　　　　　　　　qm   =  ", c.Value(qm), "###0.0"));
  PerSquareMetre(96 + s);
  // Without chk3, s -= 6 gives up the 102 slot, and chk6 then adds 6 back. So qS2 lands at 102
  // with chk3 off and at 108 with it on.
  if (ctx_.Options.chk3) {
    Text(102 + s, Value("          　　　 　　　　 　　　　　　　qS1  =  ", c.Value(qs1), "###0.0"));
    Text(102 + s, "          " + Setting("ATSUS", "雪荷重(圧雪荷重)"));
    PerSquareMetre(102 + s);
  } else {
    s -= 6;
  }
  if (ctx_.Options.chk6) {
    s += 6;
    Text(102 + s, Value("          　　　 　　　　 　　　　　　　qS2  =  ", c.qs2, "###0.0"));
    Text(102 + s, "          " + Setting("SEKIS", "雪荷重(積雪荷重)"));
    PerSquareMetre(102 + s);
  }
  // P and qa each push every later row down 6 mm after printing.
  if (ctx_.Options.chk2) {
    Text(108 + s, Value("          凍上圧　　　　　　　　　　　　P    =  ", c.P, "###0.0"));
    Unit(108 + s, "(kN/m)");
    s += 6;
  }
  if (c.qa != 0) {
    Text(108 + s, Value("          許容基礎地盤支持力　　　　　　qa   =  ", c.qa, "###0.000"));
    PerSquareMetre(108 + s);
    s += 6;
  }
  // The Fa line moves nothing below it: without it its slot stays empty.
  if (c.Value(Fa) != 0) Text(108 + s, Value("          浮上に対する安全率　　　　　　Fa   =  ", c.Value(Fa), "###0.000"));

  // With every optional row present, s = 6 (qS2) + 6 (P) + 6 (qa) = 18, putting this heading at
  // 132.
  Text(114 + s, "    ２　単位重量");
  Text(120 + s, Value("          鉄筋コンクリート　　　　　　 γsc  =  ", c.Value(GammaSc), "###0.0"));
  PerCubicMetre(120 + s);
  Text(126 + s, Value("          土砂（湿潤土）　　　　　　　 γt   =  ", c.Value(GammaT), "###0.0"));
  PerCubicMetre(126 + s);
  Text(132 + s, Value("          土砂（水中土）　　　　　　　 γws  =  ", c.Value(GammaWs), "###0.0"));
  PerCubicMetre(132 + s);
  Text(138 + s, Value("          水　　　　　　　　　　　　　 γw   =  ", c.Value(GammaW), "###0.0"));
  PerCubicMetre(138 + s);
  // φ, like n below, is printed as the trimmed input text rather than a formatted number.
  Text(144 + s, "          土の内部摩擦角　　　　　　　　 φ  =  " + std::string(TrimBlanks(c.DesignInputs[Phi])));
  Unit(144 + s, "(゜)");

  Text(154 + s, "    ３　材料諸元");
  Text(160 + s, "          ａ　コンクリート");
  Text(166 + s, Value("                設計基準強度　　　　　 σck  =  ", c.Value(SigmaCk), "###0"));
  PerSquareMillimetre(166 + s);
  Text(172 + s, Value("                許容曲げ圧縮応力度　　 σca  =  ", c.Value(SigmaCa), "###0"));
  PerSquareMillimetre(172 + s);
  Text(178 + s, Value("                許容せん断応力度　　　 τ a  =  ", c.Value(TauA), "###0.00#"));
  PerSquareMillimetre(178 + s);
  Text(184 + s, Value("                許容付着応力度　　　　 τoa  =  ", c.Value(TauOa), "###0.0"));
  PerSquareMillimetre(184 + s);
  Text(190 + s, "          ｂ　鉄筋");
  Text(196 + s, Value("                許容引張応力度　　　　 σsa  =  ", c.Value(SigmaSa), "###0"));
  PerSquareMillimetre(196 + s);
  Text(202 + s, "                ヤング係数比　　　　　  n    =  " + std::string(TrimBlanks(c.DesignInputs[n])));
}

}  // namespace

void PrintSec1Page1(ReportContext& ctx) { Page1(ctx).Write(); }

}  // namespace kelmu
