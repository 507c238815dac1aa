#include <optional>
#include <string>

#include "design/numtext.h"
#include "design/rounding.h"
#include "report/earth/earth_lines.h"
#include "report/earth/sec3.h"
#include "report/formula_line.h"
#include "report/heading.h"
#include "report/layout.h"
#include "report/typeset.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";

std::string Angle(double degrees) { return ShownOne(degrees); }

// The texts of one Coulomb coefficient, Ka1 or Ka2, where the two differ.
struct CoulombForm {
  double dy;                   // the block's offset below the Ka1 block
  std::string index;           // "1" or "2"
  std::string closing;         // delta and what follows it before the root
  std::string delta;           // delta in the lines under the root
  std::string phi;             // phi in the lines under the root
  std::string numeratorPhi;    // phi in the numerator
  std::optional<double> ka;    // empty when it could not be computed
};

class Page1 {
 public:
  explicit Page1(ReportContext& ctx)
      : ctx_(ctx), r_(ctx.Results), layout_(ctx.Layout()),
        x0_(ctx.PrintOffsetX + 5), y0_(ctx.PrintOffsetY + 20) {}
  void Write();

 private:
  double X(double dx) const { return x0_ + dx; }
  double Y(double dy) const { return y0_ + dy; }
  void At(double dx, double dy, std::string_view text) { PrintAtMm(layout_, X(dx), Y(dy), text); }
  void Font(double size) {
    ctx_.doc.SetFontName(kFontName);
    ctx_.doc.SetFontSize(size);
  }
  void BatterAndFriction();
  void Ka1Titles();
  void Ka2Titles();
  void CoulombFormula(const CoulombForm& f);
  void Root(double x, double yFoot, double yTop, double xEnd);
  void RankineBlock(double yK);
  std::optional<double> Ka(double v) const {
    return r_.CoefficientsComputed ? std::optional<double>(v) : std::nullopt;
  }

  ReportContext& ctx_;
  const EngineResults& r_;
  LayoutContext layout_;
  double x0_, y0_;
};

void Page1::Write() {
  Font(11);
  const bool coulomb = !ctx_.Options.Rankine;
  At(10, 1, NextSectionHeading(ctx_.Report, SecEarthPressure, coulomb));
  if (!coulomb) {
    At(3, 7, "　　　　　　［ランキン土圧公式による］");
    RankineBlock(-60);
    return;
  }
  At(3, 7, "　　　　　　［クーロン土圧公式による］");
  BatterAndFriction();
  // The engine takes Coulomb only for a friction angle that is not 0.
  if (r_.Delta2 == 0) {
    RankineBlock(0);
    return;
  }
  Ka1Titles();
  Font(10);
  const std::string phi = Angle(ctx_.Case.Value(Phi));
  CoulombFormula({0, "1", Angle(r_.Delta1) + ")×{1+", Angle(r_.Delta1), phi, phi, Ka(r_.Ka1)});
  Font(11);
  Ka2Titles();
  Font(10);
  // The numerator shows phi as stored, to one decimal.
  const std::string storedPhi = FormatPattern(ctx_.Case.Value(Phi), "#0.0");
  CoulombFormula({75, "2", Angle(r_.Delta2) + ")×{1 + ", Angle(r_.Delta2), phi, storedPhi, Ka(r_.Ka2)});
}

void Page1::BatterAndFriction() {
  const DesignCase& c = ctx_.Case;
  auto plain = [](double v) { return FormatPattern(v, "#0.000"); };
  At(3, 19, "　　　　壁面の傾斜　１：n = HH：(T2 - T1)");
  At(3, 25, "　　　　　　　　　　　　n = (T2 - T1) / HH");
  At(3, 31, "　　　　　　　　　　　　  = (" + plain(c.Value(T2)) + " - " + plain(c.Value(T1)) + ") / " +
                plain(c.Value(HH)) + " = " + ShownThree(r_.WallSlopeN));
  At(3, 43, "　　　　壁面摩擦角（土とコンクリート）　δ1");
  At(3, 49, "　　　　　　　　　　　δ1 = 2/3・φ = " + Angle(r_.Delta1) + " (°)");
  At(3, 61, "　　　　壁面摩擦角（土と土）　δ2");
  if (r_.Delta2Reduced) {
    At(3, 67, "　　　　　　　　　　n ＜ 0.1 かつ Tb ＜ 0.10 (m) より");
    At(3, 73, "　　　　　　　　　　　δ2 = 2/3・φ = " + Angle(r_.Delta2) + " (°)");
  } else {
    At(3, 67, "　　　　　　　　　　n ≧ 0.1 または Tb ≧ 0.10 (m) より");
    At(3, 73, "　　　　　　　　　　　δ2 = φ = " + Angle(r_.Delta2) + " (°)");
  }
}

void Page1::Ka1Titles() {
  At(3, 85, "　　　　主動土圧係数（土とコンクリート）　Ka1");
  At(3, 91, "　　　　　　　　　　壁背面土の傾斜角　　i =  0.0 (°)");
  At(3, 97, "　　　　　　　　　　壁背面の傾斜角　　 θ = 90.0 (°)");
  At(3, 103, "　　　　　　　　　　地震合成角　　    θ0 =  0.0 (°)");
  At(3, 109, "　　　　　　　　　　壁面摩擦角　　    δ1 = " + Angle(r_.Delta1) + " (°)");
}

