/*
 * Layout primitives that take millimetre positions, convert them to the document's twips at 56.7
 * per millimetre, and pass them through the document's current-position state before drawing. The
 * current position is left where each call set it. WaitSeconds waits without blocking the event
 * loop.
 */
#include "report/layout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>

#include "design/case.h"
#include "design/numtext.h"

namespace kelmu {

// A value for which ToInt16 gives 0 is replaced by fallback. Any other value is returned
// unchanged, fraction included.
double SettingMm(double mm, double fallback) { return ToInt16(mm) ? mm : fallback; }

LayoutContext MakeLayoutContext(PageDocument& doc, const SettingsValues& settings) {
  return LayoutContext(doc, SettingMm(NumericValue(settings.PrintOffsetX), 0),
                       SettingMm(NumericValue(settings.PrintOffsetY), 0));
}

// Text records at the current position, so X and Y must be set first.
void PrintAtMm(const LayoutContext& ctx, double x, double y, std::string_view text) {
  ctx.doc.SetCurrentX(MmToTwip(x));
  ctx.doc.SetCurrentY(MmToTwip(y));
  ctx.doc.Text(text);
}

void PrintAtTwip(const LayoutContext& ctx, double x, double y, std::string_view text) {
  ctx.doc.SetCurrentX(x);
  ctx.doc.SetCurrentY(y);
  ctx.doc.Text(text);
}

void DrawLineMm(const LayoutContext& ctx, double x1, double y1, double x2, double y2) {
  ctx.doc.DrawLine(MmToTwip(x1), MmToTwip(y1), MmToTwip(x2), MmToTwip(y2));
}

void DrawBoxMm(const LayoutContext& ctx, double x1, double y1, double x2, double y2) {
  ctx.doc.SetBrushStyle(BrushStyle::Transparent);
  ctx.doc.DrawRectangle(MmToTwip(x1), MmToTwip(y1), MmToTwip(x2), MmToTwip(y2));
}

void PrintCentred(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text) {
  // The span is converted as a difference, not as two converted ends.
  double w = MmToTwip(x2 - x1);
  double t = ctx.doc.TextWidth(text);
  // The text's width is in twips in the current font. For example, a 20 mm span (1134 twips) and
  // an 800-twip text start 167 twips right of x1.
  ctx.doc.SetCurrentX(MmToTwip(x1) + (w - t) / 2);
  ctx.doc.SetCurrentY(MmToTwip(y));
  ctx.doc.Text(text);
}

void PrintCentredTwips(const LayoutContext& ctx, double x1, double x2, double y, std::string_view text) {
  double t = ctx.doc.TextWidth(text);
  // The same centring, with every value already in twips.
  ctx.doc.SetCurrentX(x1 + ((x2 - x1) - t) / 2);
  ctx.doc.SetCurrentY(y);
  ctx.doc.Text(text);
}

// A monotonic clock: neither midnight nor a rounded start can cut it short.
void WaitSeconds(int32_t n) {
  if (n <= 0) return;
  // Milliseconds, computed in 64 bits so a large n cannot overflow.
  const qint64 total = qint64(n) * 1000;
  QElapsedTimer timer;
  timer.start();
  while (true) {
    qint64 left = total - timer.elapsed();
    if (left <= 0) break;
    if (QCoreApplication::instance()) {
      // Events are handled for at most 50 ms at a time. Without a QCoreApplication the loop only
      // sleeps.
      QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::min<qint64>(left, 50)));
    }
    left = total - timer.elapsed();
    // The remaining time is checked again after the events, then the thread sleeps at most 10 ms
    // before the next pass.
    if (left > 0) QThread::msleep(unsigned(std::min<qint64>(left, 10)));
  }
}

}  // namespace kelmu
