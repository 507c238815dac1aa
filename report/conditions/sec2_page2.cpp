/*
 * Lays out §2 page 2 on the open document at the section origin plus the print offsets, in
 * millimetres. Write first computes the §2 loads, then prints the crowd item. That item sets the
 * running origin y_, and every later line is placed relative to it. The snow item and the told
 * choice of qL each push y_ further down, and the total Q comes last. Q is stored in the results
 * only when qW plus qL is finite. TellLiveSurcharge holds the choice rules and is public, so it
 * can be used apart from the page.
 */
#include "report/conditions/sec2_page2.h"

#include <cmath>
#include <string>

#include "design/numtext.h"
#include "design/rounding.h"
#include "design/settings_values.h"
#include "report/conditions/load_figures.h"
#include "report/conditions/sec2_page1.h"
#include "report/layout.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";
constexpr const char* kSnowLabelDefault = "雪荷重(積雪荷重)";

std::string F3(double v) { return FormatPattern(v, "###0.000"); }
std::string F1(double v) { return FormatPattern(v, "###0.0"); }

// Every line that tells the choice of qL ends this way: the value to three decimals and then the
// unit.
std::string RuleLine(const char* text, double value) { return text + F3(value) + " (kN/㎡)"; }

class Page2 {
 public:
  explicit Page2(ReportContext& ctx)
      : ctx_(ctx),
        layout_(ctx.Layout()),
        x0_(ctx.PrintOffsetX + kSec2OriginX),
        y0_(ctx.PrintOffsetY + kSec2OriginY) {}

  void Write();

 private:
  void At(double dx, double y, std::string_view text) { PrintAtMm(layout_, x0_ + dx, y, text); }
  void CrowdItem();

  ReportContext& ctx_;
  LayoutContext layout_;
  double x0_, y0_;
  double y_ = 0;  // running origin of the lines below item c
  Sec2Loads loads_;
};

// Sets y_ for the rest of the page. Normally y_ is y0_ - 7, which puts the snow label at y0_ + 109
// and the first qL line at y0_ + 101.
void Page2::CrowdItem() {
  const DesignCase& c = ctx_.Case;
  At(3, y0_ + 7, "　　ｃ　群集荷重(qM)");
  // An empty qM is not zero, so it takes the full path below with the X3 influence figure.
  if (loads_.qM && *loads_.qM == 0) {
    At(3, y0_ + 13, "        qM = 0.000 (kN/㎡)");
    // Everything below moves up by 75 mm.
    y_ = y0_ - 82;
    return;
  }
  PrintX3Influence(layout_, c, loads_, x0_, y0_ + 66);
  if (loads_.Iw3 && loads_.qM)
    At(3, y0_ + 90,
       "        qM = qm・Iw = " + F1(c.Value(qm)) + " × " + F3(*loads_.Iw3) + " = " + F3(*loads_.qM) + " (kN/㎡)");
  y_ = y0_ - 7;
}

void Page2::Write() {
  PageDocument& doc = ctx_.doc;
  doc.SetFontSize(11);
  doc.SetFontName(kFontName);
  // The loads must be computed before CrowdItem, which reads Iw3 and qM from them.
  loads_ = ComputeSec2Loads(ctx_);
  CrowdItem();

  const bool snow = ctx_.Options.chk6;
  if (snow) {
    const std::string label = ReadSetting(ctx_.Settings, "NAMES", "SEKIS", kSnowLabelDefault);
    At(3, y_ + 116, "　　 ｄ " + label + "(qS2)");
    At(3, y_ + 122, "　　    qS2 = " + F1(loads_.qS2) + " (kN/㎡)");
    y_ += 14;
  }

  // The lines tell the choice; the value carried on is the computation's own.
  if (loads_.qQ && loads_.qM) {
    const LiveSurchargeLines told = TellLiveSurcharge(*loads_.qQ, *loads_.qM, loads_.qS2, snow, ctx_.Calc.Compq);
    // Without snow TellLiveSurcharge gives exactly one line.
    if (!snow) {
      At(3, y_ + 108, told.lines.front());
    } else {
      for (const std::string& line : told.lines) {
        At(3, y_ + 122, line);
        y_ += 7;
      }
    }
  } else if (snow) {
    // Moves the total down by as many 7 mm lines as the rule would have printed: one for rules 3
    // and 4, and two for any other value, which counts as rule 1.
    y_ += ctx_.Calc.Compq == 3 || ctx_.Calc.Compq == 4 ? 7 : 14;
  }

  // With snow ticked, the letter d is already taken by the snow item, so the total becomes item e.
  At(3, y_ + 128, snow ? "　　 ｅ 換算載荷重の合計" : "　　 ｄ 換算載荷重の合計");
  At(20.5, y_ + 134, "Q = qW + qL = ");
  // This is whatever page 1 or an earlier run stored; page 1 leaves it unchanged when qW cannot be
  // computed.
  const double qW = ctx_.Results.qW;
  if (loads_.qL) {
    const double sum = qW + *loads_.qL;
    // A non-finite sum prints only the "Q = qW + qL = " label and leaves Results.Q unchanged.
    if (std::isfinite(sum)) {
      const double q = RoundValue(sum, 43);
      ctx_.Results.Q = q;
      At(48, y_ + 134, F3(qW) + " + " + F3(*loads_.qL));
      At(77, y_ + 134, " = " + F3(q) + " (kN/㎡)");
    }
  }

  if (ctx_.Case.Value(qm) != 0) DrawSurfaceLoad(layout_, ctx_.Case, ctx_.Settings, 4, 8, SurfaceLoadKind::Crowd);
}

}  // namespace

