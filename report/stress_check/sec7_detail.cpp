/*
 * Prints the stress check of one point as a Block and lays those blocks out one or two to a page.
 * The Block constructor reads the point's rebar row, bar entry, moment and shear, and calls
 * CheckForReport once. Write then prints the data rows, the factors p, k and j, and the σc and σs
 * fractions in symbols and numbers. When the shear is non-zero it adds τ, and τo with the bond
 * check, and each fraction gets a result line; all of these come from that one check_.
 * DetailPagePlan orders and groups the points, and Sec7DetailPages gives each page a writer.
 */
#include "report/stress_check/sec7_detail.h"

#include <string>

#include "design/numtext.h"
#include "design/rounding.h"
#include "design/stress.h"
#include "report/heading.h"
#include "report/layout.h"
#include "report/typeset.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
constexpr const char* kSixSpaces = "　　　　　　";
// The section width b of 100 cm is used in p, in the σc and τ denominators, and in the width row.
constexpr double kMemberWidth = 100;  // cm

std::string Fmt(double v, const char* pattern) { return FormatPattern(v, pattern); }

// The lower block stands lower when the upper one has the bond stress.
double LowerBlockY(bool bond) { return bond ? 95 : 80; }

class Block {
 public:
  // bar_ may be null, and then an area of 0 goes to the check.
  Block(ReportContext& ctx, double x, double y, const DetailBlock& block)
      : ctx_(ctx), c_(ctx.Case), layout_(ctx.Layout()), block_(block), x0_(x - 3 + ctx.PrintOffsetX),
        y0_(y + ctx.PrintOffsetY), bond_(ctx.Calc.BondStressCheck) {
    const RebarSpec& rebar = c_.SectionTable[block.point];
    bar_ = BarBySize(rebar.BarSize);
    M_ = ctx.Results.BendingMoments[block.point];
    S_ = ctx.Results.ShearForces[block.point];
    check_ = CheckForReport(M_, S_, rebar.Pitch, bar_ ? bar_->area : 0, block.point, rebar.Cover, c_,
                            ctx.Settings, ctx.Calc);
  }
  void Write();

 private:
  double W(std::string_view text) const { return TwipToMm(ctx_.doc.TextWidth(text)); }
  void At(double dx, double dy, std::string_view text) { PrintAtMm(layout_, x0_ + dx, y0_ + dy, text); }
  void Rows();
  void Factors();
  // The symbolic fraction of a stress: numerator, name, "=", denominator, bar.
  void Symbols(double ys, const char* numerator, double xn, const char* name, double xe, const char* denominator,
               double xd, double xb);
  void ResultLine(double ys, const std::optional<double>& value, const char* pattern, bool ok, const char* name,
                  double allowable, const char* allowablePattern);
  void NumericFraction(double ys, double xs, const std::string& denominator, double xf, double g,
                       const std::string& numerator);

  ReportContext& ctx_;
  const DesignCase& c_;
  LayoutContext layout_;
  const DetailBlock& block_;
  double x0_, y0_;
  bool bond_;
  const BarEntry* bar_ = nullptr;
  double M_ = 0, S_ = 0;
  ReportCheck check_;
};

