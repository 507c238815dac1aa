/*
 * Writes the first loads page and provides the influence-formula printers that other pages reuse.
 * ComputeSec2Loads turns the surcharge computation's flagged results into optionals and applies
 * the reach rule. Write computes them once, stores qW in the results, and prints the embankment
 * item and its figure, then the vehicle item and its figure. PrintInfluenceSymbols places the
 * formula at fixed millimetre columns. PrintInfluenceNumbers instead flows along a FormulaLine and
 * draws the squares' closing parts afterwards, at positions captured on the way.
 */
#include "report/conditions/sec2_page1.h"

#include <cmath>
#include <string>

#include "design/numtext.h"
#include "design/rounding.h"
#include "report/conditions/load_figures.h"
#include "report/formula_line.h"
#include "report/heading.h"
#include "report/layout.h"
#include "report/typeset.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";

std::string F3(double v) { return FormatPattern(v, "###0.000"); }
std::string F2(double v) { return FormatPattern(v, "###0.00"); }
std::string F1(double v) { return FormatPattern(v, "###0.0"); }

// A fraction of numbers, then the gap the formula keeps after it.
void Fraction(const LayoutContext& ctx, FormulaLine& line, double numerator, double denominator) {
  // Advances by PrintFraction's returned value plus 1.
  line.Advance(PrintFraction(ctx, line.x(), line.y(), numerator, NumberText(denominator)) + 1);
}

void TwoOverPi(const LayoutContext& ctx, FormulaLine& line) {
  PrintTwoOverPi(ctx, line.x(), line.y());
  line.Advance(4);
}

class Page1 {
 public:
  explicit Page1(ReportContext& ctx)
      : ctx_(ctx),
        layout_(ctx.Layout()),
        x0_(ctx.PrintOffsetX + kSec2OriginX),
        y0_(ctx.PrintOffsetY + kSec2OriginY) {}

  void Write();

 private:
  void At(double dx, double dy, std::string_view text) { PrintAtMm(layout_, x0_ + dx, y0_ + dy, text); }
  void EmbankmentItem();
  void EmbankmentSurchargeLine();
  void VehicleItem();

  ReportContext& ctx_;
  LayoutContext layout_;
  double x0_, y0_;
  Sec2Loads loads_;
};

void Page1::EmbankmentItem() {
  const DesignCase& c = ctx_.Case;
  At(8, 7, "　　ａ　台形盛土換算等分布載荷重(qW)");
  // The X2 line is printed only when X2 was computed.
  if (loads_.X2)
    At(3, 73,
       "             X2 = X1 + 1/2・(H0・m) = " + F3(c.Value(X1)) + " + 1/2 × (" + F3(c.Value(H0)) + " × " +
           F2(c.Value(m)) + ") = " + F3(*loads_.X2) + " (m)");
  PrintInfluenceSymbols(layout_, x0_, y0_ + 83, true);
  // The numbers need both X2 and H; a missing Iw2 only drops the trailing "= value".
  if (loads_.X2 && loads_.H) PrintInfluenceNumbers(layout_, x0_, y0_ + 93, *loads_.X2, *loads_.H, loads_.Iw2, 3.5);
  EmbankmentSurchargeLine();
}

void Page1::EmbankmentSurchargeLine() {
  const DesignCase& c = ctx_.Case;
  const double y = y0_ + 101;
  FormulaLine line(layout_, x0_ + 3, y);
  line.Print("        qW = γt・H0・Iw = ");
  line.Print(F1(c.Value(GammaT)));
  line.Print(" × " + F3(c.Value(H0)));
  // A missing Iw2 or qW shortens the formula, but the unit still follows wherever the line ends.
  if (loads_.Iw2) line.Print(" × " + F3(*loads_.Iw2));
  if (loads_.qW) line.Print(" = " + F3(*loads_.qW));
  // The unit's two blanks take m² after the width of " (kN/".
  PrintAtMm(layout_, line.x(), y, " (kN/  )");
  // Advancing by the width of " (tf/" lands on the blanks in " (kN/  )", where the m2 symbol is
  // drawn.
  line.Advance(line.Width(" (tf/"));
  line.Unit("m2");
}

