// §2 page 1: the embankment surcharge qW with the typeset influence factor,
// the vehicle surcharge qQ, and their figures. Also the pieces that page 2
// shares: the load values of the section and the influence-factor lines.
#pragma once

#include <optional>
#include <string>

#include "design/earth.h"
#include "report/driver.h"

namespace kelmu {

// Writes the page on the current page of the open document and stores qW
// in the results (page 2 and the later sections print it); a qW that cannot
// be computed leaves the stored value as it was.
void PrintSec2Page1(ReportContext& ctx);

// The loads of §2 as its pages print them, taken from the one surcharge
// computation; a value that cannot be computed is empty and never printed.
struct Sec2Loads {
  Surcharges all;                  // the computation itself (qL, Q, ...)
  std::optional<double> H, X2, X3, Iw2, Iw3, qW;
  double q = 0;                    // uniform load of the vehicle class
  // q·Iw(X3) (+ qS1) as the vehicle line shows it, before the reach rule.
  std::optional<double> qQProduct;
  bool beyondReach = false;        // X3 >= H + H0: the vehicle load is taken as 0
  std::optional<double> qQ;        // after the reach rule
  std::optional<double> qM;
  double qS2 = 0;                  // 0 unless the accumulated-snow box is ticked
  std::optional<double> qL;        // the governing live surcharge
};
Sec2Loads ComputeSec2Loads(const ReportContext& ctx);

// Origin of the §2 pages, millimetres: the print offsets plus (7, 20).
inline constexpr double kSec2OriginX = 7.0;
inline constexpr double kSec2OriginY = 20.0;

// The influence factor in symbols on the line y: "Iw = 1 + (X/H)² - 2/π {...}"
// with X2 or X3 over H.
void PrintInfluenceSymbols(const LayoutContext& ctx, double x0, double y, bool overX2);
// The six strokes under the symbol line at y that lengthen its bars.
void PrintInfluenceBarStrokes(const LayoutContext& ctx, double x0, double y);
// The influence factor with numbers on the line y, each piece after the
// width of the one before; the squares stand squareOffset mm after their
// fractions. iw empty: the result is left out.
void PrintInfluenceNumbers(const LayoutContext& ctx, double x0, double y, double X, double H,
                           std::optional<double> iw, double squareOffset);
// The X3 line at y (mm) and the influence factor at X3 below it, as items b
// and c print them.
void PrintX3Influence(const LayoutContext& ctx, const DesignCase& c, const Sec2Loads& loads,
                      double x0, double y);

}  // namespace kelmu
