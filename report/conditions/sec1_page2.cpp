#include "report/conditions/sec1_page2.h"

#include <string>

#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"
#include "report/conditions/standard_cross_section.h"
#include "report/layout.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";

std::string Fmt(double v) { return FormatPattern(v, "###0.000"); }

// The channel's rows, laid out one way with inner water and another without.
struct ShapeLayout {
  bool innerWater;  // the F and h' rows follow, and an empty line stays above the span
  double top;       // of the first row, mm below the base
  const char* slabLabel;
  const char* haunchLabel;
  const char* hFormula;
  const char* hHalf;
};
constexpr ShapeLayout kWithInnerWater = {true, 18, "                     底　版　厚",
                                         "                     ハ　ン　チ", "=  HH + T3/2 =  ", "/2"};
constexpr ShapeLayout kWithoutInnerWater = {false, 30, "                     底版厚",
                                            "                     ハンチ", "=  HH + T3 / 2 =  ", "/ 2"};

class Page2 {
 public:
  explicit Page2(ReportContext& ctx) : ctx_(ctx), layout_(ctx.Layout()) {
    x0_ = ctx.PrintOffsetX;
    b_ = ctx.PrintOffsetY;
  }

  void Write();

 private:
  // One row: description, symbol and value columns; an empty text is left out.
  void Row(double dy, std::string_view label, std::string_view symbol, const std::string& value) {
    if (!label.empty()) PrintAtMm(layout_, x0_ + 15, b_ + dy, label);
    if (!symbol.empty()) PrintAtMm(layout_, x0_ + 85, b_ + dy, symbol);
    if (!value.empty()) PrintAtMm(layout_, x0_ + 105, b_ + dy, value);
  }
  std::string Metres(double v) { return "=  " + Fmt(v) + " (m)"; }
  void StoreEmbankmentSurcharge();
  void ShapeRows(const ShapeLayout& shape);
  void CommonRows();

  ReportContext& ctx_;
  LayoutContext layout_;
  double x0_ = 0, b_ = 0;
};

void Page2::StoreEmbankmentSurcharge() {
  // The same rule as the engine and the load pages. A qW that cannot be
  // computed (no depth to spread the load over, a step out of range) keeps
  // the stored value rather than one worked out from a zero stand-in.
  const Surcharges sur = ComputeSurcharges(ctx_.Case, ctx_.Options, ctx_.Calc, ctx_.Settings);
  if (sur.computed.qW) ctx_.Results.qW = sur.qW;
}

void Page2::ShapeRows(const ShapeLayout& shape) {
  const DesignCase& c = ctx_.Case;
  const double b = c.Value(B), hh = c.Value(HH), t2 = c.Value(T2), t3 = c.Value(T3);
  const double top = shape.top, span = shape.top + 30;
  Row(top, "    ４  水路形状", " B × HH", "=  " + Fmt(b) + " (m) × " + Fmt(hh) + " (m)");
  Row(top + 6, "          部材厚     側壁天端幅", "　　 T1", Metres(c.Value(T1)));
  Row(top + 12, "                     側壁下端幅", "　　 T2", Metres(t2));
  Row(top + 18, shape.slabLabel, "　　 T3", Metres(t3));
  if (ctx_.Options.chk4) {
    Row(top + 24, shape.haunchLabel, "　　 T4", Metres(c.T4));
    b_ += 6;
  }
  if (ctx_.Options.chk5) {
    Row(top + 24, "                     フーチング(設計値）", "　　 Tb", Metres(c.Tb));
    b_ += 6;
  }
  if (!shape.innerWater) b_ -= 6;  // no empty line above the span
  Row(span, "          側壁の中心間隔", "　　 Bl", "=  B + T2 =  " + Fmt(b) + " + " + Fmt(t2));
  Row(span + 6, "", "", "=  " + Fmt(DimBl(c)));
  Row(span + 12, "          側壁天端から底版中心線までの高さ", "", "");
  Row(span + 18, "", "　　 H", shape.hFormula + Fmt(hh) + " + " + Fmt(t3) + shape.hHalf);
  Row(span + 24, "", "", Metres(RoundValue(DimH(c), 43)));
  Row(span + 36, "    ５　水路外形状", "", "");
  if (!shape.innerWater) return;
  Row(span + 42, "          側壁天端より内水位までの高さ", "　　 F    ", Metres(c.F));
  Row(span + 48, "          内　水　位", "　　 h'", "=  HH - F = " + Fmt(hh - c.F) + " (m)");
}

void Page2::CommonRows() {
  const DesignCase& c = ctx_.Case;
  const double hh1 = c.Value(HH1), t3 = c.Value(T3);
  Row(102, "          ステップ幅", "　　 X1", Metres(c.Value(X1)));
  Row(108, "          盛土高", "　　 H0", Metres(c.Value(H0)));
  Row(114, "          地下水位", "　　 HH1", Metres(hh1));
  Row(120, "          盛土法勾配", "　　1:m", "=  1:" + FormatPattern(c.Value(m), "###0.00"));
  Row(126, "          水路底版中心線から地下水位までの高さ", "", "");
  Row(132, "", "　　H1", "=  HH1 - T3 / 2 =  " + Fmt(hh1) + " - " + Fmt(t3) + " / 2");
  const double h1 = RoundValue(hh1 - t3 / 2, 43);
  if (hh1 - t3 / 2 >= 0) {
    Row(138, "", "", Metres(h1));
  } else {
    Row(138, "", "", "=  " + Fmt(h1) + " ≦ 0.000 なので");
    Row(144, "", "", "=  " + Fmt(0) + " (m) 　　　とする");
  }
  Row(150, "　　６　標準断面", "", "");
}

void Page2::Write() {
  PageDocument& doc = ctx_.doc;
  doc.SetFontSize(11);
  doc.SetFontName(kFontName);
  StoreEmbankmentSurcharge();
  ShapeRows(ctx_.Case.F > 0 ? kWithInnerWater : kWithoutInnerWater);
  CommonRows();
  // The figure stands at its fixed place whatever the layout.
  DrawStandardSection(layout_, ctx_.Case, ctx_.Options, ctx_.Settings, kStandardCrossSectionXCm, kStandardCrossSectionYCm);
}

}  // namespace

void PrintSec1Page2(ReportContext& ctx) { Page2(ctx).Write(); }

}  // namespace kelmu
