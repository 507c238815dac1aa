/*
 * Builds §7's closing summary page. Write keeps ten or twelve of kRows and prints their labels.
 * Row runs each point's stress check and fills its cells through NumberField, and Frame draws the
 * box, rules and headings for that row count. The allowable stresses go above the table and the
 * legend below it. Every x passes through kShift.
 */
#include "report/stress_check/sec7_summary.h"

#include <array>
#include <string>
#include <vector>

#include "design/numtext.h"
#include "design/stress.h"
#include "report/layout.h"
#include "report/stress_check/sec7_detail.h"
#include "report/typeset.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
// Added in At, Line, Centred and WithSquare, and by hand for Frame's box, so a rule given at 45 is
// drawn at 40.7 mm.
constexpr double kShift = -4.3;  // every x of the page

struct RowLabel {
  CheckPoint point;
  const char* label;
};
constexpr std::array<RowLabel, 12> kRows = {{
    {WallEmptyTwoThirds, "側壁部空虚 (2/3)"}, {WallEmptyBase, "側壁部空虚"},
    {WallEmptyArbitrary, "側壁部空虚 (任意)"}, {SlabEmptyEnd, "底版部空虚 (端部)"},
    {SlabEmptyQuarter, "底版部空虚 (1/4)"}, {SlabEmptyCentre, "底版部空虚 (中央)"},
    {WallFullTwoThirds, "側壁部満水 (2/3)"}, {WallFullBase, "側壁部満水"},
    {WallFullArbitrary, "側壁部満水 (任意)"}, {SlabFullEnd, "底版部満水 (端部)"},
    {SlabFullQuarter, "底版部満水 (1/4)"}, {SlabFullCentre, "底版部満水 (中央)"},
}};

class SummaryPage {
 public:
  // extra_ reads only the empty wall's arbitrary depth, but Write uses it to keep or drop both
  // arbitrary rows together.
  explicit SummaryPage(ReportContext& ctx)
      : ctx_(ctx), c_(ctx.Case), layout_(ctx.doc), extra_(ctx.Results.Depth[WallEmptyArbitrary] != 0) {}
  void Write();

 private:
  double W(std::string_view text) const { return TwipToMm(ctx_.doc.TextWidth(text)); }
  // Positions are on the page, the offsets play no part; x before the shift.
  void At(double x, double y, std::string_view text) { PrintAtMm(layout_, x + kShift, y, text); }
  void Line(double x1, double y1, double x2, double y2) { DrawLineMm(layout_, x1 + kShift, y1, x2 + kShift, y2); }
  void Centred(double x1, double x2, double y, std::string_view text) {
    PrintCentred(layout_, x1 + kShift, x2 + kShift, y, text);
  }
  // A text, "m" with a half-size "2", and the closing text: N/mm² or cm².
  void WithSquare(double x, double y, const std::string& text, const std::string& closing) {
    // Each caller's text ends in "(N/m" or "(c", so the squared "m" printed after it completes
    // "N/mm²" or "cm²".
    double at = x + kShift;
    PrintAtMm(layout_, at, y, text);
    at += W(text);
    PrintCentredSquared(layout_, at, at + W("m"), y, "m");
    // PrintCentredSquared leaves the font at 11 pt, so 9 pt is set again before "m " is measured
    // and the closing is printed.
    ctx_.doc.SetFontSize(9);
    at += W("m ");
    PrintAtMm(layout_, at, y, closing);
  }
  void Row(const RowLabel& row, int r);
  void Frame(int rows);

  ReportContext& ctx_;
  const DesignCase& c_;
  LayoutContext layout_;
  bool extra_;
};

void SummaryPage::Write() {
  ctx_.doc.SetFontName(kFontName);
  ctx_.doc.SetFontSize(9);
  std::vector<RowLabel> rows;
  for (const RowLabel& row : kRows)
    if (extra_ || (row.point != WallEmptyArbitrary && row.point != WallFullArbitrary)) rows.push_back(row);
  // Labels and cells share y = 32 + 7r with r from 1: the first row's text at 39 mm sits in the
  // band 37–44, below the heading band 30–37.
  for (size_t r = 0; r < rows.size(); ++r) At(46, 32 + 7.0 * double(r + 1), rows[r].label);
  At(27, 23, "応力度の検討");
  for (size_t r = 0; r < rows.size(); ++r) Row(rows[r], int(r + 1));
  Frame(int(rows.size()));

  WithSquare(76, 23, "( 許容引張応力度 σsa = " + FormatPattern(c_.Value(SigmaSa), "####0") + " (N/m", ")");
  if (ctx_.Calc.BondStressCheck)
    WithSquare(76, 26, "( 許容付着応力度 τoa = " + FormatPattern(c_.Value(TauOa), "###0.0") + " (N/m", ") )");
  WithSquare(141, 23, "許容曲げ圧縮応力度 σca = " + FormatPattern(c_.Value(SigmaCa), "####0") + " (N/m", ")");
  WithSquare(206, 23, "許容せん断応力度 τa = " + FormatPattern(c_.Value(TauA), "####0.00") + " (N/m", ")  )");

  // The As' column holds the steel provided; the legend keeps its words.
  const double y0 = extra_ ? 125 : 111;
  // The legend starts 4 mm below the frame's bottom (107 or 121), so it moves by the same 14 mm as
  // the two extra rows.
  WithSquare(46, y0, "As'：必要鉄筋量(c", ")");
  At(96, y0, "U：鉄筋周長の総和(cm)");
  At(146, y0, "S：せん断力(kN)");
  At(196, y0, "M：曲げモーメント(kN・m)");
  At(46, y0 + 7, "d：有効高さ(cm)");
  At(96, y0 + 7, "d'：必要部材厚(cm)");
  At(146, y0 + 7, "p,j,k：応力算定に用いる係数");
  WithSquare(196, y0 + 7, "σs：引張応力度(N/m", ")");
  WithSquare(46, y0 + 14, "σc：曲げ圧縮応力度(N/m", ")");
  WithSquare(96, y0 + 14, "τ：せん断応力度(N/m", ")");
  WithSquare(146, y0 + 14, "τo：付着応力度(N/m", ")");
}

