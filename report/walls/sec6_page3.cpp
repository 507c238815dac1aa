#include <string>

#include "design/earth.h"
#include "design/numtext.h"
#include "report/formula_line.h"
#include "report/layout.h"
#include "report/typeset.h"
#include "report/walls/sec6.h"
#include "report/walls/wall_text.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
constexpr const char* kIndent = "　　　　　　 ";          // 6 full, 1 half
constexpr const char* kSubIndent = "　　　　　　       ";  // 6 full, 7 half

// One check point of the full channel's wall: a (two thirds of H), b (the
// foot) or c (the extra depth).
struct FullPoint {
  CheckPoint point;
  char number;            // of the force names Ss1-n, Ms1-n
  std::string depth;      // h, H or y as shown
  std::string water;      // h' = h - F as shown (the page with inner water)
};

class Page3 {
 public:
  Page3(ReportContext& ctx, bool inner)
      : ctx_(ctx), r_(ctx.Results), c_(ctx.Case), layout_(ctx.Layout()), t_(ctx.Results, ctx.Case, ctx.Options),
        x0_(ctx.PrintOffsetX - 1), y0_(ctx.PrintOffsetY + 32), caseII_(ctx.Options.CaseII),
        rankine_(ctx.Options.Rankine), inner_(inner) {
    // Case III's backfill: Ka1, or Ka30 where Ka1 is larger.
    K_ = Length3(r_.Kc);
    if (!rankine_) K_ += "×" + FormatPattern(r_.CosDelta1, "0.000");
  }
  void Write();

 private:
  double W(std::string_view text) const { return TwipToMm(ctx_.doc.TextWidth(text)); }
  void At(double dx, double dy, std::string_view text) { PrintAtMm(layout_, x0_ + dx, y0_ + dy, text); }
  FormulaLine Line(double dy) { return FormulaLine(layout_, x0_ + 3, y0_ + dy); }
  // "h" (or "h'") with its power at x0 + 3 + the width of `before`.
  void SymbolAt(const std::string& before, double dy, std::string_view base, std::string_view power) {
    const double x = x0_ + 3 + W(before);
    if (power == "3")
      PrintCentredCubed(layout_, x, x + W(base), y0_ + dy, base);
    else
      PrintCentredSquared(layout_, x, x + W(base), y0_ + dy, base);
  }
  std::string KaLabel() const {
    return rankine_ ? r_.Ka1Label : r_.Ka1Label + "・cos" + r_.Delta1Label;
  }
  std::string Shear(const FullPoint& p) const { return Length3(r_.ShearForces[p.point]); }
  std::string Moment(const FullPoint& p) const { return Moment5(r_.BendingMoments[p.point]); }

  void WithoutInnerWater(const FullPoint points[], int count);
  void FormulaLines(const FullPoint& p, double dyShear, double dyMoment);
  void ValueLines(const FullPoint& p, double dyShear, double dyMoment);
  void WithInnerWater(const FullPoint points[], int count);
  void WaterLine(const FullPoint& p, double dy, bool moment);

  ReportContext& ctx_;
  const EngineResults& r_;
  const DesignCase& c_;
  LayoutContext layout_;
  const WallTexts t_;
  double x0_, y0_;
  bool caseII_, rankine_, inner_;
  std::string K_;
};

void Page3::Write() {
  ctx_.doc.SetFontSize(11);
  ctx_.doc.SetFontName(kFontName);
  // Point a is two thirds of the H printed, which with rounded
  // intermediates can be a digit off the depth the forces were taken at.
  const double a = WallFullTwoThirdsDepth(r_.H, ctx_.Settings.RoundIntermediates != 0);
  const FullPoint points[] = {
      {WallFullTwoThirds, '1', Length3(a), Length3(InnerWaterDepth(r_.H, a, c_.F))},
      {WallFullBase, '2', Length3(r_.Depth[WallFullBase]), Length3(r_.InnerDepth[WallFullBase])},
      {WallFullArbitrary, '3', Length3(r_.Depth[WallFullArbitrary]), Length3(r_.InnerDepth[WallFullArbitrary])},
  };
  const int count = r_.Depth[WallFullArbitrary] != 0 ? 3 : 2;
  At(0, 0, caseII_ ? "　　　　　 ２ ケースⅡ　側壁満水時の断面力の検討（側壁の埋め戻し土の反力が期待できない場合）"
                   : "　　　　　 ２ ケースⅢ　側壁満水時の断面力の検討（側壁の埋め戻し土の反力が期待できる場合）");
  if (inner_)
    WithInnerWater(points, count);
  else
    WithoutInnerWater(points, count);
}