// add records each step's line and overwrites out.qL, so the last step decides the result. For
// example, rule 1 with qQ 5.0, qM 3.5 and qS2 1.0 gives "qM > qS2 … 3.500" and then "また qQ > qL …
// 5.000", so qL is 5.0.
LiveSurchargeLines TellLiveSurcharge(double qQ, double qM, double qS2, bool snow, int rule) {
  if (rule < 1 || rule > 4) rule = 1;
  LiveSurchargeLines out;
  auto add = [&](const char* text, double shown, double qL) {
    out.lines.push_back(RuleLine(text, shown));
    out.qL = qL;
  };

  if (!snow) {
    if (qQ > qM)
      add("        qQ > qM　従って　qL = qQ = ", qQ, qQ);
    else if (qQ < qM)
      add("        qM > qQ　従って　qL = qM = ", qM, qM);
    else
      add("        qM = qQ　従って　qL = qM = qQ = ", qQ, qQ);
    return out;
  }

  // Rules 1 and 2 take two steps, and the second compares against the qL of the first. Rule 1
  // weighs snow against crowd before the vehicle load, and rule 2 does it the other way round.
  switch (rule) {
    case 1:
      if (qS2 > qM)
        add("        qS2 > qM　従って　qL = qS2 = ", qS2, qS2);
      else if (qS2 < qM)
        add("        qM > qS2　従って　qL = qM = ", qM, qM);
      else
        add("        qM = qS2　従って　qL = qM = qS2 = ", qM, qM);
      if (qQ > out.qL)
        add("        また qQ > qL　従って　qL = qQ = ", qQ, qQ);
      else if (qQ < out.qL)
        add("        また qL > qQ　従って　qL = ", out.qL, out.qL);
      else
        add("        また qL = qQ　従って　qL = qQ = ", out.qL, out.qL);
      break;
    case 2:
      if (qQ > qM)
        add("        qQ > qM　従って　qL = qQ = ", qQ, qQ);
      else if (qQ < qM)
        add("        qM > qQ　従って　qL = qM = ", qM, qM);
      else
        add("        qQ = qM　従って　qL = qQ = qM = ", qQ, qQ);
      if (qS2 > out.qL)
        add("        また qS2 > qL　従って　qL = qS2 = ", qS2, qS2);
      else if (qS2 < out.qL)
        add("        また qL > qS2　従って　qL = ", out.qL, out.qL);
      else
        add("        また qL = qS2　従って　qL = qS2 = ", out.qL, out.qL);
      break;
    // A single line. Here qS2 counts only when qM is at least qQ, and on a qQ = qM tie rule 4
    // ignores qS2.
    default:  // 3 and 4
      if (qQ > qM) {
        add("        qQ > qM　従って　qL = qQ = ", qQ, qQ);
      } else if (qQ < qM) {
        if (qS2 < qM)
          add("        qM > qQ　また　qM > qS2 従って　qL = qM = ", qM, qM);
        else if (qS2 > qM)
          add("        qM > qQ　また　qS2 > qM 従って　qL = qS2 = ", qS2, qS2);
        else
          add("        qM > qQ　また　qM = qS2 従って　qL = qM = qS2 = ", qM, qM);
      } else if (rule == 4) {
        add("        qQ = qM　従って　qL = qQ = qM = ", qQ, qQ);
      } else if (qS2 < qM) {
        add("        qQ = qM　また　qM > qS2 従って　qL = qQ = qM = ", qQ, qQ);
      } else if (qS2 > qM) {
        add("        qQ = qM　また　qS2 > qM 従って　qL = qS2 = ", qS2, qS2);
      } else {
        add("        qQ = qM　また　qM = qS2 従って　qL = qQ = qM = qS2 = ", qQ, qQ);
      }
      break;
  }
  return out;
}

// A fresh Page2 is built on each call, so y_ and the loads never carry over between prints.
void PrintSec2Page2(ReportContext& ctx) { Page2(ctx).Write(); }

}  // namespace kelmu
