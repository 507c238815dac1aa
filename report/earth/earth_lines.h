// The blocks that §3 pages 2 and 3 share: the soil terms above and below the
// ground water (P1, P2 over H' or P1', P2' over H), and a resultant with its
// vertical component, each as formula, substitution and result.
#pragma once

#include <string>
#include <vector>

#include "report/layout.h"

namespace kelmu {

// A piece of a formula line, and whether a half-size "2" follows it.
struct FormulaPiece {
  std::string text;
  bool squared = false;
};
// Prints the pieces one after another from (x, y), 11 pt.
void PrintFormulaPieces(const LayoutContext& ctx, double x, double y, const std::vector<FormulaPiece>& pieces);

// Results to three decimals, unit weights and angles to one, each rounded
// half away from zero first.
std::string ShownThree(double v);
std::string ShownOne(double v);

struct SoilTermsBlock {
  std::string p1Name, p2Name;        // "P1 " / "P1'"
  std::string height, water;         // symbols: "H'" and "HH1", or "H" and "H1"
  double heightValue = 0, waterValue = 0;
  double gammaT = 0, gammaWs = 0;
  double p1 = 0, p2 = 0;             // the engine's
};
// Rows at y + 31 to y + 62.
void PrintSoilTerms(const LayoutContext& ctx, double x, double y, const SoilTermsBlock& block);

struct ResultantBlock {
  std::string heading;                     // at y
  std::vector<FormulaPiece> formula;       // at y + 6
  std::vector<FormulaPiece> substitution;  // at y + 12
  std::string resultLead;                  // at y + 18, before Ka
  std::string name, component;             // "Paq", "Pvq"
  std::string deltaLabel;                  // "δ2" or "δ"
  double ka = 0, delta = 0;
  double resultant = 0, vertical = 0;      // the engine's
};
// Heading, formula, substitution and result, then the vertical component
// 30 mm below the heading.
void PrintResultantBlock(const LayoutContext& ctx, double x, double y, const ResultantBlock& block);

// The common opening of the resultant formula and substitution lines.
std::string ResultantFormulaLead(const std::string& name);
inline constexpr const char* kSubstitutionLead = "                             = (1-0)×{";

}  // namespace kelmu
