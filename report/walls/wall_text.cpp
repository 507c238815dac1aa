#include "report/walls/wall_text.h"

#include "design/numtext.h"
#include "report/formula_line.h"

namespace kelmu {

std::string Ka1Text(const EngineResults& r, const CalcOptions& options) {
  return options.Rankine ? r.Ka1Label : r.Ka1Label + "・cos" + r.Delta1Label;
}

std::string Ka1Number(const EngineResults& r, const CalcOptions& options) {
  const std::string ka = FormatPattern(r.Ka1, "###0.000");
  return options.Rankine ? ka : ka + "×" + FormatPattern(r.CosDelta1, "0.000");
}

// Each member is formatted once here, so every page prints the same digits. H, H1 and Q come from
// the engine results; P and the three unit weights come from the case.
WallTexts::WallTexts(const EngineResults& r, const DesignCase& c, const CalcOptions& options)
    : H(Length3(r.H)), H1(Length3(r.H1)), Q(Length3(r.WallQ)), P(Weight1(c.P)),
      Gt(Weight1(c.Value(GammaT))), Gws(Weight1(c.Value(GammaWs))), Gw(Weight1(c.Value(GammaW))),
      KaText(Ka1Text(r, options)), KaNumber(Ka1Number(r, options)) {}

void MomentSymbols(FormulaLine& line, std::string_view span) {
  line.SymbolWithPower("h", span, "3");
  line.Print("+ 1/2・Q・");
  line.SymbolWithPower("h", span, "2");
}

// The depth h is passed in already formatted, and the surcharge comes from t.Q. The result matches
// the pieces that MomentSymbols prints.
void MomentNumbers(FormulaLine& line, const WallTexts& t, const std::string& h) {
  line.ValueWithPower(h, "3");
  line.Print("+1/2×" + t.Q + "×");
  line.ValueWithPower(h, "2");
}

std::string Length3(double v) { return FormatPattern(v, "###0.000"); }
std::string Weight1(double v) { return FormatPattern(v, "###0.0"); }
std::string Moment5(double v) { return FormatPattern(v, "###0.00000"); }

}  // namespace kelmu