// --- without an inner water level: the water reaches the wall top ---------

void Page3::WithoutInnerWater(const FullPoint points[], int count) {
  if (!caseII_ && r_.KcCapped) {
    At(0, 7,
       "　　　 　　  （土圧係数 " + r_.Ka1Label + "は内部摩擦角30°の場合の値を上限とするので " + r_.Ka1Label + "=" +
           Length3(r_.Ka30) + " とする。）");
    y0_ += 7;
  }
  const FullPoint& a = points[0];
  At(0, 7, "　　　　　　ａ 天端より H×2/3 の点において検討する。");
  At(3, 14, "　　　　　　    H = " + t_.H + " (m)" + "  h = H × 2/3 = " + a.depth + " (m)");
  At(0, 21, "　　　　　　 せん断力");
  At(0, 42, "　　　　　　 曲げモーメント");
  FormulaLines(a, 28, 49);
  ValueLines(a, 35, 57);

  const FullPoint& b = points[1];
  At(0, 65, "　　　　　　ｂ 天端より " + b.depth + " (m)の点において検討する。");
  At(3, 72, "　　　　　　     H = h = " + b.depth + " (m)");
  At(0, 80, "　　　　　　 せん断力");
  At(0, 102, "　　　　　　 曲げモーメント");
  FormulaLines(b, 87, 110);
  ValueLines(b, 94, 118);
  if (count < 3) return;

  const FullPoint& c = points[2];
  At(0, 125, "　　　　　　ｃ 天端より" + c.depth + " (m)の点において検討する。");
  At(3, 132, "　　　　　　     h = " + c.depth + " (m)");
  At(0, 140, "　　　　　　 せん断力");
  At(0, 162, "　　　　　　 曲げモーメント");
  FormulaLines(c, 147, 169);
  ValueLines(c, 154, 176);
}

// The formula texts leave two blanks where "h" and its power stand; at point
// b the minus sign has no blank after it, and the moment of point c opens
// with half-width blanks.
void Page3::FormulaLines(const FullPoint& p, double dyShear, double dyMoment) {
  const bool b = p.point == WallFullBase;
  const std::string minus = b ? "-" : "- ";
  for (const bool moment : {false, true}) {
    const std::string prefix =
        std::string(moment && p.point == WallFullArbitrary ? "             " : kIndent) + (moment ? "M" : "S") +
        "s1-" + p.number + (moment ? " = 1/6・γw・" : " = 1/2・γw・");
    const double dy = moment ? dyMoment : dyShear;
    const std::string power = moment ? "3" : "2";
    if (caseII_) {
      // Point a's shear has its power right after the text.
      At(3, dy, !moment && p.point == WallFullTwoThirds ? prefix : prefix + "  ");
      SymbolAt(prefix, dy, "h", power);
      continue;
    }
    const std::string second = prefix + "  " + minus + (moment ? "1/6・γt・" : "1/2・γt・");
    At(3, dy, second + "  ・" + KaLabel());
    SymbolAt(prefix, dy, "h", power);
    SymbolAt(second, dy, "h", power);
  }
}

void Page3::ValueLines(const FullPoint& p, double dyShear, double dyMoment) {
  const bool b = p.point == WallFullBase;
  const double gap = b ? 1 : 0;
  for (const bool moment : {false, true}) {
    const std::string power = moment ? "3" : "2";
    std::string lead = b ? "　　　　　　　　   = " : kSubIndent + std::string("= ");
    if (caseII_ && !moment && p.point == WallFullTwoThirds) lead = "　　　　　　 = ";
    FormulaLine line = Line(moment ? dyMoment : dyShear);
    line.Print(lead + (moment ? "1/6×" : "1/2×") + t_.Gw + "×");
    line.ValueWithPower(p.depth, power, gap);
    const std::string result = moment ? " = " + Moment(p) + " (kN・m)" : " = " + Shear(p) + " (kN)";
    if (caseII_) {
      line.Print(result);
      continue;
    }
    line.Print(std::string(b ? "" : " ") + (moment ? "-1/6×" : "-1/2×") + t_.Gt + "×");
    line.ValueWithPower(p.depth, power, gap);
    // Point a's moment joins its factor to the result without a blank.
    const bool joined = moment && p.point == WallFullTwoThirds;
    line.Print((b || joined ? "×" : " ×") + K_ + result);
  }
}