void Page1::VehicleItem() {
  const DesignCase& c = ctx_.Case;
  At(3, 117, "　　ｂ　自動車荷重(qQ)");
  // With no vehicle load, qQ is printed as zero and the whole X3 block is skipped.
  if (loads_.q == 0) {
    At(3, 130, "        qQ = 0.000 (kN/㎡)");
    return;
  }
  PrintX3Influence(layout_, c, loads_, x0_, y0_ + 176);

  // The product as computed; the reach rule below then takes it as 0.
  if (loads_.Iw3 && loads_.qQProduct) {
    // chk3 adds the qS1 term to the printed formula, matching how ComputeSec2Loads builds the
    // product.
    if (ctx_.Options.chk3)
      At(3, 200,
         "        qQ = q・Iw + qS1 = " + F1(loads_.q) + " × " + F3(*loads_.Iw3) + " + " + F3(c.Value(qs1)) +
             " = " + F3(*loads_.qQProduct) + " (kN/㎡)");
    else
      At(3, 200,
         "        qQ = q・Iw = " + F1(loads_.q) + " × " + F3(*loads_.Iw3) + " = " + F3(*loads_.qQProduct) +
             " (kN/㎡)");
  }
  // beyondReach is true only when H and X3 are both set, so H holds a value here.
  if (loads_.beyondReach) {
    const double h = *loads_.H, h0 = c.Value(H0);
    At(3, 210, "       ただし、(H + H0) = " + F3(h) + " + " + F3(h0) + " = " + F3(h + h0) + " (m)");
    At(3, 218, "        X3 ≧ (H + H0) となるので");
    At(3, 226, "        qQ = 0.000 (kN/㎡)");
  }
}

void Page1::Write() {
  PageDocument& doc = ctx_.doc;
  doc.SetFontSize(11);
  doc.SetFontName(kFontName);
  loads_ = ComputeSec2Loads(ctx_);
  // Results keep their previous qW when this run could not compute one.
  if (loads_.qW) ctx_.Results.qW = *loads_.qW;

  At(8, 1, NextSectionHeading(ctx_.Report, SecLoads));
  EmbankmentItem();
  DrawEmbankmentLoad(layout_, ctx_.Case, 4, 8.3);

  // The figure leaves 8 pt.
  doc.SetFontSize(11);
  // The font name is set again along with the size before the vehicle item.
  doc.SetFontName(kFontName);
  VehicleItem();
  // The surface-load figure is drawn only when a vehicle class is given.
  if (ctx_.Case.Value(TClass) != 0)
    DrawSurfaceLoad(layout_, ctx_.Case, ctx_.Settings, 4, 19, SurfaceLoadKind::Vehicle);
}

}  // namespace

Sec2Loads ComputeSec2Loads(const ReportContext& ctx) {
  const DesignCase& c = ctx.Case;
  Sec2Loads L;
  L.all = ComputeSurcharges(c, ctx.Options, ctx.Calc, ctx.Settings);
  const Surcharges& s = L.all;
  const double h0 = c.Value(H0);

  // The computation leaves a value it cannot compute at 0; here it is empty.
  if (s.computed.H) L.H = s.H;
  if (s.computed.X2) L.X2 = s.X2;
  if (s.computed.X3) L.X3 = s.X3;
  if (s.computed.Iw2) L.Iw2 = s.Iw2;
  if (s.computed.Iw3) L.Iw3 = s.Iw3;
  if (s.computed.qW) L.qW = s.qW;

  L.q = s.q;
  // Example: H 1.2, H0 0.8 and X3 2.5 give 2.5 ≥ 2.0, so the load is beyond reach and qQ becomes
  // 0.
  L.beyondReach = L.H && L.X3 && *L.X3 >= *L.H + h0;
  if (L.Iw3) {
    if (!L.beyondReach) {
      // Within reach the engine's qQ itself is shown as the product.
      L.qQProduct = s.qQ;
    } else {
      // Only shown, then discarded by the reach rule.
      const double product = L.q * *L.Iw3 + (ctx.Options.chk3 ? c.Value(qs1) : 0.0);
      // Rounded with code 43; a non-finite product stays empty and no qQ line is printed.
      if (std::isfinite(product)) L.qQProduct = RoundValue(product, 43);
    }
  }
  // qQ stays empty when it is within reach and no product exists, that is, when Iw3 is missing.
  if (L.beyondReach)
    L.qQ = 0.0;
  else if (L.qQProduct)
    L.qQ = s.qQ;
  // qM is taken when Iw3 exists or the crowd load qm is zero; otherwise it stays empty.
  if (L.Iw3 || c.Value(qm) == 0) L.qM = s.qM;
  L.qS2 = s.qS2;
  // qL is set only when both qQ and qM are set.
  if (L.qQ && L.qM) L.qL = s.qL;
  return L;
}

