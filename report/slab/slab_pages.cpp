#include "report/slab/slab_pages.h"

#include <string>

#include "design/numtext.h"
#include "report/layout.h"
#include "report/slab/force_names.h"
#include "report/slab/slab_figure.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
constexpr const char* kSubIndent = "　　　　　　       ";  // 6 full, 7 half

// L3 gives three decimals and is used for lengths, loads and shears; M5 gives five and is used for
// moments.
std::string L3(double v) { return FormatPattern(v, "###0.000"); }
std::string M5(double v) { return FormatPattern(v, "###0.00000"); }

// What differs between the case I page and the full channel's.
struct SlabCase {
  bool full;
  double loads;                // y of the loads heading, below the print offset
  double rows[24];             // y of the point rows (a, b, c: 8 rows each)
  bool subHeadingsAtX0;        // the force sub-headings one blank further in, at x0
  const char* headings[6];     // end, quarter and centre: shear, moment
  const char* endShearJoin;    // between ")" and "=" at the end point
  const char* centreShearJoin; // "=" and what follows at the centre
};

const SlabCase kCaseI = {
    false, 96,
    {130, 136, 142, 148, 154, 160, 166, 172, 176, 182, 188, 194, 200, 206, 212, 218,
     223, 229, 235, 241, 247, 253, 259, 265},
    false,
    {"　　　　　　端部せん断力", "　　　　　　端部曲げモーメント", "　　　　　　せん断力", "　　　　　　曲げモーメント",
     "　　　　　　中央せん断力", "　　　　　　中央曲げモーメント"},
    ")  = ", " =  ",
};

const SlabCase kFull = {
    true, 36,
    {72, 79, 86, 93, 100, 107, 114, 121, 128, 135, 142, 149, 156, 163, 170, 177,
     184, 191, 198, 205, 212, 219, 226, 233},
    true,
    {"　　　　　　 端部せん断力", "　　　　　　 端部曲げモーメント", "　　　　　　 せん断力", "　　　　　　 曲げモーメント",
     "　　　　　　 中央せん断力", "　　　　　　 中央曲げモーメント"},
    ") = ", " = ",
};

class SlabPage {
 public:
  // extra_ is set when the engine's depth at WallEmptyArbitrary is non-zero; it moves the slab
  // points' numbers in the force names.
  SlabPage(ReportContext& ctx, const SlabCase& k)
      : ctx_(ctx), r_(ctx.Results), c_(ctx.Case), k_(k), layout_(ctx.Layout()), x0_(ctx.PrintOffsetX - 1),
        y0_(ctx.PrintOffsetY), extra_(ctx.Results.Depth[WallEmptyArbitrary] != 0) {
    wr_ = k.full ? r_.Wr2 : r_.Wr1;
    wrName_ = k.full ? "Wr2" : "Wr1";
  }
  void Write();

 private:
  // Measures text in the current font and converts twips to millimetres, so the result depends on
  // the font that Write sets first.
  double W(std::string_view text) const { return TwipToMm(ctx_.doc.TextWidth(text)); }
  void At(double dx, double dy, std::string_view text) { PrintAtMm(layout_, x0_ + dx, y0_ + dy, text); }
  void Loads();
  void Point(int index, CheckPoint point, const std::string& x);

  ReportContext& ctx_;
  const EngineResults& r_;
  const DesignCase& c_;
  const SlabCase& k_;
  LayoutContext layout_;
  double x0_, y0_;
  bool extra_;
  double wr_ = 0;
  std::string wrName_;
};

void SlabPage::Write() {
  ctx_.doc.SetFontName(kFontName);
  ctx_.doc.SetFontSize(11);
  if (!k_.full)
    At(0, 30, "　　　　　 ３　ケースⅠ　底版空虚時の断面力の検討");
  else if (ctx_.Options.CaseII)
    At(0, 30, "　　　　　 ４　ケースⅡ　底版満水時の断面力の検討（側壁の埋め戻し土の反力が期待できない場合）");
  else
    At(0, 30, "　　　　　 ４　ケースⅢ　底版満水時の断面力の検討（側壁の埋め戻し土の反力が期待できる場合）");
  Loads();
  // The engine's span and points: X at the quarter and the centre as it
  // used them, not a rounded copy.
  const CheckPoint end = k_.full ? SlabFullEnd : SlabEmptyEnd;
  const CheckPoint quarter = k_.full ? SlabFullQuarter : SlabEmptyQuarter;
  const CheckPoint centre = k_.full ? SlabFullCentre : SlabEmptyCentre;
  Point(0, end, "0.000");
  Point(1, quarter, L3(r_.Bl / 4));
  Point(2, centre, L3(r_.Bl / 2));
  // The figure comes last because it leaves the font at 8 pt.
  if (!k_.full) DrawSlabSection(layout_, c_);
}

