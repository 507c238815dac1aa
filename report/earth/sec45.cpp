/*
 * Prints the §4 bearing check and the §5 uplift check on one page. PrintSec4And5Page builds a
 * Sec45Page and runs it once. The constructor computes BearingUplift once from the case and the
 * vertical components Pvq and Pvf, and both blocks read their results and flags from it. Every
 * formula is laid out with FormulaLine, so each piece starts where the one before it ends. The
 * haunch option (Options.chk4) adds a squared T4 term to the Qmax and Fs formulas and lengthens
 * their fraction bars. The verdict sentences come from the [NAMES] settings, with defaults from
 * sec45.h.
 */
#include "report/earth/sec45.h"

#include <string>

#include "design/bearing.h"
#include "design/numtext.h"
#include "design/settings_values.h"
#include "report/formula_line.h"
#include "report/heading.h"
#include "report/layout.h"
#include "report/typeset.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
// Four full-width and seven half-width blanks before every sentence.
constexpr const char* kSentenceIndent = "　　　　       ";

std::string Fmt(double v, const char* pattern) { return FormatPattern(v, pattern); }
std::string L3(double v) { return Fmt(v, "###0.000"); }  // lengths and loads
std::string U1(double v) { return Fmt(v, "###0.0"); }    // unit weights

class Sec45Page {
 public:
  // All positions go through X, relative to x0_, the print offset plus 5 mm. bu_ is computed here
  // once, so both blocks use the same results.
  explicit Sec45Page(ReportContext& ctx)
      : ctx_(ctx), c_(ctx.Case), layout_(ctx.Layout()), x0_(ctx.PrintOffsetX + 5),
        haunch_(ctx.Options.chk4),
        bu_(ComputeBearingUplift(ctx.Case, ctx.Results.Pvq, ctx.Results.Pvf)) {}
  void Write();

 private:
  double X(double dx) const { return x0_ + dx; }
  void At(double dx, double y, std::string_view text) { PrintAtMm(layout_, X(dx), y, text); }
  // Each later width measurement depends on the size set here. The Footing block switches between
  // 10 and 11 pt for that reason.
  void Font(double size) {
    ctx_.doc.SetFontName(kFontName);
    ctx_.doc.SetFontSize(size);
  }
  // Reads the key from the [NAMES] section; fallback is used when the setting is absent.
  std::string Setting(const char* key, const char* fallback) const {
    return ReadSetting(ctx_.Settings, "NAMES", key, fallback);
  }
  // A piece with a half-size "2" after it; x moves past the piece only.
  void Squared(FormulaLine& line, const std::string& piece) {
    const double w = line.Width(piece);
    // The piece and its power are drawn together over the piece's own width. The caller adds any
    // room the power needs.
    PrintCentredSquared(layout_, line.x(), line.x() + w, line.y(), piece);
    line.Advance(w);
  }
  // The haunch's term when the haunch is on: the joint, the piece with its
  // power, then 1 mm (gapMm) or a blank's width (gapMm < 0).
  void HaunchTerm(FormulaLine& line, const char* joint, const std::string& piece, double gapMm = -1) {
    // With the haunch off nothing is printed and x does not move, so the formula reads the same
    // without the term.
    if (!haunch_) return;
    line.Print(joint);
    Squared(line, piece);
    // Bearing's formula passes 1 for a 1 mm gap. The other callers pass nothing, so they get the
    // width of one blank.
    line.Advance(gapMm >= 0 ? gapMm : line.Width(" "));
  }
  // "(kN/m²)" after the running x.
  void KnPerSquareMetre(FormulaLine& line) {
    line.Print(" (kN/");
    // Unit leaves x where it was, so x is moved by the width of "m" plus 1 mm before the closing
    // bracket.
    line.Unit("m2");
    line.Advance(line.Width("m") + 1);
    line.Print(")");
  }
  void Bearing();
  void Uplift();
  void Footing(double y5);

  ReportContext& ctx_;
  const DesignCase& c_;
  LayoutContext layout_;
  double x0_;
  bool haunch_;
  BearingUplift bu_;
};

