/*
 * Prints §6 page 1: the section heading, case I's title, point a of the empty side wall with its
 * shear and moment in symbols and in substituted numbers, and the wall load figure. The
 * constructor reads point a's depth and its wet and frost flags from the engine results. The wet
 * flag adds the ground-water term and extra lines to both forces. The frost flag adds P and moves
 * the force lines down 16 mm. SymbolAfter fills the blank gaps in the formula texts with "h" and
 * its power, placed by measuring the text before each gap.
 */
#include <string>

#include "design/numtext.h"
#include "report/formula_line.h"
#include "report/heading.h"
#include "report/layout.h"
#include "report/typeset.h"
#include "report/walls/sec6.h"
#include "report/walls/wall_figure.h"
#include "report/walls/wall_text.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
constexpr const char* kSubIndent = "　　　　　　       ";       // 6 full, 7 half
constexpr const char* kWaterIndent = "                     ";  // 21 half

// Point a of the case I wall: the depth two thirds of H below the top.
class Page1 {
 public:
  explicit Page1(ReportContext& ctx)
      : ctx_(ctx), r_(ctx.Results), c_(ctx.Case), layout_(ctx.Layout()),
        x0_(ctx.PrintOffsetX), y0_(ctx.PrintOffsetY - 20), t_(ctx.Results, ctx.Case, ctx.Options),
        H_(t_.H), H1_(t_.H1), Q_(t_.Q), P_(t_.P), gt_(t_.Gt), gws_(t_.Gws), gw_(t_.Gw),
        kaText_(t_.KaText), kaNumber_(t_.KaNumber) {
    const int a = WallEmptyTwoThirds;
    h_ = Length3(r_.Depth[a]);
    wet_ = r_.Wet[a];
    frost_ = r_.Frost[a];
    // The 16 mm is two 8 mm lines: the frost note at 136 and P at 152.
    d_ = frost_ ? 16 : 0;
  }
  void Write();

 private:
  double X(double dx) const { return x0_ + dx; }
  double Y(double dy) const { return y0_ + dy; }
  double W(std::string_view text) const { return TwipToMm(ctx_.doc.TextWidth(text)); }
  void At(double dx, double dy, std::string_view text) { PrintAtMm(layout_, X(dx), Y(dy), text); }
  // "h" with its power where the formula's literal left two blanks for it:
  // after the measured width of `before`.
  void SymbolAfter(const std::string& before, double dy, std::string_view power, double extra = 0) {
    const double x = X(W(before) + extra);
    // Any power other than "3" prints a square.
    if (power == "3")
      PrintCentredCubed(layout_, x, x + W("h"), Y(dy), "h");
    else
      PrintCentredSquared(layout_, x, x + W("h"), Y(dy), "h");
  }
  void Moment();
  void Shear();

  ReportContext& ctx_;
  const EngineResults& r_;
  const DesignCase& c_;
  LayoutContext layout_;
  double x0_, y0_;
  const WallTexts t_;
  const std::string &H_, &H1_, &Q_, &P_, &gt_, &gws_, &gw_, &kaText_, &kaNumber_;
  std::string h_;
  bool wet_ = false, frost_ = false;
  double d_ = 0;
};

void Page1::Write() {
  ctx_.doc.SetFontSize(11);
  ctx_.doc.SetFontName(kFontName);
  At(15, 49, NextSectionHeading(ctx_.Report, SecForces));
  At(0, 65, "　　　　　　１ 　ケースⅠ　側壁空虚時の断面力の検討");
  // The condition text follows the engine's wet flag at point a.
  At(0, 128, wet_ ? "　　　　　　ａ 天端より H×2/3 の点において検討する。 ((H - H1) ＜ h)"
                  : "　　　　　　ａ 天端より H×2/3 の点において検討する。 (0 ＜ h ≦ (H - H1))");
  if (frost_) At(0, 136, "　　　　　　               （側壁の天端に作用する凍上圧 P がある場合）");
  // The product is only shown, not worked out here; h_ is the engine's depth for point a.
  At(0, 136 + (frost_ ? 8 : 0),
     "              H = " + H_ + " (m)" + "    h = H × 2/3 = " + FormatPattern(r_.H, "0.000") + " × 2/3 = " + h_ +
         " (m)" + "    H1 = " + H1_ + " (m)");
  if (frost_) At(0, 152, "              P = " + P_ + " (kN/m)");
  // Moment is written before Shear but printed below it: the shear starts at 144 + d, and the
  // moment at 176 + d when dry or 183 + d when wet.
  Moment();
  Shear();
  DrawWallLoadCaseI(layout_, c_, r_.WallQ, 4, 9);
}

