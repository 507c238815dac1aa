// Layout primitives of the report pages: text, lines and boxes in
// millimetres (figures in twips), centred texts, and the responsive wait.
#pragma once

#include <cstdint>
#include <string_view>

#include "report/page_document.h"

namespace kelmu {

struct SettingsValues;

// What a page writer composes with: the document and the print offsets
// (millimetres) that each writer adds to its own base position. The
// primitives themselves add no offset.
struct LayoutContext {
  LayoutContext(PageDocument& d, double offsetX = 0, double offsetY = 0)
      : doc(d), printOffsetX(offsetX), printOffsetY(offsetY) {}
  PageDocument& doc;
  double printOffsetX;
  double printOffsetY;
};
// A length in millimetres from the settings as every page uses it: the value,
// or `fallback` (the value of an empty setting) when it is no usable 16-bit
// whole number of millimetres. Fractions are kept.
double SettingMm(double mm, double fallback);
// The offsets read from the settings by the leading-number rule, by SettingMm.
LayoutContext MakeLayoutContext(PageDocument& doc, const SettingsValues& settings);

// 56.7 twips to the millimetre in both directions (567 to the centimetre).
inline constexpr double kTwipsPerMm = 56.7;
inline double TwipToMm(double twips) { return twips / kTwipsPerMm; }
inline double MmToTwip(double mm) { return mm * kTwipsPerMm; }

// Text with its top-left corner at (x, y), current font and angle.
void PrintAtMm(const LayoutContext& ctx, double x, double y, std::string_view text);
void PrintAtTwip(const LayoutContext& ctx, double x, double y, std::string_view text);
// Line with the current pen.
void DrawLineMm(const LayoutContext& ctx, double x1, double y1, double x2, double y2);
// Frame only: sets the brush transparent (and leaves it so), then the rectangle.
void DrawBoxMm(const LayoutContext& ctx, double x1, double y1, double x2, double y2);
// Text centred between x1 and x2 with its top at y; a wider text starts left
// of x1 by half the excess; x2 < x1 is used as given.
void PrintCentred(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text);
void PrintCentredTwips(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text);

// Waits about n seconds while the event loop keeps running (needs a
// QCoreApplication). n <= 0 returns at once.
void WaitSeconds(int32_t n);

}  // namespace kelmu