void Block::Write() {
  ctx_.doc.SetFontName(kFontName);
  ctx_.doc.SetFontSize(11);
  Rows();
  Factors();
  const CrossSectionQuantities& s = check_.section;
  const DetailStresses& d = check_.detail;
  // A shear of exactly 0 drops the τ and τo fractions and their result lines.
  const bool shear = S_ != 0;

  // Symbols places the numerator 4 mm above ys, the name and "=" 2 mm above it, and the
  // denominator on ys, with a bar from dx 36; for σc the bar ends at 59 and d² is set right after
  // the denominator.
  Symbols(116, "2・M", 43, "σc =", 61, "k・j・b・", 38, 59);
  const double dAt = x0_ + 38.5 + W("k・j・b・");
  PrintCentredSquared(layout_, dAt, dAt + W("d"), y0_ + 116, "d");
  Symbols(132, "M", 44, "σs =", 58, "As・j・d", 37.5, 55);
  if (shear) {
    Symbols(148, "S", 44, "τ  =", 56.5, "b・j・d", 38, 54);
    if (bond_) Symbols(164, "S", 44, "τo =", 56.5, "U・j・d", 38, 54);
  }

  // A section that cannot be checked shows its data, no stresses, and OUT.
  if (s.checkable) {
    const std::string k = Fmt(*s.k, "#####0.000"), j = Fmt(*s.j, "#####0.000"), dd = Fmt(*s.d, "####0.0");
    // σc: the pieces of k' × j' × b × d², the d with its power.
    const double ys = y0_ + 116;
    double x = x0_ + 66;
    // The σc denominator k×j×100.0×d² is laid out piece by piece, with x advanced by each piece's
    // width, so d² starts right after the last ×.
    for (const std::string& piece : {k, std::string("×"), j, std::string("×"), Fmt(kMemberWidth, "###0.0"),
                                      std::string("×")}) {
      PrintAtMm(layout_, x, ys, piece);
      x += W(piece);
    }
    const std::string dSquared = Fmt(*s.d, "#####0.0");
    PrintCentredSquared(layout_, x, x + W(dSquared), ys, dSquared);
    const double xend = x + W(dSquared);
    DrawLineMm(layout_, x0_ + 65, ys, xend + 2, ys);
    // M in kN·m times 1000, over a product in cm³, gives N/mm², because 1 kN·m is 10^6 N·mm and 1
    // cm³ is 1000 mm³; the bar runs 2 mm past d².
    PrintCentred(layout_, x0_ + 65, xend, ys - 4, "2×" + Fmt(M_ * 1000, "#########0.00"));

    NumericFraction(132, 65, Fmt(*s.As, "#####0.000") + "×" + j + "×" + dd, 63, 4,
                    Fmt(M_ * 1000, "#########0.00"));
    if (shear) {
      // S in kN times 10, over b·d in cm², gives N/mm², because 1 kN is 1000 N and 1 cm² is 100
      // mm².
      NumericFraction(148, 63, Fmt(kMemberWidth, "###0.0") + "×" + j + "×" + dd, 61, 4,
                      Fmt(S_ * 10, "#######0.00"));
      // The bond fraction needs both the bond check and a perimeter U from the check.
      if (bond_ && s.U)
        NumericFraction(164, 63, Fmt(*s.U, "###0.0") + "×" + j + "×" + dd, 61, 4, Fmt(S_ * 10, "#######0.00"));
    }
  }
  // Result lines print even for a section that cannot be checked; the value is then blank and the
  // verdict comes from check_.
  ResultLine(116, d.SigmaC, "#####0.00", check_.SigmaCOk, "σca", c_.Value(SigmaCa), "####0");
  ResultLine(132, d.SigmaS, "#######0.00", check_.SigmaSOk, "σsa", c_.Value(SigmaSa), "####0");
  if (!shear) return;
  ResultLine(148, d.Tau, "#####0.00", check_.TauOk, "τa", c_.Value(TauA), "####0.00");
  if (bond_) ResultLine(164, d.TauO, "#####0.00", check_.TauOOk, "τoa", c_.Value(TauOa), "###0.0");
}

void Block::Rows() {
  const CrossSectionQuantities& s = check_.section;
  const RebarSpec& rebar = c_.SectionTable[block_.point];
  const std::string size = NumberText(rebar.BarSize);
  const std::string area = NumberText(bar_ ? bar_->area : 0);
  const std::string bars = s.bars ? NumberText(RoundValue(*s.bars, 41)) : std::string();
  const std::string as = s.As ? Fmt(*s.As, "####0.000") : std::string();

  // The labels are printed with blank gaps, and the values are overlaid at fixed columns further
  // down.
  At(8.5, 56, "      " + block_.title);
  At(3, 62, std::string(kSixSpaces) + "断面力　　S  =  　　　　 (kN)           ");
  At(3, 68, std::string(kSixSpaces) + "断面幅　" + "　b  =           " + "(㎝)           ");
  At(3, 74, std::string(kSixSpaces) + "有効高さ" + "　d  =           " + "(㎝)           ");
  const std::string barLine = std::string(kSixSpaces) + "鉄筋径" + "　D" + size + " 〈 As' = " + area;
  At(3, 80, barLine + " (   ) 〉");
  // The unit symbol fills the gap inside "(   )"; its x is the block's dx of 3 plus the width of
  // the line up to "(".
  PrintUnitSymbol(layout_, x0_ + 3 + W(barLine + " ("), y0_ + 80, 11, "cm");
  const std::string asLine = std::string(kSixSpaces) + "鉄筋量　As = D" + size + " - " + bars + "（本）= " + as;
  At(3, 86, asLine + "(  )");
  PrintUnitSymbol(layout_, x0_ + 2.7 + W(asLine + "("), y0_ + 86, 11, "cm");

  // RightAligned pads each value to a fixed character count so the values end at the same column.
  At(58, 62, RightAligned(Fmt(S_, "####0.000"), 7));
  At(49, 68, RightAligned(Fmt(kMemberWidth, "####0.0"), 10));
  if (s.d) At(49, 74, RightAligned(Fmt(*s.d, "####0.0"), 10));

  At(108, 62, "M  =               (kN・m)");
  At(114, 62, RightAligned(Fmt(M_, "####0.00000"), 12));
  At(108, 68, "部材厚 t  =           (㎝)");
  At(131, 68, RightAligned(Fmt(s.t, "####0.0"), 5));
  At(108, 74, "被　り t' =           (㎝)");
  At(131, 74, RightAligned(Fmt(rebar.Cover, "####0"), 5));
  if (bond_) {
    At(106.5, 80, "鉄筋周長 U =           (㎝)");
    if (s.U) At(131, 80, RightAligned(Fmt(*s.U, "####0.0"), 5));
  }
  At(108, 86, "ピッチ ctc = ");
  At(131, 86, RightAligned(Fmt(RoundValue(s.ctc, 41), "####0.0"), 5));
}

