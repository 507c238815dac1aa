// Texts that the §6 side-wall pages share: the earth-pressure factor of the
// case I wall in a formula ("Ka1・cosδ1", or "Ka" under Rankine) and with its
// numbers, and the display patterns of the values.
#pragma once

#include <string>
#include <string_view>

#include "design/engine.h"
#include "design/options.h"

namespace kelmu {

// Ka1Label, with "・cos" and Delta1Label under Coulomb.
std::string Ka1Text(const EngineResults& r, const CalcOptions& options);
// Ka1 as "###0.000", with "×" and cos delta1 as "0.000" under Coulomb.
std::string Ka1Number(const EngineResults& r, const CalcOptions& options);

// The values the case I wall's formulas show, as they show them.
struct WallTexts {
  WallTexts(const EngineResults& r, const DesignCase& c, const CalcOptions& options);
  std::string H, H1, Q, P;          // heights, the surcharge and the frost-heave load
  std::string Gt, Gws, Gw;          // gamma t, gamma ws, gamma w
  std::string KaText, KaNumber;
};

class FormulaLine;
// "h³ + 1/2・Q・h²" of a moment formula, the symbols centred over `span`.
void MomentSymbols(FormulaLine& line, std::string_view span);
// "h³+1/2×Q×h²" of a moment substitution with the depth h.
void MomentNumbers(FormulaLine& line, const WallTexts& t, const std::string& h);

std::string Length3(double v);   // "###0.000": depths, loads, shears
std::string Weight1(double v);   // "###0.0": unit weights and line loads
std::string Moment5(double v);   // "###0.00000"

}  // namespace kelmu
