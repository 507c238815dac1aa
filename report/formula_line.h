// The formula-line writer: one line of a formula built from pieces, each put
// where the one before ends by its measured width in the current font.
//
//   FormulaLine line(layout, x0 + 3, y0 + 38);
//   line.Print("= 1/2×" + gamma + "×(" + h + ")");
//   line.Power("2");            // "²" after the bracket; x moves past it
//   line.Print(" = 12.345");
//
// Positions are millimetres on the page, as the layout primitives take them;
// the writer adds no print offset. A power or a unit symbol is drawn with
// PrintUnitSymbol, which sets the font size to the size it is given and
// leaves it so.
#pragma once

#include <string_view>

#include "report/layout.h"

namespace kelmu {

class FormulaLine {
 public:
  FormulaLine(const LayoutContext& ctx, double x, double y) : ctx_(ctx), x_(x), y_(y) {}

  // Where the next piece starts, and the line's top.
  double x() const { return x_; }
  double y() const { return y_; }

  // Width of a piece in the current font (mm); prints nothing.
  double Width(std::string_view piece) const;

  // Prints a piece at the running x and moves x to its end. Returns the x
  // where the piece started.
  double Print(std::string_view piece);

  // A half-size power ("2", "3") right after the pieces so far; the next
  // piece starts after the width of the power's own text at full size, so
  // the power keeps its room.
  void Power(std::string_view code, int size = 11);

  // Prints a piece whose leading word carries a power in the blank that
  // follows it: "sin (θ - θ0 + φ)" with "sin" gives sin² (θ - θ0 + φ).
  // x moves to the piece's end. Returns the x where the piece started.
  double PrintPowered(std::string_view piece, std::string_view word, std::string_view code, int size);

  // A value with a half-size power ("2" or "3") after it, at 11 pt; the
  // next piece starts one blank after the value.
  void ValueWithPower(std::string_view value, std::string_view power);
  // The same, with the next piece `gapMm` after the value instead.
  void ValueWithPower(std::string_view value, std::string_view power, double gapMm);

  // A symbol centred over the width of `span`, with a half-size power after
  // it, at 11 pt; the next piece starts one blank after the symbol.
  void SymbolWithPower(std::string_view symbol, std::string_view span, std::string_view power);

  // A unit or bracket symbol of PrintUnitSymbol at the running x; x stays.
  void Unit(std::string_view code, int size = 11);

  // Moves the running x.
  void JumpTo(double x) { x_ = x; }
  void Advance(double mm) { x_ += mm; }

 private:
  const LayoutContext& ctx_;
  double x_, y_;
};

}  // namespace kelmu
