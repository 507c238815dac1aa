// Formula pieces: numeric fractions with a drawn bar, fixed symbol
// fractions, units and powers with a half-size superscript. Positions in
// millimetres as the layout primitives take them.
#pragma once

#include <string_view>

#include "report/layout.h"

namespace kelmu {

// Numerator over denominator, both shown as "###0.000", the numerator's top
// at y - 2, the bar and the denominator's top at y + 2, the bar 4 mm longer
// than the wider term. Returns the wider term's width (twips / mm); a
// writer advances its x by the millimetre width plus 1.
double PrintFractionTwips(const LayoutContext& ctx, double x, double y, double numerator,
                          std::string_view denominator);
double PrintFraction(const LayoutContext& ctx, double x, double y, double numerator,
                     std::string_view denominator);

// Text centred as PrintCentred, then a superscript "2" / "3" after it.
// Leaves the font size at 11 pt.
void PrintCentredSquared(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text);
void PrintCentredCubed(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text);

// X3 / H, X2 / H and 2 / pi in the caller's font.
void PrintX3OverH(const LayoutContext& ctx, double x, double y);
void PrintX2OverH(const LayoutContext& ctx, double x, double y);
void PrintTwoOverPi(const LayoutContext& ctx, double x, double y);

// Unit or power by code: "m" (m cubed), "m2", "cm", "mm", ")", ")3", "}2",
// and the bare exponents "-1", "2", "3". Sets the font size to `size` and
// leaves it so; any other code only sets the size. Never throws.
void PrintUnitSymbol(const LayoutContext& ctx, double x, double y, int size, std::string_view code);

}  // namespace kelmu
