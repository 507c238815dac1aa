#include <string>

#include "report/formula_line.h"
#include "report/layout.h"
#include "report/walls/sec6.h"
#include "report/walls/wall_text.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
constexpr const char* kSubIndent = "　　　　　　       ";  // 6 full, 7 half

// Points b (the wall foot) and c (the extra depth) of the case I wall. The
// lines stand at fixed heights on the page; only the X offset moves them.
class Page2 {
 public:
  // Unlike page 1, there is no y offset here; t_ is again declared before the references into it.
  explicit Page2(ReportContext& ctx)
      : ctx_(ctx), r_(ctx.Results), c_(ctx.Case), layout_(ctx.Layout()), x0_(ctx.PrintOffsetX),
        t_(ctx.Results, ctx.Case, ctx.Options), H_(t_.H), H1_(t_.H1), Q_(t_.Q), P_(t_.P), gt_(t_.Gt),
        gws_(t_.Gws), gw_(t_.Gw), kaText_(t_.KaText), kaNumber_(t_.KaNumber) {}
  void Write();

 private:
  void At(double dx, double y, std::string_view text) { PrintAtMm(layout_, x0_ + dx, y, text); }
  // Returns a FormulaLine at the page's x offset and an absolute y.
  FormulaLine Line(double y) { return FormulaLine(layout_, x0_, y); }
  void PointB();
  void PointCDry(const std::string& h);
  void PointCWet(const std::string& h);

  ReportContext& ctx_;
  const EngineResults& r_;
  const DesignCase& c_;
  LayoutContext layout_;
  double x0_;
  const WallTexts t_;
  const std::string &H_, &H1_, &Q_, &P_, &gt_, &gws_, &gw_, &kaText_, &kaNumber_;
};

void Page2::Write() {
  ctx_.doc.SetFontSize(11);
  ctx_.doc.SetFontName(kFontName);
  PointB();
  // A zero extra depth means there is no point c.
  if (r_.Depth[WallEmptyArbitrary] == 0) return;
  const std::string h = Length3(r_.Depth[WallEmptyArbitrary]);
  // The wet case also lists H and H1, which its water term (h + H1 - H) uses.
  if (r_.Wet[WallEmptyArbitrary]) {
    At(0, 123, "　　　　　　ｃ 天端より" + h + " (m)の点において検討する。 ((H - H1) ＜ h ＜ H)");
    At(3, 130, "　　　　　　    H = " + H_ + " (m)" + "  h = " + h + " (m)" + "  H1 = " + H1_ + " (m)");
    PointCWet(h);
  } else {
    At(0, 123, "　　　　　　ｃ 天端より" + h + " (m)の点において検討する。 (0 ＜ h ≦ (H - H1))");
    // Dry c shows only h, since its formulas use neither H nor H1.
    At(3, 130, "　　　　　　    h = " + h + " (m)");
    PointCDry(h);
  }
}

// The water term is always written out here: without ground water above the
// slab centre it is (H + 0 - H) = 0.
void Page2::PointB() {
  // At b, frost only lengthens the two header lines with the note and P; unlike page 1, no formula
  // line moves.
  const bool frost = r_.Frost[WallEmptyBase];
  // The one depth string serves both as h and as H.
  const std::string h = Length3(r_.Depth[WallEmptyBase]);
  const std::string where = "　　　　　　ｂ 天端より " + h + " (m)の点において検討する。";
  At(0, 29, frost ? where + "（側壁の天端に作用する凍上圧 P がある場合）" : where);
  // H = h because b is the wall foot.
  const std::string heights = "            　H = h = " + h + " (m)" + "  H1 = " + H1_ + " (m)";
  At(0, 37, frost ? heights + "  P = " + P_ + " (kN/m)" : heights);

  At(0, 45, "　　　　　　 せん断力");
  // The shear runs from 45 to 74 and the moment from 82 to 111, clear of point c's header at 123.
  FormulaLine s(Line(51));
  s.Print(frost ? "             Ss0-2 = P + (1/2・γt・" : "             Ss0-2 = (1/2・γt・");
  s.SymbolWithPower("h", " ", "2");
  s.Print((frost ? " + Q・h)・" : "+ Q・h)・") + kaText_ + " + 1/2・{γw");
  FormulaLine sw(Line(58));
  sw.Print("                     " + std::string(frost ? " - (γt - γws)" : "- (γt - γws)") + "・" + kaText_ +
           "}・(h + H1 - H");
  sw.Unit(")");
  FormulaLine sn(Line(66));
  // With frost, the numbers start with P, and the moment's numbers with P×h.
  sn.Print(frost ? "               　  = " + P_ + " + (1/2×" + gt_ + "×" : "               　  = (1/2×" + gt_ + "×");
  sn.ValueWithPower(h, "2");
  sn.Print("+" + Q_ + "×" + h + ")×" + kaNumber_ + "+1/2×{" + gw_);
  FormulaLine snw(Line(74));
  // The water term's numbers and the result close on one line.
  snw.Print("               　    -(" + gt_ + "-" + gws_ + ")×" + kaNumber_ + "}×(" + h + "+" + H1_ + "-" + H_);
  snw.Unit(")");
  snw.Print("  = " + Length3(r_.ShearForces[WallEmptyBase]) + " (kN)");

  At(0, 82, "　　　　　　 曲げモーメント");
  FormulaLine m(Line(88));
  m.Print(frost ? "             Ms0-2 = P・h + (1/6・γt・" : "             Ms0-2 = (1/6・γt・");
  MomentSymbols(m, frost ? "h " : "h");
  m.Print(")・" + kaText_ + " + 1/6・{γw");
  FormulaLine mw(Line(95));
  mw.Print("                    - (γt - γws)・" + kaText_ + "}・(h + H1 - H");
  mw.Unit(")3");
  FormulaLine mn(Line(103));
  mn.Print(frost ? "                 　= " + P_ + "×" + h + " + (1/6×" + gt_ + "×"
                 : "               　  = (1/6×" + gt_ + "×");
  MomentNumbers(mn, t_, h);
  mn.Print(")×" + kaNumber_ + "+1/6×{" + gw_);
  FormulaLine mnw(Line(111));
  mnw.Print("                 　 -(" + gt_ + "-" + gws_ + ")×" + kaNumber_ + "}×(" + h + "+" + H1_ + "-" + H_);
  mnw.Unit(")3");
  mnw.Print("  = " + Moment5(r_.BendingMoments[WallEmptyBase]) + " (kN・m)");
}