void Page1::Moment() {
  const double d = d_;
  const std::string lead = frost_ ? "Ms0-1 = P・h + (1/6" : "Ms0-1 = (1/6";
  // cubeAt and squareAt repeat the symbol text up to each gap, so their widths place h³ and h².
  const std::string cubeAt = "             " + lead + "・γt・";
  const std::string squareAt = cubeAt + "  +1/2・Q・";
  const std::string first = frost_ ? std::string(kSubIndent) + "= " + P_ + "×" + h_ + "+(1/6×" + gt_ + "×"
                                   : std::string(kSubIndent) + "= (1/6×" + gt_ + "×";
  const std::string result = Moment5(r_.BendingMoments[WallEmptyTwoThirds]);
  // The dry case uses three lines: symbols, numbers, then the result.
  if (!wet_) {
    At(0, 176 + d, "　　　　　　 曲げモーメント");
    FormulaLine f(layout_, X(0), Y(184 + d));
    f.Print("             " + lead + "・γt・  +1/" + "2・Q・  )・" + kaText_);
    SymbolAfter(cubeAt, 184 + d, "3");
    SymbolAfter(squareAt, 184 + d, "2");
    FormulaLine n(layout_, X(0), Y(192 + d));
    n.Print(first);
    n.ValueWithPower(h_, "3");
    n.Print("+1/2×" + Q_ + "×");
    n.ValueWithPower(h_, "2");
    n.Print(")×" + kaNumber_);
    At(0, 200 + d, std::string(kSubIndent) + "= " + result + " (kN・m)");
    return;
  }
  At(0, 183 + d, "　　　　　　 曲げモーメント");
  FormulaLine f(layout_, X(0), Y(191 + d));
  f.Print("             " + lead + "・γt・  + 1/2" + "・Q・  )・" + kaText_ + " + " + "1/6・{γw");
  SymbolAfter(cubeAt, 191 + d, "3");
  // The wet text has "+ 1/2" where squareAt has "+1/2", so the extra 1 mm covers that blank.
  SymbolAfter(squareAt, 191 + d, "2", 1);
  // The water term continues on its own line, indented by the width of kWaterIndent.
  FormulaLine w(layout_, X(W(kWaterIndent)), Y(198 + d));
  w.Print(" - (γt - γws)・" + kaText_ + "}・(h + H1 - H");
  w.Unit(")3");
  FormulaLine n(layout_, X(0), Y(206 + d));
  n.Print(first);
  MomentNumbers(n, t_, h_);
  n.Print(")×" + kaNumber_ + "+1/6×{" + gw_);
  FormulaLine nw(layout_, X(W(kWaterIndent)), Y(214 + d));
  nw.Print(" -(" + gt_ + "-" + gws_ + ")");
  nw.Print("×" + kaNumber_ + "}");
  nw.Print("×(" + h_ + "+" + H1_ + "-" + H_);
  nw.Unit(")3");
  nw.Print("  = " + result + " (kN・m)");
}

void Page1::Shear() {
  const double d = d_;
  // The shear is shown with Length3, while the moment uses Moment5.
  const std::string result = Length3(r_.ShearForces[WallEmptyTwoThirds]);
  // This is a prefix of both the dry and the wet symbol text, frost's "P + " included, so one
  // squareAt serves both.
  const std::string squareAt = frost_ ? "             Ss0-1 = P + (1/2・γt・" : "             Ss0-1 = (1/2・γt・";
  At(0, 144 + d, "　　　　　　 せん断力");
  if (!wet_) {
    FormulaLine f(layout_, X(0), Y(152 + d));
    f.Print("             " + std::string(frost_ ? "Ss0-1 = P + (1/2・γt" : "Ss0-1 = (1/2・γt") + "・  + Q・h)・" +
            kaText_);
    SymbolAfter(squareAt, 152 + d, "2");
    FormulaLine n(layout_, X(0), Y(160 + d));
    n.Print(frost_ ? "                   = " + P_ + "+(1/2×" + gt_ + "×" : "                   = (1/2×" + gt_ + "×");
    n.ValueWithPower(h_, "2");
    n.Print("+" + Q_ + "×" + h_ + ")×" + kaNumber_);
    At(0, 168 + d, std::string(kSubIndent) + "= " + result + " (kN)");
    return;
  }
  // The wet shear ends at 174 + d, just above the moment heading at 183 + d.
  FormulaLine f(layout_, X(0), Y(152 + d));
  f.Print("             " + std::string(frost_ ? "Ss0-1 = P + (1/2・" : "Ss0-1 = (1/2・") + "γt・  + Q・h)" + "・" +
          kaText_ + " + 1/2・{γw");
  SymbolAfter(squareAt, 152 + d, "2");
  // The shear's continuation is indented by kSubIndent, while the moment's uses kWaterIndent.
  FormulaLine w(layout_, X(W(kSubIndent)), Y(159 + d));
  w.Print("  - (γt - γws)・" + kaText_ + "}" + "・(h + H1 - H");
  w.Unit(")");
  FormulaLine n(layout_, X(0), Y(167 + d));
  n.Print(frost_ ? std::string(kSubIndent) + "= " + P_ + "+(1/2×" + gt_ + "×"
                 : std::string(kSubIndent) + "= (1/2×" + gt_ + "×");
  n.ValueWithPower(h_, "2");
  n.Print("+" + Q_ + "×" + h_ + ")×" + kaNumber_ + "+1/2×{" + gw_);
  FormulaLine nw(layout_, X(W(kSubIndent)), Y(174 + d));
  nw.Print("  -(" + gt_ + "-" + gws_);
  nw.Print(")×" + kaNumber_ + "}");
  nw.Print("×(" + h_ + "+" + H1_ + "-" + H_);
  nw.Unit(")");
  nw.Print("  = " + result + " (kN)");
}

}  // namespace

void PrintSec6Page1(ReportContext& ctx) { Page1(ctx).Write(); }

}  // namespace kelmu