// A section is printed only when its flag equals 1. Uplift reads the bearing flag as well, to
// choose its own height.
void Sec45Page::Write() {
  Font(11);
  if (ctx_.Report.PrintSectionFlags[SecBearing] == 1) Bearing();
  if (ctx_.Report.PrintSectionFlags[SecUplift] == 1) Uplift();
}

void Sec45Page::Bearing() {
  // Offset minus 20 mm, so the heading stands 20 mm (inner water) or 30 mm below the offset.
  const double y0 = ctx_.PrintOffsetY - 20;
  const bool w = bu_.InnerWater;
  const double hh = c_.Value(HH), t1 = c_.Value(T1), t2 = c_.Value(T2), t3 = c_.Value(T3), b = c_.Value(B);
  // With inner water the heading moves up 10 mm to make room for the h' line.
  At(10, y0 + (w ? 40 : 50), NextSectionHeading(ctx_.Report, SecBearing));
  if (w) At(3, y0 + 50, "        h' = HH - F = " + L3(bu_.h) + " (m)");

  FormulaLine formula(layout_, X(33), y0 + 58);
  formula.Print("{(T1 + T2)・HH +T3・(2・T2 + B)");
  HaunchTerm(formula, " + ", "T4", 1);
  formula.Print(w ? " }・γsc + B・h'・γw + 2・Pvq" : " }・γsc + B・HH・γw + 2・Pvq");
  At(3, y0 + 62, w ? "                                   B + 2・T2" : "                                     B + 2・T2");
  // The bar's right end follows the numerator's length: 168 with water and haunch, 156 with water
  // only, 167 with haunch only, 154 with neither.
  DrawLineMm(layout_, X(33), y0 + 62, X(w ? (haunch_ ? 168 : 156) : (haunch_ ? 167 : 154)), y0 + 62);
  At(3, y0 + 60, "        Qmax =");

  // Measured at the current 11 pt so that the substituted numbers start just after the "=".
  const double indent = TwipToMm(ctx_.doc.TextWidth("             = "));
  At(3 + indent, y0 + 68,
     "{(" + L3(t1) + "+" + L3(t2) + ")×" + L3(hh) + "+" + L3(t3) + "×" + "(2×" + L3(t2));
  FormulaLine numbers(layout_, X(20 + indent), y0 + 72.5);
  numbers.Print("+" + L3(b) + ")");
  HaunchTerm(numbers, "+", Fmt(c_.T4, "0.000"));
  numbers.Print("}×" + U1(c_.Value(GammaSc)) + "+" + L3(b) + "×" + L3(bu_.h) + "×" + U1(c_.Value(GammaW)) +
                " + 2×" + L3(ctx_.Results.Pvq));
  DrawLineMm(layout_, X(33), y0 + 76.5, X(haunch_ ? 153 : 141), y0 + 76.5);
  At(3, y0 + 74.5, "　　　　     = ");
  // The denominator is centred between X(32) and 2 mm past the end of the second numerator line.
  PrintCentred(layout_, X(32), numbers.x() + 2, y0 + 76.5, L3(b) + "+2×" + L3(t2));

  // When no Qmax was computed the block ends after the substitution.
  if (!bu_.QmaxComputed) return;
  const std::string qmax = "　　　　     = " + L3(bu_.Qmax);
  FormulaLine result(layout_, X(3), y0 + 84.5);
  result.Print(qmax);
  KnPerSquareMetre(result);
  const double qa = c_.qa;
  // A qa of 0 means no allowable capacity was entered. The TIBAN_ANZEN3 sentence is printed and
  // nothing is compared.
  if (qa == 0) {
    At(3, y0 + 90.5, kSentenceIndent + Setting("TIBAN_ANZEN3", kBearingNoLimitDefault));
    return;
  }
  // Only a Qmax strictly above qa fails, so Qmax equal to qa prints "≦" and the safe sentence.
  const bool over = bu_.Qmax > qa;
  // The comparison starts after the measured width of the Qmax text with its unit.
  FormulaLine compare(layout_, X(3) + TwipToMm(ctx_.doc.TextWidth(qmax + " (kN/㎡)")), y0 + 84.5);
  compare.Print((over ? "  ＞ qa = " : "  ≦ qa = ") + Fmt(qa, "0.000"));
  KnPerSquareMetre(compare);
  if (over)
    At(3, y0 + 90.5, kSentenceIndent + Setting("TIBAN_ANZEN2", kBearingUnsafeDefault));
  else
    At(3, y0 + 92.5, kSentenceIndent + Setting("TIBAN_ANZEN1", kBearingSafeDefault));
}

