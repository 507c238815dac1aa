#include "report/walls/wall_text.h"

#include "design/numtext.h"

namespace kelmu {

std::string Ka1Text(const EngineResults& r, const CalcOptions& options) {
  return options.Rankine ? r.Ka1Label : r.Ka1Label + "・cos" + r.Delta1Label;
}

std::string Ka1Number(const EngineResults& r, const CalcOptions& options) {
  const std::string ka = FormatPattern(r.Ka1, "###0.000");
  return options.Rankine ? ka : ka + "×" + FormatPattern(r.CosDelta1, "0.000");
}

std::string Length3(double v) { return FormatPattern(v, "###0.000"); }
std::string Weight1(double v) { return FormatPattern(v, "###0.0"); }
std::string Moment5(double v) { return FormatPattern(v, "###0.00000"); }

}  // namespace kelmu
