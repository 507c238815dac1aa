/*
 * Prints pages 2 and 3 of §3, the active earth pressure: first the soil pressure terms, then a
 * series of resultant blocks. Each block has a heading, a formula, a substitution built from the
 * engine's numbers, and the resultant with its vertical component. Block fills the fields that all
 * blocks share from EngineResults (Ka2, Delta2 and its label). Each page then adds the heading,
 * formula and substitution before PrintResultantBlock lays the block out at a fixed distance below
 * the page's base y0. The CalcOptions flags decide which formula form is used and whether the
 * surcharge Q is shown as zero or as qW.
 */
#include <string>

#include "design/numtext.h"
#include "report/earth/earth_lines.h"
#include "report/earth/sec3.h"
#include "report/layout.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
// Closes every surcharge formula on both pages; r.Ka2Label is appended right after it.
constexpr const char* kSurchargeTail = "・(sin θ/sin(θ + i))}・";

// Widths measured later through ctx.doc use this font and size, so each page calls this before it
// prints anything.
void SetFont(ReportContext& ctx) {
  ctx.doc.SetFontName(kFontName);
  ctx.doc.SetFontSize(11);
}

// A block's result and component lines from the engine's values.
ResultantBlock Block(const EngineResults& r, const char* lead, const char* name, const char* component,
                     double resultant, double vertical) {
  // Only the fields shared by all blocks are set here; heading, formula and substitution stay
  // empty for the caller to fill.
  ResultantBlock b;
  b.resultLead = lead;
  b.name = name;
  b.component = component;
  b.deltaLabel = r.Delta2Label;
  b.ka = r.Ka2;
  b.delta = r.Delta2;
  b.resultant = resultant;
  b.vertical = vertical;
  return b;
}
// The sin ratio with 90.0 and 0.0 already substituted, used as the result lead of every page 2
// block.
constexpr const char* kLead = "                             ×(sin 90.0/sin(90.0+0.0))}×";
// Page 3 has a blank after "90.0+".
constexpr const char* kLeadPage3 = "                             ×(sin 90.0/sin(90.0+ 0.0))}×";

// The surcharge term of a substitution: 0 when the option leaves it out.
std::string Surcharge(bool zero, double q) { return zero ? FormatPattern(0, "#0.000") : ShownThree(q); }

}  // namespace

void PrintSec3Page2(ReportContext& ctx) {
  SetFont(ctx);
  const LayoutContext layout = ctx.Layout();
  const DesignCase& c = ctx.Case;
  const EngineResults& r = ctx.Results;
  const CalcOptions& o = ctx.Options;
  // x is the print offset plus 8 mm. Every y below is y0 plus a fixed distance, so the two blocks
  // stand 74 and 124 mm below y0.
  const double x = ctx.PrintOffsetX + 5 + 3, y0 = ctx.PrintOffsetY + 20;
  // h is H' with three decimals and gt is γt with one; both are reused in every substitution on
  // this page.
  const std::string h = ShownThree(r.HPrime), gt = ShownOne(c.Value(GammaT));

  PrintAtMm(layout, x, y0 + 1, "　　　　主動土圧");
  PrintAtMm(layout, x, y0 + 7, "　　　　　　鉛直震度  Kv = 0");
  auto plain = [](double v) { return FormatPattern(v, "#0.000"); };
  PrintAtMm(layout, x, y0 + 19,
            "           H'  = HH + T3 = " + plain(c.Value(HH)) + " + " + plain(c.Value(T3)) + " = " +
                plain(r.HPrime) + " (m)");
  // Page 2 labels the terms P1 and P2 and takes its heights from H' and HH1.
  PrintSoilTerms(layout, x, y0,
                 {"P1 ", "P2 ", "H'", "HH1", r.HPrime, c.Value(HH1), c.Value(GammaT), c.Value(GammaWs), r.P1, r.P2});

  ResultantBlock bearing = Block(r, kLead, "Paq", "Pvq", r.Paq, r.Pvq);
  bearing.heading = "         (1)基礎地盤支持力の検討の場合";
  // KisoKDry gives a two-entry formula with 1/2・γt・H' in place of P1 + P2, and a matching
  // two-entry substitution. The first entry of each carries the true flag.
  if (o.KisoKDry) {
    bearing.formula = {{ResultantFormulaLead("Paq") + "1/2・γt・H'", true},
                       {std::string(" + Q・H'") + kSurchargeTail + r.Ka2Label}};
    bearing.substitution = {{kSubstitutionLead + std::string("1/2×") + gt + "×" + h, true},
                            {"+" + ShownThree(r.Q) + "×" + h}};
  } else {
    bearing.formula = {{ResultantFormulaLead("Paq") + "P1 + P2 + Q・H'" + kSurchargeTail + r.Ka2Label}};
    bearing.substitution = {
        {kSubstitutionLead + ShownThree(r.P1) + "+" + ShownThree(r.P2) + "+" + ShownThree(r.Q) + "×" + h}};
  }
  PrintResultantBlock(layout, x, y0 + 74, bearing);

  // FujoQZero decides both the heading's note and whether the surcharge term shows 0 or qW.
  ResultantBlock uplift = Block(r, kLead, "Paf", "Pvf", r.Paf, r.Pvf);
  uplift.heading = o.FujoQZero ? "         (2)浮上に対する検討の場合 (Q = 0 として計算)"
                               : "         (2)浮上に対する検討の場合 (Q = qW として計算)";
  uplift.formula = {{ResultantFormulaLead("Paf") + "P1 + P2 + Q・H'" + kSurchargeTail + r.Ka2Label}};
  uplift.substitution = {{kSubstitutionLead + ShownThree(r.P1) + "+" + ShownThree(r.P2) + "+" +
                          Surcharge(o.FujoQZero, r.qW) + "×" + h}};
  PrintResultantBlock(layout, x, y0 + 124, uplift);
}