void Sec45Page::Uplift() {
  // Below §4 when it is on the page, else at its place; both follow the Y offset.
  const double y5 = ctx_.PrintOffsetY + (ctx_.Report.PrintSectionFlags[SecBearing] == 1 ? 40 : -40);
  const double hh = c_.Value(HH), t1 = c_.Value(T1), t2 = c_.Value(T2), t3 = c_.Value(T3), b = c_.Value(B);
  const double hh1 = c_.Value(HH1), fa = c_.Value(Fa);
  At(10, y5 + 50, NextSectionHeading(ctx_.Report, SecUplift));
  // HH1 of 0 means no groundwater: the HH10MESS sentence replaces the whole check.
  if (hh1 == 0) {
    At(3, y5 + 60, kSentenceIndent + Setting("HH10MESS", kNoGroundWaterDefault));
    return;
  }

  FormulaLine label(layout_, X(3), y5 + 60);
  label.Print("　　　　  Fs = ");
  // The numerator starts where the "Fs =" label ends, 2 mm higher, so the label sits level with
  // the bar at 62.
  FormulaLine formula(layout_, label.x(), y5 + 58);
  formula.Print("{(T1 + T2)・HH + T3・(2・T2 + B)");
  HaunchTerm(formula, " + ", "T4");
  formula.Print("}・γsc + Pvf");
  At(3, y5 + 62, "                           HH1・γw・(2・T2 ＋ B)");
  DrawLineMm(layout_, X(33), y5 + 62, X(haunch_ ? 135 : 123), y5 + 62);

  FormulaLine numbers(layout_, X(3) + TwipToMm(ctx_.doc.TextWidth("　　　       = ")), y5 + 68);
  numbers.Print("{(" + L3(t1) + "+" + L3(t2) + ")×" + L3(hh) + "+" + L3(t3) + "×" + "(2×" + L3(t2) + "+" +
                L3(b) + ")");
  HaunchTerm(numbers, "+", Fmt(c_.T4, "0.000"));
  numbers.Print("}×" + U1(c_.Value(GammaSc)) + "+" + Fmt(ctx_.Results.Pvf, "0.000"));
  DrawLineMm(layout_, X(33), y5 + 72, X(haunch_ ? 168 : 156), y5 + 72);
  At(3, y5 + 70, "　　　　     =");
  PrintCentred(layout_, X(32), numbers.x() + 2, y5 + 72,
               L3(hh1) + "×" + U1(c_.Value(GammaW)) + "×(2×" + L3(t2) + " + " + L3(b) + ")");

  // When no Fs was computed only the formulas stand.
  if (!bu_.FsComputed) return;
  std::string fs = "　　　　     = " + L3(bu_.Fs);
  // With no Fa entered the value is printed without a verdict.
  if (fa == 0) {
    At(3, y5 + 80, fs);
    return;
  }
  // Fs equal to Fa counts as safe.
  if (bu_.Fs >= fa) {
    At(3, y5 + 80, fs + " ≧ Fa = " + L3(fa));
    At(3, y5 + 88, "　　　　       浮上に対して安全である。");
    return;
  }
  At(3, y5 + 80, fs + " ＜ Fa = " + L3(fa));
  // Only with chk5 set does the footing projection tb follow the unsafe verdict.
  if (!ctx_.Options.chk5) {
    At(3, y5 + 88, "　　　　       浮上に対して対策を講ずる必要がある。");
    return;
  }
  At(3, y5 + 88, "　　　　       浮上に対して対策を講ずる必要がある。フーチングを設け、抵抗させる。");
  Footing(y5);
}

