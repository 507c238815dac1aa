#include "ui/sketch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

namespace kelmu {

namespace {

struct Pt {
  double x, y;
};

constexpr Pt kOutlinePlain[] = {{500, 4100},  {500, 3700},  {600, 2000},  {700, 2000},
                                {700, 3700},  {1400, 3700}, {1400, 2000}, {1500, 2000},
                                {1600, 3700}, {1600, 4100}, {500, 4100}};
constexpr Pt kOutlineHaunch[] = {{500, 4100},  {500, 3700},  {600, 2000},  {700, 2000},
                                 {700, 3400},  {900, 3700},  {1200, 3700}, {1400, 3400},
                                 {1400, 2000}, {1500, 2000}, {1600, 3700}, {1600, 4100},
                                 {500, 4100}};

constexpr double kArrowX[] = {2600, 2800, 3000, 3200, 3400, 3600, 3800};

void Add(SketchDrawing& d, double x1, double y1, double x2, double y2, SketchColour c,
         int width = 1) {
  d.lines.push_back({x1, y1, x2, y2, width, c});
}

void Label(SketchDrawing& d, double x1, double x2, double y, const char* text, SketchColour c) {
  d.labels.push_back({x1, x2, y, text, c});
}

void AddLoadBarAndArrows(SketchDrawing& d, SketchColour c) {
  Add(d, 2600, 800, 3800, 800, c);
  for (double x : kArrowX) Add(d, x, 1300, x, 800, c);
  for (double x : kArrowX) Add(d, x, 1300, x + 100, 1150, c);
}

}  // namespace

SketchDrawing DrawSketch(bool haunch) {
  constexpr auto k = SketchColour::Black;
  SketchDrawing d;

  auto outline = [&](const auto& pts) {
    for (std::size_t i = 0; i + 1 < std::size(pts); ++i)
      Add(d, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, k, 2);
  };
  if (haunch)
    outline(kOutlineHaunch);
  else
    outline(kOutlinePlain);

  Add(d, 0, 2000, 550, 2000, k);
  Add(d, 1550, 2000, 2200, 2000, k);
  // X1
  Add(d, 1500, 1100, 1500, 1900, k);
  Add(d, 1500, 1100, 2200, 1100, k);
  Add(d, 2200, 1100, 2200, 1900, k);
  // ground under the embankment, slope and top
  Add(d, 2300, 2000, 3800, 2000, k);
  Add(d, 2200, 2000, 2600, 1300, k);
  Add(d, 2600, 1300, 3800, 1300, k);
  AddLoadBarAndArrows(d, k);
  // H0, HH, T3
  Add(d, 3800, 1300, 3800, 2000, k);
  Add(d, 3800, 2000, 3800, 3700, k);
  Add(d, 3800, 3700, 3800, 4100, k);
  Add(d, 1650, 4100, 3800, 4100, k);
  Add(d, 3000, 3700, 3800, 3700, k);
  // T2
  Add(d, 1600, 4200, 1600, 4350, k);
  Add(d, 1400, 4200, 1400, 4350, k);
  Add(d, 1400, 4350, 1600, 4350, k);
  // B
  Add(d, 700, 1850, 700, 1100, k);
  Add(d, 1400, 1850, 1400, 1100, k);
  Add(d, 700, 1100, 1400, 1100, k);
  // T1
  Add(d, 1400, 1100, 1500, 1100, k);
  Add(d, 1400, 1850, 1400, 1100, k);
  Add(d, 1500, 1850, 1500, 1100, k);
  // HH1
  Add(d, 3000, 3000, 3000, 4100, k);
  Add(d, 3000, 3000, 2700, 3000, k);
  // ground-water mark
  Add(d, 2375, 2800, 2525, 2800, k);
  Add(d, 2450, 3000, 2375, 2800, k);
  Add(d, 2450, 3000, 2525, 2800, k);
  Add(d, 2300, 3000, 2600, 3000, k);
  Add(d, 2375, 3200, 2525, 3200, k);
  Add(d, 2425, 3400, 2475, 3400, k);
  // inner-water mark
  Add(d, 875, 1800, 1025, 1800, k);
  Add(d, 950, 2000, 875, 1800, k);
  Add(d, 950, 2000, 1025, 1800, k);
  Add(d, 800, 2000, 1100, 2000, k);
  Add(d, 875, 2200, 1025, 2200, k);
  Add(d, 925, 2400, 975, 2400, k);

  Label(d, 700, 1400, 400, "B", k);
  Label(d, 1400, 1550, 400, "T1", k);
  Label(d, 1400, 1650, 4300, "T2", k);
  if (haunch) Label(d, 900, 1050, 3000, "T4", k);
  Label(d, 1500, 2200, 400, "X1", k);
  Label(d, 2600, 3800, 100, "qm", k);
  Label(d, 3900, 4200, 1300, "H0", k);
  Label(d, 3900, 4200, 2500, "HH", k);
  Label(d, 3900, 4200, 3550, "T3", k);
  Label(d, 3200, 3400, 3000, "HH1", k);
  return d;
}

SketchDrawing HighlightSymbol(bool haunch, int box) {
  constexpr auto r = SketchColour::Red;
  SketchDrawing d;
  switch (box) {
    case 0:
      Label(d, 700, 1400, 400, "B", r);
      Add(d, 700, 1100, 1400, 1100, r);
      break;
    case 1:
      Label(d, 3900, 4200, 2500, "HH", r);
      Add(d, 3800, 2000, 3800, 3700, r);
      break;
    case 2:
      Label(d, 1400, 1550, 400, "T1", r);
      Add(d, 1400, 1100, 1500, 1100, r);
      break;
    case 3:
      Label(d, 1400, 1650, 4300, "T2", r);
      Add(d, 1400, 4350, 1600, 4350, r);
      break;
    case 4:
      Label(d, 3900, 4200, 3550, "T3", r);
      Add(d, 3800, 3700, 3800, 4100, r);
      break;
    case 5:
      if (haunch) {
        Add(d, 700, 3400, 900, 3700, r);
        Add(d, 1200, 3700, 1400, 3400, r);
        Label(d, 900, 1050, 3000, "T4", r);
      }
      break;
    case 7:
      Label(d, 1500, 2200, 400, "X1", r);
      Add(d, 1500, 1100, 2200, 1100, r);
      break;
    case 8:
      Label(d, 3900, 4200, 1300, "H0", r);
      Add(d, 3800, 1300, 3800, 2000, r);
      break;
    case 10:
      Label(d, 3200, 3400, 3000, "HH1", r);
      Add(d, 3000, 3000, 3000, 4100, r);
      break;
    case 20:
      Label(d, 2600, 3800, 100, "qm", r);
      AddLoadBarAndArrows(d, r);
      break;
    default:
      break;
  }
  return d;
}

SketchDrawing BuildSketch(bool haunch, int focusedBox) {
  SketchDrawing d = DrawSketch(haunch);
  SketchDrawing red = HighlightSymbol(haunch, focusedBox);
  d.lines.insert(d.lines.end(), red.lines.begin(), red.lines.end());
  d.labels.insert(d.labels.end(), red.labels.begin(), red.labels.end());
  return d;
}

SketchWidget::SketchWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("pic");
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  QFont f;
  f.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"});
  f.setPointSizeF(10);
  setFont(f);
  drawing_ = kelmu::BuildSketch(haunch_, focusedBox_);
}