void Block::Factors() {
  const CrossSectionQuantities& s = check_.section;
  // The factors as shown: p from the area, k and j from the working p'.
  std::string p, k, j;
  // Without a checkable section, p, k and j stay empty and only the formulas print.
  if (s.checkable) {
    // p is As over b·d with b = 100 cm; for example, As 5.000 and d 25.0 give 0.00200 before
    // rounding.
    p = Fmt(RoundValue(*s.As / (kMemberWidth * *s.d), 45), "####0.00000");
    k = Fmt(RoundValue(*s.k, 43), "####0.000");
    j = Fmt(RoundValue(*s.j, 43), "####0.000");
  }
  At(26, 92, "p = As/(b・d) = " + p);
  At(26, 98, "k =  (2・n・p＋(n・p   ) - n・p = " + k);
  At(26, 104, "j = 1 - k/3 = " + j);
  // These four strokes draw a root sign by hand: a small tick, the long stroke up to 97.5 mm, and
  // a bar spanning the width of the bracketed text.
  DrawLineMm(layout_, x0_ + 33, y0_ + 102, x0_ + 34, y0_ + 100);
  DrawLineMm(layout_, x0_ + 34, y0_ + 100, x0_ + 35, y0_ + 102);
  DrawLineMm(layout_, x0_ + 35, y0_ + 102, x0_ + 36, y0_ + 97.5);
  DrawLineMm(layout_, x0_ + 36, y0_ + 97.5, x0_ + 36 + W("(2・n・p＋(n・p   )"), y0_ + 97.5);
  PrintUnitSymbol(layout_, x0_ + 68, y0_ + 98, 11, ")");
}

void Block::Symbols(double ys, const char* numerator, double xn, const char* name, double xe,
                    const char* denominator, double xd, double xb) {
  At(xn, ys - 4, numerator);
  At(25, ys - 2, name);
  At(xe, ys - 2, "=");
  At(xd, ys, denominator);
  DrawLineMm(layout_, x0_ + 36, y0_ + ys, x0_ + xb, y0_ + ys);
}

void Block::NumericFraction(double ys, double xs, const std::string& denominator, double xf, double g,
                            const std::string& numerator) {
  At(xs, ys, denominator);
  // xend is the absolute right end of the denominator; the bar runs from xf to g mm past it.
  const double xend = x0_ + xs + W(denominator);
  DrawLineMm(layout_, x0_ + xf, y0_ + ys, xend + g, y0_ + ys);
  // The numerator is centred between dx 65 and the denominator's end, 4 mm above the bar, whatever
  // xs is.
  PrintCentred(layout_, x0_ + 65, xend, y0_ + ys - 4, numerator);
}