// Prints tb's formula as a two-line numerator over a denominator, then the same terms with
// numbers, then compares the computed tb with the entered Tb.
void Sec45Page::Footing(double y5) {
  const double hh = c_.Value(HH), t1 = c_.Value(T1), t2 = c_.Value(T2), t3 = c_.Value(T3), b = c_.Value(B);
  const double hh1 = c_.Value(HH1), fa = c_.Value(Fa);
  auto f3 = [](double v) { return Fmt(v, "0.000"); };
  auto f1 = [](double v) { return Fmt(v, "0.0"); };

  At(33, y5 + 105, "Fa・γw・HH1(B + 2・T2) - {(T1 + T2)・HH");
  FormulaLine top(layout_, X(90), y5 + 109.5);
  top.Print(" + T3(2・T2 + B)");
  HaunchTerm(top, " + ", "T4");
  top.Print("}・γsc - Pvf");
  At(3, y5 + 111.5, "　　　　  tb = ");
  DrawLineMm(layout_, X(33), y5 + 113.5, X(163), y5 + 113.5);
  At(33, y5 + 113.5, "　　2×{T3(γsc - Fa・γw) + γt(HH + T3- HH1) + γws(HH1 - T3)}");

  // The substituted numbers are printed at 10 pt. The "=" label is printed at 11 pt like the other
  // labels, and the font then returns to 10 pt for the denominator.
  Font(10);
  At(33, y5 + 119.5,
     Fmt(fa, "####0.000") + "×" + Fmt(c_.Value(GammaW), "####0.0") + "×" + Fmt(hh1, "####0.000") + "×(" + f3(b) +
         " + 2×" + f3(t2) + ") - " + "{(" + f3(t1) + " + " + f3(t2) + ")×" + f3(hh));
  FormulaLine rest(layout_, X(80), y5 + 123);
  rest.Print("+" + f3(t3) + "×(2×" + f3(t2) + "+" + f3(b) + ")+");
  // The power leaves 11 pt: the room after the haunch is measured there.
  const std::string t4 = f3(c_.T4);
  // The start is kept so that x can be set from it after Squared. A plain Advance would measure in
  // whatever size the power left.
  const double start = rest.x();
  Squared(rest, t4);
  rest.JumpTo(start + rest.Width(t4 + " "));
  // Back to 10 pt, because the power left the font at 11.
  Font(10);
  rest.Print("}×" + f1(c_.Value(GammaSc)) + "-" + f3(ctx_.Results.Pvf));
  Font(11);
  At(3, y5 + 125, "　　　　     = ");
  Font(10);
  DrawLineMm(layout_, X(33), y5 + 127, X(165), y5 + 127);
  At(33, y5 + 127,
     "2×{" + f3(t3) + "×(" + f1(c_.Value(GammaSc)) + "-" + f3(fa) + "×" + f1(c_.Value(GammaW)) + ")+" +
         f1(c_.Value(GammaT)) + "×(" + f3(hh) + "+" + f3(t3) + "-" + f3(hh1) + ")+" + f1(c_.Value(GammaWs)) +
         "×(" + f3(hh1) + "-" + f3(t3) + ")}");
  // The result lines are printed at 11 pt.
  Font(11);

  // Without a footing width (none resists, or none is needed) nothing is
  // compared with Tb: the footing has to be re-examined.
  const double tb = c_.Tb;
  if (!bu_.TbIsWidth()) {
    At(3, y5 + 143, "　　　　       フーチング（張出し部）の再検討を行う必要がある。");
    return;
  }
  // A computed tb below the entered Tb adopts Tb as the projection. Otherwise the footing must be
  // examined again.
  if (bu_.tb < tb) {
    At(3, y5 + 137, "　　　　     = " + f3(bu_.tb) + " (m)   ＜   Tb = " + f3(tb) + " (m)");
    At(3, y5 + 143, "　　　　       フーチング（張出し部）を " + f3(tb) + " (m) とする。");
  } else {
    At(3, y5 + 137, "　　　　     = " + f3(bu_.tb) + " (m)   ≧   Tb = " + f3(tb) + " (m)");
    At(3, y5 + 143, "　　　　       フーチング（張出し部）の再検討を行う必要がある。");
  }
}

}  // namespace

// The page object lives only for this call; Write runs once.
void PrintSec4And5Page(ReportContext& ctx) { Sec45Page(ctx).Write(); }

}  // namespace kelmu
