/*
 * Composes formula pieces from the layout primitives. FractionTwips sizes a bar to the wider of
 * two terms formatted alike, and CentredWithExponent and SymbolOverH build powers and symbol
 * fractions. PrintUnitSymbol sets a base text and a half-size exponent taken from kUnitCodes. Most
 * exported functions just forward to these helpers, and exponent printing ends at the size
 * PrintUnitSymbol was given.
 */
#include "report/typeset.h"

#include <array>

#include "design/numtext.h"

namespace kelmu {

namespace {

constexpr std::string_view kTermPattern = "###0.000";

double FractionTwips(const LayoutContext& ctx, double x, double y, double numerator,
                     std::string_view denominator) {
  const std::string nf = FormatPattern(numerator, kTermPattern);
  // The denominator is parsed and reformatted so that both terms show three decimals.
  const std::string df = FormatPattern(NumericValue(denominator), kTermPattern);
  const double wN = ctx.doc.TextWidth(nf);
  const double wD = ctx.doc.TextWidth(df);
  // Ties land here: both terms are centred over the whole bar, which is 4 mm longer than the
  // denominator.
  if (wD >= wN) {
    const double w = TwipToMm(wD);
    DrawLineMm(ctx, x, y + 2, x + w + 4, y + 2);
    PrintCentred(ctx, x, x + w + 4, y - 2, nf);
    PrintCentred(ctx, x, x + w + 4, y + 2, df);
    // The width is in twips; PrintFraction converts it to mm.
    return wD;
  }
  // A wider numerator: both terms centred over the bar without its 4 mm.
  const double w = TwipToMm(wN);
  DrawLineMm(ctx, x, y + 2, x + w + 4, y + 2);
  PrintCentred(ctx, x, x + w, y - 2, nf);
  PrintCentred(ctx, x, x + w, y + 2, df);
  return wN;
}

void CentredWithExponent(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text,
                         std::string_view exponent) {
  PrintCentred(ctx, x1, x2, y, text);
  const double t = TwipToMm(ctx.doc.TextWidth(text));
  // This is the right end of the centred text. With x1 = 10, x2 = 20 and t = 4, the text spans
  // 13–17 and the exponent starts at 17.
  const double e = x1 + (x2 - x1 - t) / 2 + t;
  PrintUnitSymbol(ctx, e, y, 11, exponent);
}

void SymbolOverH(const LayoutContext& ctx, double x, double y, std::string_view symbol) {
  // Draws a 6 mm bar, with the symbol 1 mm in above it and H 2 mm in below it.
  DrawLineMm(ctx, x, y + 2, x + 6, y + 2);
  PrintAtMm(ctx, x + 1, y - 2, symbol);
  PrintAtMm(ctx, x + 2, y + 2, "H");
}

struct UnitCode {
  std::string_view code;
  std::string_view base;      // empty: a bare exponent after the caller's text
  std::string_view exponent;
  std::string_view measured;  // the text whose extent places the exponent
  // fx and fy are fractions of the measured text's width and height by which the exponent moves
  // right of x and up from y.
  double fx, fy;
};

constexpr std::array<UnitCode, 10> kUnitCodes = {{
    {"m", "m", "3", "m", 0.7, 0.1},
    {"m2", "m", "2", "m", 0.7, 0.1},
    {"cm", "㎝", "2", "㎝", 0.7, 0.1},
    {"mm", "mm", "2", "mm", 0.7, 0.1},
    {")", ")", "2", ")", 0.8, 0.1},
    {")3", ")", "3", ")", 0.8, 0.1},
    {"}2", "}", "2", ")", 0.8, 0.1},
    {"-1", "", "-1", "-1", 0.1, 0.05},
    {"2", "", "2", "2", 0.1, 0.05},
    {"3", "", "3", "3", 0.1, 0.05},
}};

// Each step of a unit symbol is skipped on its own failure.
template <typename F>
void Step(F&& f) {
  // Only std::exception failures are caught, and each step is caught on its own, so one failed
  // step does not stop the later ones.
  try {
    f();
  } catch (const std::exception&) {
  }
}

}  // namespace

double PrintFractionTwips(const LayoutContext& ctx, double x, double y, double numerator,
                          std::string_view denominator) {
  return FractionTwips(ctx, x, y, numerator, denominator);
}

double PrintFraction(const LayoutContext& ctx, double x, double y, double numerator,
                     std::string_view denominator) {
  return TwipToMm(FractionTwips(ctx, x, y, numerator, denominator));
}

void PrintCentredSquared(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text) {
  CentredWithExponent(ctx, x1, x2, y, text, "2");
}

void PrintCentredCubed(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text) {
  CentredWithExponent(ctx, x1, x2, y, text, "3");
}

void PrintX3OverH(const LayoutContext& ctx, double x, double y) { SymbolOverH(ctx, x, y, "X3"); }
void PrintX2OverH(const LayoutContext& ctx, double x, double y) { SymbolOverH(ctx, x, y, "X2"); }

void PrintTwoOverPi(const LayoutContext& ctx, double x, double y) {
  DrawLineMm(ctx, x, y + 2, x + 4, y + 2);
  PrintCentred(ctx, x, x + 4, y - 2, "2");
  PrintCentred(ctx, x, x + 4, y + 2, "π");
}

void PrintUnitSymbol(const LayoutContext& ctx, double x, double y, int size, std::string_view code) {
  PageDocument& doc = ctx.doc;
  Step([&] { doc.SetFontSize(size); });
  const UnitCode* unit = nullptr;
  for (const auto& u : kUnitCodes)
    if (u.code == code) unit = &u;
  // An unknown code returns here with only the font size changed.
  if (!unit) return;
  if (!unit->base.empty()) Step([&] { PrintAtMm(ctx, x, y, unit->base); });
  // The offset is measured at full size, before the halving two steps later.
  Step([&] { doc.SetCurrentX(MmToTwip(x) + unit->fx * doc.TextWidth(unit->measured)); });
  Step([&] { doc.SetCurrentY(MmToTwip(y) - unit->fy * doc.TextHeight(unit->measured)); });
  Step([&] { doc.SetFontSize(float(size) / 2); });
  // Prints at the current X and Y set above, not at x and y.
  Step([&] { doc.Text(unit->exponent); });
  Step([&] { doc.SetFontSize(size); });
}

}  // namespace kelmu