// The comparison sign follows the one verdict of the report.
void Block::ResultLine(double ys, const std::optional<double>& value, const char* pattern, bool ok,
                       const char* name, double allowable, const char* allowablePattern) {
  const double y = ys + 6;
  At(25, y, "　  = " + RightAligned(value ? Fmt(*value, pattern) : std::string(), 7));
  At(59, y, "(N/  )");
  PrintUnitSymbol(layout_, x0_ + 59 + W("(N/"), y0_ + y, 11, "mm");
  // The text after the unit starts past "(N/" and "   )", measured separately, so it clears the
  // unit symbol.
  At(59 + W("(N/") + W("   )"), y, std::string(ok ? "< " : "> ") + name + " = " + Fmt(allowable, allowablePattern));
  At(113, y, ok ? "OK" : "OUT");
}

}  // namespace

std::string RightAligned(const std::string& text, size_t m) {
  // Counts bytes; text at or over m characters is returned as is, and "1.5" with m = 7 gains four
  // leading spaces.
  if (text.size() >= m) return text;
  return std::string(m - text.size(), ' ') + text;
}

std::vector<std::vector<DetailBlock>> DetailPagePlan(double arbitraryDepth) {
  const bool extra = arbitraryDepth != 0;
  const std::string depth = "（ " + Fmt(arbitraryDepth, "####0.000") + "(m) )";
  std::vector<DetailBlock> blocks;
  auto add = [&](CheckPoint p, const std::string& title) {
    // Titles are numbered from 1 in the order added, in full-width digits, so the extra points
    // shift every later number.
    blocks.push_back({p, FullWidthDigits(static_cast<long long>(blocks.size() + 1)) + " " + title});
  };
  add(WallEmptyTwoThirds, "側壁部空虚時（2/3）");
  add(WallEmptyBase, "側壁部空虚時");
  if (extra) add(WallEmptyArbitrary, "側壁部空虚時" + depth);
  add(WallFullTwoThirds, "側壁部満水時（2/3）");
  add(WallFullBase, "側壁部満水時");
  if (extra) add(WallFullArbitrary, "側壁部満水時" + depth);
  add(SlabEmptyEnd, "底版部空虚時（端部）");
  add(SlabEmptyQuarter, "底版部空虚時（1/4）");
  add(SlabEmptyCentre, "底版部空虚時（中央）");
  add(SlabFullEnd, "底版部満水時（端部）");
  add(SlabFullQuarter, "底版部満水時（1/4）");
  add(SlabFullCentre, "底版部満水時（中央）");
  // Two to a page; the extra points and the slab centres stand alone.
  std::vector<std::vector<DetailBlock>> plan;
  size_t i = 0;
  // Without the extra points, the ten blocks make six pages: four pairs plus the two slab centres
  // alone. With them, the twelve blocks make eight pages.
  while (i < blocks.size()) {
    const CheckPoint p = blocks[i].point;
    const bool alone = p == WallEmptyArbitrary || p == WallFullArbitrary || p == SlabEmptyCentre ||
                       p == SlabFullCentre;
    if (alone || i + 1 == blocks.size()) {
      plan.push_back({blocks[i]});
      ++i;
    } else {
      plan.push_back({blocks[i], blocks[i + 1]});
      i += 2;
    }
  }
  return plan;
}

void PrintCheckPointCalc(ReportContext& ctx, double x, double y, const DetailBlock& block) {
  Block(ctx, x, y, block).Write();
}

std::vector<PageWriter> Sec7DetailPages(const ReportContext& ctx) {
  std::vector<PageWriter> writers;
  // A non-zero engine depth at WallEmptyArbitrary adds the two extra blocks.
  const auto plan = DetailPagePlan(ctx.Results.Depth[WallEmptyArbitrary]);
  for (size_t page = 0; page < plan.size(); ++page) {
    // Each writer keeps its own copy of the page's blocks and a flag for the first page, which is
    // the only page that prints the section heading.
    writers.push_back([blocks = plan[page], first = page == 0](ReportContext& c) {
      c.doc.SetFontName(kFontName);
      c.doc.SetFontSize(11);
      if (first)
        PrintAtMm(c.Layout(), c.PrintOffsetX + 15, c.PrintOffsetY + 20,
                  NextSectionHeading(c.Report, SecSectionCheck));
      // Blocks are given x = 3, which the Block's −3 turns into the print offset; the upper block
      // stands at y −30.
      PrintCheckPointCalc(c, 3, -30, blocks[0]);
      if (blocks.size() > 1) PrintCheckPointCalc(c, 3, LowerBlockY(c.Calc.BondStressCheck), blocks[1]);
    });
  }
  return writers;
}

}  // namespace kelmu