void Page1::Ka2Titles() {
  At(3, 181, "　　　　主動土圧係数（土と土）　Ka2");
  At(3, 187, "　　　　　　　　　　壁面摩擦角　　    δ2 = " + Angle(r_.Delta2) + " (°)");
}

// The root sign: a short up-stroke, the down-stroke to its foot, the long
// up-stroke and the bar over the radicand.
void Page1::Root(double x, double yFoot, double yTop, double xEnd) {
  DrawLineMm(layout_, x, yFoot, x + 1, yFoot - 2);
  DrawLineMm(layout_, x + 1, yFoot - 2, x + 2, yFoot);
  DrawLineMm(layout_, x + 2, yFoot, x + 4, yTop);
  DrawLineMm(layout_, x + 4, yTop, xEnd, yTop);
}

void Page1::CoulombFormula(const CoulombForm& f) {
  const double d = f.dy;
  const std::string delta = "δ" + f.index;

  // In symbols. The strokes stand where the text under the root falls with
  // the report font; they do not follow the measured widths.
  At(21, d + 124, " Ka" + f.index + " = ");
  FormulaLine numerator(layout_, X(71), Y(d + 121));
  numerator.PrintPowered("sin (θ - θ0 + φ)", "sin", "2", 10);
  FormulaLine denominator(layout_, X(36), Y(d + 130));
  denominator.PrintPowered("sin θ・cosθ0・sin(θ", "sin", "2", 10);
  denominator.Print(" - θ0 - " + delta + ")・{1 + ");
  const double r = denominator.x();
  FormulaLine rootTop(layout_, r + 5, Y(d + 128));
  rootTop.Print("sin(φ + " + delta + ")");
  rootTop.Print("・sin(φ - i - θ0)");
  FormulaLine rootBottom(layout_, r + 5, Y(d + 132));
  rootBottom.Print("sin(θ - θ0 - " + delta + ")");
  rootBottom.Print("・sin(θ + i)");
  DrawLineMm(layout_, X(34), Y(d + 126), X(179), Y(d + 126));
  DrawLineMm(layout_, X(115), Y(d + 131.5), X(174), Y(d + 131.5));
  Root(X(109), Y(d + 135), Y(d + 127.5), X(174));
  PrintUnitSymbol(layout_, X(176), Y(d + 130), 10, "}2");

  // In numbers. The root and the bars end with the wider line under the root.
  At(23, d + 143, "=");
  FormulaLine sub(layout_, X(29), Y(d + 149));
  sub.PrintPowered("sin 90.0×cos 0.0×sin(", "sin", "2", 10);
  sub.Print("90.0-0.0-" + f.closing);
  const double s = sub.x();
  FormulaLine subTop(layout_, s + 7, Y(d + 147));
  subTop.Print("sin(" + f.phi + " + " + f.delta + ")");
  subTop.Print("×sin(" + f.phi + "-0.0-0.0)");
  const double a = subTop.x();
  FormulaLine subBottom(layout_, s + 7, Y(d + 151));
  subBottom.Print("sin(90.0-0.0-" + f.delta + ")");
  subBottom.Print("×sin(90.0+0.0)");
  const double b = subBottom.x();
  const double e = MaxOf(a, b);
  DrawLineMm(layout_, X(27), Y(d + 145), e + 5, Y(d + 145));
  DrawLineMm(layout_, s + 5, Y(d + 150.5), e, Y(d + 150.5));
  Root(s, Y(d + 154), Y(d + 146.5), e);
  PrintUnitSymbol(layout_, e + 2, Y(d + 149), 10, "}2");
  const std::string top = "sin (90.0 - 0.0 + " + f.numeratorPhi + ")";
  PrintCentred(layout_, X(27), e + 5, Y(d + 140), top);
  const double width = TwipToMm(ctx_.doc.TextWidth(top));
  PrintUnitSymbol(layout_, X(27) + ((e + 5 - X(27)) - width) / 2 + TwipToMm(ctx_.doc.TextWidth("sin")),
                  Y(d + 140), 10, "2");
  At(23, d + 158, f.ka ? "= " + FormatPattern(RoundValue(*f.ka, 43), "###0.000") : std::string("= "));
}

void Page1::RankineBlock(double yK) {
  const std::string phi(TrimBlanks(ctx_.Case.DesignInputs[Phi]));
  At(3, yK + 85, "　　　　主動土圧係数　Ka");
  At(3, yK + 91, "　　　　　　　　　　壁背面土の傾斜角　　i =  0.0 (°)");
  At(3, yK + 97, "　　　　　　　　　　壁背面の傾斜角　　 θ = 90.0 (°)");
  At(3, yK + 103, "　　　　　　　　　　壁面摩擦角　　     δ =  0.0 (°)");
  At(43, yK + 115, "1 - sinφ      1 - sin " + phi + "゜");
  At(32, yK + 118, "Ka =");
  At(65.5, yK + 118, "=");
  At(98, yK + 118, "=");
  // Shown from the unrounded coefficient.
  if (r_.CoefficientsComputed) At(103, yK + 118, FormatPattern(r_.Ka1, "###0.000"));
  At(43, yK + 121, "1 + sinφ      1 + sin " + phi + "゜");
  DrawLineMm(layout_, X(42), Y(yK + 120), X(63), Y(yK + 120));
  DrawLineMm(layout_, X(71), Y(yK + 120), X(96), Y(yK + 120));
}

}  // namespace

void PrintSec3Page1(ReportContext& ctx) { Page1(ctx).Write(); }

}  // namespace kelmu
