#include "report/formula_line.h"

#include "report/typeset.h"

namespace kelmu {

double FormulaLine::Width(std::string_view piece) const { return TwipToMm(ctx_.doc.TextWidth(piece)); }

double FormulaLine::Print(std::string_view piece) {
  const double start = x_;
  PrintAtMm(ctx_, x_, y_, piece);
  x_ += Width(piece);
  return start;
}

void FormulaLine::Power(std::string_view code, int size) {
  PrintUnitSymbol(ctx_, x_, y_, size, code);
  x_ += Width(code);
}

double FormulaLine::PrintPowered(std::string_view piece, std::string_view word, std::string_view code,
                                 int size) {
  const double start = Print(piece);
  PrintUnitSymbol(ctx_, start + Width(word), y_, size, code);
  return start;
}

void FormulaLine::Unit(std::string_view code, int size) { PrintUnitSymbol(ctx_, x_, y_, size, code); }

}  // namespace kelmu