void PrintInfluenceSymbols(const LayoutContext& ctx, double x0, double y, bool overX2) {
  auto over = [&](double dx) {
    if (overX2)
      PrintX2OverH(ctx, x0 + dx, y);
    else
      PrintX3OverH(ctx, x0 + dx, y);
  };
  PrintAtMm(ctx, x0 + 18.5, y, "Iw = 1 + (");
  over(39);
  PrintUnitSymbol(ctx, x0 + 46, y, 11, ")");
  PrintAtMm(ctx, x0 + 50, y, "-    { 1 + (");
  PrintTwoOverPi(ctx, x0 + 54, y);
  over(74);
  PrintUnitSymbol(ctx, x0 + 80.5, y, 11, ")");
  PrintAtMm(ctx, x0 + 84, y, "}・tan (");
  PrintUnitSymbol(ctx, x0 + 94.5, y, 11, "-1");
  over(101);
  PrintAtMm(ctx, x0 + 108, y, ") -");
  PrintTwoOverPi(ctx, x0 + 116.5, y);
  PrintAtMm(ctx, x0 + 122, y, "(    )");
  over(125);
}

void PrintInfluenceBarStrokes(const LayoutContext& ctx, double x0, double y) {
  // Each pair is a start and end offset in millimetres for the bar under one fraction or 2/π,
  // matching the symbol columns at 39, 54, 74, 101, 116.5 and 125.
  const double strokes[][2] = {{38.5, 44.5}, {54, 58}, {73.5, 79.5}, {101, 107}, {116, 120}, {124.5, 130.5}};
  for (const auto& s : strokes) DrawLineMm(ctx, x0 + s[0], y, x0 + s[1], y);
}

void PrintInfluenceNumbers(const LayoutContext& ctx, double x0, double y, double X, double H,
                           std::optional<double> iw, double squareOffset) {
  FormulaLine line(ctx, x0 + 3, y);
  line.Print("           = 1 + (");
  Fraction(ctx, line, X, H);
  // Closing squares cannot be printed in flow, so s1, s2 and s3 record where the ")" and "-1"
  // superscripts go. They are drawn after the line, offset by squareOffset or placed 5 mm back.
  const double s1 = line.x() + squareOffset;
  line.Print("    - ");
  TwoOverPi(ctx, line);
  line.Print(" { 1 + (");
  Fraction(ctx, line, X, H);
  const double s2 = line.x() + squareOffset;
  line.Print("     }・tan (");
  const double s3 = line.x() - 5;
  Fraction(ctx, line, X, H);
  line.Print("  ) - ");
  TwoOverPi(ctx, line);
  line.Print("(");
  Fraction(ctx, line, X, H);
  // Without Iw the parenthesis is closed with no result.
  line.Print(iw ? "  ) = " + F3(*iw) : std::string("  )"));
  PrintUnitSymbol(ctx, s1, y, 11, ")");
  PrintUnitSymbol(ctx, s2, y, 11, ")");
  PrintUnitSymbol(ctx, s3, y, 11, "-1");
}

void PrintSec2Page1(ReportContext& ctx) { Page1(ctx).Write(); }

void PrintX3Influence(const LayoutContext& ctx, const DesignCase& c, const Sec2Loads& loads,
                      double x0, double y) {
  if (loads.X3)
    PrintAtMm(ctx, x0 + 3, y,
              "             X3 = X1 + H0・m = " + F3(c.Value(X1)) + " + " + F3(c.Value(H0)) + " × " +
                  F2(c.Value(m)) + " = " + F3(*loads.X3) + " (m)");
  PrintInfluenceSymbols(ctx, x0, y + 8, false);
  PrintInfluenceBarStrokes(ctx, x0, y + 10);
  // The X3 layout uses a square offset of 4, where the X2 line on this page uses 3.5.
  if (loads.X3 && loads.H) PrintInfluenceNumbers(ctx, x0, y + 16, *loads.X3, *loads.H, loads.Iw3, 4);
}

}  // namespace kelmu