void Page2::PointCDry(const std::string& h) {
  // Dry c has no water term, so each force takes three lines after its heading and the block ends
  // at 188.
  At(0, 138, "　　　　　　 せん断力");
  FormulaLine s(Line(145));
  s.Print("             Ss0-3 = (1/2・γt・");
  s.SymbolWithPower("h", "h", "2");
  s.Print("+ Q・h)・" + kaText_);
  FormulaLine sn(Line(152));
  sn.Print(std::string(kSubIndent) + "= (1/2×" + gt_ + "×");
  sn.ValueWithPower(h, "2");
  sn.Print("+" + Q_ + "×" + h + ")×" + kaNumber_);
  At(0, 159, std::string(kSubIndent) + "= " + Length3(r_.ShearForces[WallEmptyArbitrary]) + " (kN)");

  At(0, 167, "　　　　　　 曲げモーメント");
  FormulaLine m(Line(174));
  m.Print("              Ms0-3 = (1/6・γt・");
  MomentSymbols(m, "h");
  // Written with the cosine whatever the formula; its value is 1 under Rankine.
  m.Print(")・" + r_.Ka1Label + "・cos" + r_.Delta1Label);
  FormulaLine mn(Line(181));
  mn.Print(std::string(kSubIndent) + "= (1/6×" + gt_ + "×");
  MomentNumbers(mn, t_, h);
  mn.Print(")×" + kaNumber_);
  At(0, 188, std::string(kSubIndent) + "= " + Moment5(r_.BendingMoments[WallEmptyArbitrary]) + " (kN・m)");
}

void Page2::PointCWet(const std::string& h) {
  // Wet c takes four lines per force, like point b, and ends at 202.
  At(0, 138, "　　　　　　 せん断力");
  FormulaLine s(Line(145));
  s.Print("             Ss0-3 = (1/2・γt・");
  s.SymbolWithPower("h", "h", "2");
  s.Print("+ Q・h)・" + kaText_ + " + 1/2・{γw");
  FormulaLine sw(Line(152));
  sw.Print("                    - (γt - γws)・" + kaText_ + "}・(h + H1 - H");
  sw.Unit(")");
  FormulaLine sn(Line(159));
  sn.Print(std::string(kSubIndent) + "= (1/2×" + gt_ + "×");
  sn.ValueWithPower(h, "2");
  sn.Print("+" + Q_ + "×" + h + ")×" + kaNumber_ + "+1/2×{" + gw_);
  FormulaLine snw(Line(166));
  snw.Print("                    -(" + gt_ + "-" + gws_ + ")×" + kaNumber_ + "}×(" + h + "+" + H1_ + "-" + H_);
  snw.Unit(")");
  snw.Print("  = " + Length3(r_.ShearForces[WallEmptyArbitrary]) + " (kN)");

  At(0, 174, "　　　　　　 曲げモーメント");
  FormulaLine m(Line(181));
  m.Print("             Ms0-3 = (1/6・γt・");
  MomentSymbols(m, "h");
  m.Print(")・" + kaText_ + " + 1/6・{γw");
  FormulaLine mw(Line(188));
  mw.Print("                    - (γt - γws)・" + kaText_ + "}・(h + H1 - H");
  mw.Unit(")3");
  FormulaLine mn(Line(195));
  mn.Print(std::string(kSubIndent) + "= (1/6×" + gt_ + "×");
  MomentNumbers(mn, t_, h);
  mn.Print(")×" + kaNumber_ + "+1/6×{" + gw_);
  FormulaLine mnw(Line(202));
  mnw.Print(std::string(kSubIndent) + " -(" + gt_ + "-" + gws_ + ")×" + kaNumber_ + "}×(" + h + "+" + H1_ + "-" +
            H_);
  mnw.Unit(")3");
  mnw.Print("  = " + Moment5(r_.BendingMoments[WallEmptyArbitrary]) + " (kN・m)");
}

}  // namespace

void PrintSec6Page2(ReportContext& ctx) { Page2(ctx).Write(); }

}  // namespace kelmu