void SummaryPage::Row(const RowLabel& row, int r) {
  const double y = 32 + 7.0 * r;
  const RebarSpec& rebar = c_.SectionTable[row.point];
  // A size that is not in the bar table gives nullptr, and the check is then given a steel area of
  // 0.
  const BarEntry* bar = BarBySize(rebar.BarSize);
  const double M = ctx_.Results.BendingMoments[row.point], S = ctx_.Results.ShearForces[row.point];
  const ReportCheck check = CheckForReport(M, S, rebar.Pitch, bar ? bar->area : 0, row.point, rebar.Cover, c_,
                                           ctx_.Settings, ctx_.Calc);
  const CheckPointStress& s = check.summary;
  // A section that cannot be checked shows no stress: its values are empty.
  const bool checked = check.section.checkable;
  auto field = [&](double x, const std::optional<double>& v, int code) { At(x, y, NumberField(v, code)); };
  field(96, s.As, 2);
  field(108, s.U, 2);
  // S and M start left of their columns (at 119 and 133). Codes 13 and 15 pad them to 17 and 19
  // characters, which pushes the right-aligned number into the column.
  field(120, M, 15);
  field(105, S, 13);
  Centred(72, 100, y, "D" + NumberText(rebar.BarSize) + " @" + NumberText(rebar.Pitch));
  field(151, s.d, 0);
  field(161.5, s.dPrime, 4);
  // An unchecked section blanks only p through τo; As', U, d and d' still print.
  field(170.5, checked ? s.p : std::nullopt, 6);
  field(186.5, checked ? s.j : std::nullopt, 3);
  field(199.5, checked ? s.k : std::nullopt, 3);
  field(215, checked ? s.SigmaS : std::nullopt, 0);
  field(225.5, checked ? s.SigmaC : std::nullopt, 1);
  field(237, checked ? s.Tau : std::nullopt, 2);
  field(248.5, checked ? s.TauO : std::nullopt, 2);
  Centred(260, 268, y, check.Verdict());
}

void SummaryPage::Frame(int rows) {
  const bool twelve = rows == 12;
  // The height is 30 + 7·(rows + 1), with the heading band included: 107 for ten rows, 121 for
  // twelve.
  const double yb = twelve ? 121 : 107;
  DrawBoxMm(layout_, 27 + kShift, 30, 268 + kShift, yb);
  Line(27, 37, 45, 37);
  // This is the bottom of case I's label cell after its rows: 37 + 7·6 = 79 with twelve rows, 37 +
  // 7·5 = 72 with ten.
  const double split = twelve ? 79 : 72;
  Line(27, split, 45, split);
  // Row rules start at x 45, so the case column is crossed only by the lines at 37 and at split;
  // the last rule sits one band above the bottom edge.
  for (int i = 1; i <= rows; ++i) Line(45, 30 + 7.0 * i, 268, 30 + 7.0 * i);
  for (double x : {45.0, 75.0, 95.0, 107.0, 119.0, 133.0, 151.5, 161.0, 171.0, 186.0, 199.0, 212.0, 224.0, 236.0,
                   248.0, 260.0})
    Line(x, 30, x, yb);
  struct Heading {
    double x1, x2;
    const char* text;
  };
  const Heading headings[] = {{27, 45, "ケース"}, {75, 95, "配筋計画"}, {95, 107, "As'"}, {107, 119, "U"},
                              {119, 133, "S"},     {133, 151.5, "M"},   {151.5, 161, "d"}, {161, 171, "d'"},
                              {171, 186, "p"},     {186, 199, "j"},     {199, 212, "k"},   {212, 224, "σs"},
                              {224, 236, "σc"},    {236, 248, "τ"},     {248, 260, "τo"},  {260, 268, "判定"}};
  for (const Heading& h : headings) Centred(h.x1, h.x2, 32, h.text);
  // Each label stands 1.5 mm above the middle of its cell: (37 + 79)/2 − 1.5 = 56.5, or (37 +
  // 72)/2 − 1.5 = 53. The second cell gives 98.5 and 88 the same way.
  Centred(27, 45, twelve ? 56.5 : 53, "ケースⅠ");
  Centred(27, 45, twelve ? 98.5 : 88, ctx_.Options.CaseII ? "ケースⅡ" : "ケースⅢ");
}

}  // namespace

// A code with no entry, such as 7 or 14, returns "" just like an empty value. Code 1, for example,
// gives one decimal padded on the left to 6 characters.
std::string NumberField(const std::optional<double>& value, int code) {
  struct Code {
    int code;
    const char* pattern;
    size_t width;
  };
  static const Code kCodes[] = {{0, "###0", 5},      {1, "###0.0", 6},       {2, "###0.00", 6},
                                {3, "###0.000", 7},  {4, "###0.0", 5},       {5, "###0.00000", 9},
                                {6, "###0.0000", 9}, {13, "###0.000", 17},   {15, "###0.00000", 19}};
  if (!value) return {};
  for (const Code& c : kCodes)
    if (c.code == code) return RightAligned(FormatPattern(*value, c.pattern), c.width);
  return {};
}

void PrintSec7SummaryPage(ReportContext& ctx) { SummaryPage(ctx).Write(); }

}  // namespace kelmu