// --- with an inner water level F below the wall top ------------------------

void Page3::WithInnerWater(const FullPoint points[], int count) {
  At(0, 7, "　　　　　 　　　　　（側壁内側に作用する内水位 h' がある場合）");
  if (!caseII_ && r_.KcCapped) {
    At(0, 14, "　　　 　　  （土圧係数 Kaは内部摩擦角30°の場合の値を上限とするので Ka = " + Length3(r_.Ka30) +
                  " とする。）");
    y0_ += 7;
  }
  // The powers stand where point a's texts leave their gaps, at every point.
  const std::string shearAt = std::string(kIndent) + "Ss1-1 = 1/2・γw・";
  const std::string momentAt = std::string(kIndent) + "Ms1-1 = 1/6・γw・";
  const double shearSecond = W(shearAt) + W("   -1/2・γt・");
  const double momentSecond = W(std::string(kIndent) + "Ms1-1 = 1/6・γw") + W("・   -1/6・γt・");
  const char* letters[] = {"ａ", "ｂ", "ｃ"};
  for (int i = 0; i < count; ++i) {
    const FullPoint& p = points[i];
    const double base = 56.0 * i;
    if (i == 0) {
      At(0, 14, "　　　　　　ａ 天端より H×2/3 の点において検討する。");
      At(3, 21, "　　　　　　    H = " + t_.H + " (m)" + "  h = H × 2/3 = " + p.depth + " (m)" + "  h' = h - F = " +
                    p.water + " (m)");
    } else {
      At(0, base + 14, std::string("　　　　　　") + letters[i] + " 天端より" + (i == 1 ? " " : "") + p.depth +
                           " (m)の点において検討する。");
      At(3, base + 21, "　　　　　　     h = " + p.depth + " (m)" + "  h' = h - F = " + p.water + " (m)");
    }
    At(0, base + 28, "　　　　　　 せん断力");
    At(0, base + 49, "　　　　　　 曲げモーメント");
    const std::string tail = caseII_ ? " = 1/2・γw・  " : " = 1/2・γw・   -1/2・γt・  ・" + KaLabel();
    const std::string momentTail = caseII_ ? " = 1/6・γw・  " : " = 1/6・γw・   -1/6・γt・  ・" + KaLabel();
    At(3, base + 35, std::string(kIndent) + "Ss1-" + p.number + tail);
    At(3, base + 56, std::string(kIndent) + "Ms1-" + p.number + momentTail);
    SymbolAt(shearAt, base + 35, "h'", "2");
    SymbolAt(momentAt, base + 56, "h'", "3");
    if (!caseII_) {
      const double x = x0_ + 3;
      PrintCentredSquared(layout_, x + shearSecond, x + shearSecond + W("h"), y0_ + base + 35, "h");
      PrintCentredCubed(layout_, x + momentSecond, x + momentSecond + W("h"), y0_ + base + 56, "h");
    }
    WaterLine(p, base + 42, false);
    // Point a's moment value stands 5 mm below its formula, the others 7.
    WaterLine(p, i == 0 ? 61 : base + 63, true);
  }
}

// The value line of the water term in h' less, in case III, the backfill in
// h; each power is followed by 1 mm.
void Page3::WaterLine(const FullPoint& p, double dy, bool moment) {
  const std::string power = moment ? "3" : "2";
  FormulaLine line = Line(dy);
  line.Print(std::string(kSubIndent) + (moment ? "= 1/6×" : "= 1/2×") + t_.Gw + "×");
  line.ValueWithPower(p.water, power, 1);
  const std::string result = moment ? " = " + Moment(p) + " (kN・m)" : " = " + Shear(p) + " (kN)";
  if (caseII_) {
    line.Print(result);
    return;
  }
  line.Print((moment ? "-1/6×" : "-1/2×") + t_.Gt + "×");
  line.ValueWithPower(p.depth, power, 1);
  line.Print("×" + K_ + result);
}

}  // namespace

void PrintSec6Page3(ReportContext& ctx) { Page3(ctx, false).Write(); }
void PrintSec6Page3WithF(ReportContext& ctx) { Page3(ctx, true).Write(); }

}  // namespace kelmu
