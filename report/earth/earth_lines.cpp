/*
 * Prints the shared §3 formula blocks as text rows at fixed millimetre offsets below a base point.
 * Formula pieces are chained on one FormulaLine so that each piece continues where the previous
 * one ended. The displayed numbers are the engine's values, rounded and formatted here rather than
 * recomputed.
 */
#include "report/earth/earth_lines.h"

#include "design/numtext.h"
#include "design/rounding.h"
#include "report/formula_line.h"

namespace kelmu {

void PrintFormulaPieces(const LayoutContext& ctx, double x, double y, const std::vector<FormulaPiece>& pieces) {
  FormulaLine line(ctx, x, y);
  for (const auto& p : pieces) {
    line.Print(p.text);
    // The squared mark is printed right after its piece, so it sits at that piece's end.
    if (p.squared) line.Power("2", 11);
  }
}

// Rounds first, then formats, so the pattern only has to pad to the shown decimals.
std::string ShownThree(double v) { return FormatPattern(RoundValue(v, 43), "#0.000"); }
std::string ShownOne(double v) { return FormatPattern(RoundValue(v, 41), "#0.0"); }

void PrintSoilTerms(const LayoutContext& ctx, double x, double y, const SoilTermsBlock& b) {
  const std::string h = ShownThree(b.heightValue), w = ShownThree(b.waterValue);
  // The same bracketed difference is reused in both the P1 and P2 formula rows.
  const std::string diff = "(" + b.height + " - " + b.water + ")";
  PrintFormulaPieces(ctx, x, y + 31, {{"           " + b.p1Name + " = 1/2・γt・" + diff, true}});
  // The unit weight stands here as entered, unrounded.
  PrintFormulaPieces(ctx, x, y + 38,
                     {{"               = 1/2×" + FormatPattern(b.gammaT, "#0.0") + "×(" + h + "-" + w + ")", true}});
  PrintAtMm(ctx, x, y + 44, "               = " + ShownThree(b.p1));
  PrintAtMm(ctx, x, y + 50,
            "           " + b.p2Name + " = (" + b.water + ")/2・{" + diff + "・γt + " + diff + "・γt + " +
                b.water + "・γws}");
  // Rounded by ShownOne here, unlike the unrounded unit weight in the row at y + 38.
  const std::string gt = ShownOne(b.gammaT);
  PrintAtMm(ctx, x, y + 56,
            "               = " + w + "/2×{(" + h + "-" + w + ")×" + gt + "+(" + h + "-" + w + ")×" + gt + "+" + w +
                "×" + ShownOne(b.gammaWs) + "}");
  PrintAtMm(ctx, x, y + 62, "               = " + ShownThree(b.p2));
}

std::string ResultantFormulaLead(const std::string& name) {
  return "           常時主動土圧  " + name + " = (1 - Kv){";
}

// Nothing is printed at y + 24, which leaves a blank row between the result and the vertical
// component.
void PrintResultantBlock(const LayoutContext& ctx, double x, double y, const ResultantBlock& b) {
  PrintAtMm(ctx, x, y, b.heading);
  PrintFormulaPieces(ctx, x, y + 6, b.formula);
  PrintFormulaPieces(ctx, x, y + 12, b.substitution);
  PrintAtMm(ctx, x, y + 18, b.resultLead + ShownThree(b.ka) + " = " + ShownThree(b.resultant) + "  (kN/m)");
  PrintAtMm(ctx, x, y + 30,
            "           鉛直成分　　  " + b.component + " = " + b.name + "・sin(" + b.deltaLabel + " + 90.0 - θ)");
  // θ is fixed at 90.0 in the substitution, so the row shows sin(δ). The printed vertical value
  // comes from the block, not from this expression.
  PrintAtMm(ctx, x, y + 36,
            "           　　　　　　      = " + ShownThree(b.resultant) + "×sin(" + ShownOne(b.delta) +
                "+90.0-90.0) = " + ShownThree(b.vertical) + "  (kN/m)");
}

}  // namespace kelmu