void SketchWidget::DrawSketch(bool haunch) {
  haunch_ = haunch;
  focusedBox_ = kNoFocusedBox;
  drawing_ = kelmu::BuildSketch(haunch_, focusedBox_);
  update();
}

void SketchWidget::HighlightSymbol(int box) {
  focusedBox_ = box;
  drawing_ = kelmu::BuildSketch(haunch_, focusedBox_);
  update();
}

// 3372 x 1596 twips at 15 twips a pixel.
QSize SketchWidget::sizeHint() const { return {225, 106}; }
QSize SketchWidget::minimumSizeHint() const { return {225, 106}; }

void SketchWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  const double sx = width() / kSketchUnits;
  const double sy = height() / kSketchUnits;
  auto colour = [](SketchColour c) { return c == SketchColour::Red ? QColor(255, 0, 0) : QColor(0, 0, 0); };

  for (const auto& l : drawing_.lines) {
    QPen pen(colour(l.colour));
    pen.setWidth(l.width);
    p.setPen(pen);
    p.drawLine(QPointF(l.x1 * sx, l.y1 * sy), QPointF(l.x2 * sx, l.y2 * sy));
  }
  p.setFont(font());
  const QFontMetricsF fm(font());
  for (const auto& t : drawing_.labels) {
    const QString text = QString::fromStdString(t.text);
    const double x = t.x1 * sx + (t.x2 * sx - t.x1 * sx - fm.horizontalAdvance(text)) / 2;
    p.setPen(colour(t.colour));
    p.drawText(QPointF(x, t.y * sy + fm.ascent()), text);
  }
}

}  // namespace kelmu