void SlabPage::Loads() {
  const double y = k_.loads;
  const std::string bl = L3(r_.Bl);
  At(3, y, "　　　　 　作用荷重");
  At(3, y + 6, "　　　　　    スパン　Bl = " + bl + " (m)");
  // In the symbolic fraction the numerator sits centred 4 mm above the bar drawn at y+18, with Bl
  // centred under it, level with the name printed at y+16.
  PrintCentred(layout_, x0_ + 42, x0_ + 96, y0_ + y + 14,
               std::string("(T1 + T2)・H・γsc + 2・") + (k_.full ? "Pv2" : "Pv1"));
  At(3, y + 16, "　　　　　    " + wrName_ + " = ");
  PrintCentred(layout_, x0_ + 42, x0_ + 96, y0_ + y + 18, "Bl");
  DrawLineMm(layout_, x0_ + 42, y0_ + y + 18, x0_ + 98, y0_ + y + 18);
  const std::string lead = "　　　　　        = ";
  At(3, y + 26, lead);
  const std::string numerator = "(" + L3(c_.Value(T1)) + " + " + L3(c_.Value(T2)) + ")×" + L3(r_.H) + "×" +
                                FormatPattern(c_.Value(GammaSc), "###0.0") + " + 2×" +
                                L3(k_.full ? r_.Pv2 : r_.Pv1);
  // The numeric numerator starts where the lead text ends (3 mm from x0 plus the lead's width); xe
  // is its right end, which also ends the bar and starts the result.
  const double xn = x0_ + 3 + W(lead);
  PrintAtMm(layout_, xn, y0_ + y + 24, numerator);
  const double xe = xn + W(numerator);
  DrawLineMm(layout_, x0_ + 42, y0_ + y + 28, xe, y0_ + y + 28);
  PrintCentred(layout_, x0_ + 42, xe, y0_ + y + 28, bl);
  PrintAtMm(layout_, xe, y0_ + y + 26, " = " + L3(wr_));
}

void SlabPage::Point(int index, CheckPoint point, const std::string& x) {
  // Each point uses eight rows: where, X, shear heading, shear formula, shear numbers, moment
  // heading, moment formula and moment numbers; index 1 reads rows[8..15].
  const double* row = k_.rows + 8 * index;
  const char* where[] = {"　　　　　　ａ 底版の端部において検討する。", "　　　　　　ｂ 底版の Bl×1/4 の点において検討する。",
                         "　　　　　　ｃ 底版の Bl×1/2 の点において検討する。"};
  const char* xLine[] = {"　　　　　　    X = 0.000 (m)", "　　　　　　    X = Bl・1/4 = ", "　　　　　　    X = Bl・1/2 = "};
  const std::string bl = L3(r_.Bl);
  const double subX = k_.subHeadingsAtX0 ? 0 : 3;
  At(0, row[0], where[index]);
  At(3, row[1], index == 0 ? std::string(xLine[0]) : xLine[index] + x + " (m)");

  At(subX, row[2], k_.headings[2 * index]);
  At(3, row[3], "　　　　　　 " + ForceName(point, false, extra_) + " = 1/2・" + wrName_ + "・(Bl - 2・X)");
  // The join differs by point and case: the end uses the case's endShearJoin, the quarter ") = ",
  // and the centre ")" plus centreShearJoin, so case I's centre reads ") =  ".
  const char* join = index == 0 ? k_.endShearJoin : ") = ";
  std::string shear = std::string(kSubIndent) + "= 1/2×" + L3(wr_) + "×(" + bl + " - 2×" + x;
  if (index == 2)
    shear += std::string(")") + k_.centreShearJoin;
  else
    shear += join;
  // The shear shown is the engine's value, not one computed from the printed operands.
  At(3, row[4], shear + L3(r_.ShearForces[point]) + " (kN)");

  At(subX, row[5], k_.headings[2 * index + 1]);
  // The slab moment starts from the wall-foot moment of the same case; it is added for the full
  // channel and subtracted for case I.
  const std::string wall = ForceName(k_.full ? WallFullBase : WallEmptyBase, true, false);
  const char* sign = k_.full ? " + " : " - ";
  At(3, row[6], "　　　　　　 " + ForceName(point, true, extra_) + " = " + wall + sign + "1/2・" + wrName_ +
                    "・X・(Bl - X)");
  const double wallMoment = r_.BendingMoments[k_.full ? WallFullBase : WallEmptyBase];
  At(3, row[7], std::string(kSubIndent) + "= " + M5(wallMoment) + sign + "1/2×" + L3(wr_) + "×" + x + "×(" + bl +
                    " - " + x + ")" + " = " + M5(r_.BendingMoments[point]) + " (kN・m)");
}

}  // namespace

void PrintSec6Page4(ReportContext& ctx) { SlabPage(ctx, kCaseI).Write(); }
void PrintSec6Page5(ReportContext& ctx) { SlabPage(ctx, kFull).Write(); }

}  // namespace kelmu