void PrintSec3Page3(ReportContext& ctx) {
  SetFont(ctx);
  const LayoutContext layout = ctx.Layout();
  const DesignCase& c = ctx.Case;
  const EngineResults& r = ctx.Results;
  const CalcOptions& o = ctx.Options;
  // Page 2's layout 30 mm higher: the first line stands where page 2's does.
  const double x = ctx.PrintOffsetX + 5 + 3, y0 = ctx.PrintOffsetY + 20 - 30;
  // Page 3 substitutes H instead of H', so h here is r.H.
  const std::string h = ShownThree(r.H), gt = ShownOne(c.Value(GammaT));

  // The primed terms P1' and P2' go with H and with H1 taken from the results.
  PrintSoilTerms(layout, x, y0,
                 {"P1'", "P2'", "H", "H1", r.H, r.H1, c.Value(GammaT), c.Value(GammaWs), r.P1Prime, r.P2Prime});

  ResultantBlock caseI = Block(r, kLeadPage3, "Pa1", "Pv1", r.Pa1, r.Pv1);
  caseI.heading = "         (3)ケースⅠの場合";
  caseI.formula = {{ResultantFormulaLead("Pa1") + "P1' + P2' + Q・H" + kSurchargeTail + r.Ka2Label}};
  caseI.substitution = {{kSubstitutionLead + ShownThree(r.P1Prime) + "+" + ShownThree(r.P2Prime) + "+" +
                         ShownThree(r.Q) + "×" + h}};
  PrintResultantBlock(layout, x, y0 + 74, caseI);

  // With CaseII the resultants are printed as fixed zero lines at the place the case III block
  // would take, and the page ends there.
  if (o.CaseII) {
    PrintAtMm(layout, x, y0 + 124, "         (4)ケースⅡの場合");
    PrintAtMm(layout, x, y0 + 130, "           常時主動土圧　Pa2 = 0  (kN/m)");
    PrintAtMm(layout, x, y0 + 136, "           鉛直成分　　　Pv2 = 0  (kN/m)");
    return;
  }
  // Case III reuses the Pa2 and Pv2 names and values, with the same two-entry formula form as the
  // dry bearing case on page 2.
  ResultantBlock full = Block(r, kLeadPage3, "Pa2", "Pv2", r.Pa2, r.Pv2);
  full.heading = o.Case3QZero ? "         (4)ケースⅢの場合 (Q = 0 として計算)"
                              : "         (4)ケースⅢの場合 (Q = qW として計算)";
  full.formula = {{ResultantFormulaLead("Pa2") + "1/2・γt・H", true},
                  {std::string(" + Q・H") + kSurchargeTail + r.Ka2Label}};
  full.substitution = {{kSubstitutionLead + std::string("1/2×") + gt + "×" + h, true},
                       {"+" + Surcharge(o.Case3QZero, r.qW) + "×" + h}};
  PrintResultantBlock(layout, x, y0 + 124, full);
}

}  // namespace kelmu
