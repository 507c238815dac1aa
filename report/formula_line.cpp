/*
 * Implements FormulaLine's running x. Each method measures its text with the document's current
 * font through TextWidth, converts twips to millimetres, and moves x by that width. A width
 * therefore depends on the font and size set last. PrintUnitSymbol sets the size it is given, so a
 * power or unit changes the size that later pieces are measured and printed in.
 */
#include "report/formula_line.h"

#include "report/typeset.h"

#include <string>

namespace kelmu {

// TextWidth returns twips; dividing by 56.7 gives millimetres.
double FormulaLine::Width(std::string_view piece) const { return TwipToMm(ctx_.doc.TextWidth(piece)); }

// The start is returned so that a caller can place a power relative to the piece, as PrintPowered
// does.
double FormulaLine::Print(std::string_view piece) {
  const double start = x_;
  PrintAtMm(ctx_, x_, y_, piece);
  x_ += Width(piece);
  return start;
}

void FormulaLine::Power(std::string_view code, int size) {
  PrintUnitSymbol(ctx_, x_, y_, size, code);
  // Measured after PrintUnitSymbol has set the size to `size`, so the room kept for the power is
  // the code's width at that size.
  x_ += Width(code);
}

double FormulaLine::PrintPowered(std::string_view piece, std::string_view word, std::string_view code,
                                 int size) {
  const double start = Print(piece);
  // The power goes right after the leading word, into the blank that follows it. x stays at the
  // end of the piece that Print left.
  PrintUnitSymbol(ctx_, start + Width(word), y_, size, code);
  return start;
}

namespace {
void CentredWithPower(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text,
                      std::string_view power) {
  // Only "3" draws a cube. Any other power text draws a square.
  if (power == "3")
    PrintCentredCubed(ctx, x1, x2, y, text);
  else
    PrintCentredSquared(ctx, x1, x2, y, text);
}
}  // namespace

void FormulaLine::ValueWithPower(std::string_view value, std::string_view power) {
  const double start = x_;
  CentredWithPower(ctx_, start, start + Width(value), y_, value, power);
  // x moves by the value plus one blank, measured together.
  x_ = start + Width(std::string(value) + " ");
}

void FormulaLine::ValueWithPower(std::string_view value, std::string_view power, double gapMm) {
  const double start = x_;
  CentredWithPower(ctx_, start, start + Width(value), y_, value, power);
  x_ = start + Width(value) + gapMm;
}

void FormulaLine::SymbolWithPower(std::string_view symbol, std::string_view span, std::string_view power) {
  const double start = x_;
  // The symbol is centred over span's width, but x moves by the symbol's width plus a blank, not
  // by the span.
  CentredWithPower(ctx_, start, start + Width(span), y_, symbol, power);
  x_ = start + Width(std::string(symbol) + " ");
}

// Unlike Power, x stays, so the caller advances past the symbol itself.
void FormulaLine::Unit(std::string_view code, int size) { PrintUnitSymbol(ctx_, x_, y_, size, code); }

}  // namespace kelmu
