/*
 * Builds the section sketch as a list of coloured lines and labels in fixed sketch units and
 * paints it scaled to the widget. DrawSketch gives the black base picture with the haunch outline
 * or the plain one, and HighlightSymbol gives red copies of the label and lines of each symbol
 * whose box number matches; BuildSketch appends the red part after the black so it paints on top.
 * The widget keeps the haunch switch and the focused box, rebuilds the drawing whenever either is
 * set, and only scales and paints in paintEvent.
 */
#include "ui/sketch.h"

#include <array>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

namespace kelmu {

namespace {

struct Pt {
  double x, y;
};

// Closed outline: the last point repeats the first, so 11 points give 10 segments; y grows
// downwards as in Qt.
constexpr Pt kOutlinePlain[] = {{500, 4100},  {500, 3700},  {600, 2000},  {700, 2000},
                                {700, 3700},  {1400, 3700}, {1400, 2000}, {1500, 2000},
                                {1600, 3700}, {1600, 4100}, {500, 4100}};
// Differs from the plain outline by two sloped inner corners, the segments that the T4 symbol
// highlights.
constexpr Pt kOutlineHaunch[] = {{500, 4100},  {500, 3700},  {600, 2000},  {700, 2000},
                                 {700, 3400},  {900, 3700},  {1200, 3700}, {1400, 3400},
                                 {1400, 2000}, {1500, 2000}, {1600, 3700}, {1600, 4100},
                                 {500, 4100}};

// One x per load arrow: seven arrows 200 units apart under the load bar.
constexpr double kArrowX[] = {2600, 2800, 3000, 3200, 3400, 3600, 3800};

struct Segment {
  double x1, y1, x2, y2;
};

// The black lines besides the outline and the load bar.
constexpr Segment kFixedLines[] = {
    {0, 2000, 550, 2000},
    {1550, 2000, 2200, 2000},
    // X1
    {1500, 1100, 1500, 1900},
    {1500, 1100, 2200, 1100},
    {2200, 1100, 2200, 1900},
    // ground under the embankment, slope and top
    {2300, 2000, 3800, 2000},
    {2200, 2000, 2600, 1300},
    {2600, 1300, 3800, 1300},
    // H0, HH, T3
    {3800, 1300, 3800, 2000},
    {3800, 2000, 3800, 3700},
    {3800, 3700, 3800, 4100},
    {1650, 4100, 3800, 4100},
    {3000, 3700, 3800, 3700},
    // T2
    {1600, 4200, 1600, 4350},
    {1400, 4200, 1400, 4350},
    {1400, 4350, 1600, 4350},
    // B
    {700, 1850, 700, 1100},
    {1400, 1850, 1400, 1100},
    {700, 1100, 1400, 1100},
    // T1
    {1400, 1100, 1500, 1100},
    {1400, 1850, 1400, 1100},
    {1500, 1850, 1500, 1100},
    // HH1
    {3000, 3000, 3000, 4100},
    {3000, 3000, 2700, 3000},
    // ground-water mark
    {2375, 2800, 2525, 2800},
    {2450, 3000, 2375, 2800},
    {2450, 3000, 2525, 2800},
    {2300, 3000, 2600, 3000},
    {2375, 3200, 2525, 3200},
    {2425, 3400, 2475, 3400},
    // inner-water mark
    {875, 1800, 1025, 1800},
    {950, 2000, 875, 1800},
    {950, 2000, 1025, 1800},
    {800, 2000, 1100, 2000},
    {875, 2200, 1025, 2200},
    {925, 2400, 975, 2400},
};

// A symbol of the sketch: its label (centred between x1 and x2, top at y)
// and the lines that turn red with it when its box has the focus.
struct SketchSymbol {
  // Number of the input box this symbol belongs to; HighlightSymbol matches it against the focused
  // box.
  int box;
  const char* text;
  double x1, x2, y;
  // Each line repeats an entry of kFixedLines or of the haunch outline, so its red copy covers the
  // black one exactly.
  std::array<Segment, 2> lines;
  // How many entries of lines are used, 0 to 2.
  int lineCount;
  bool haunchOnly;  // drawn only with the haunch
  bool loadBar;     // its lines are the load bar and its arrows
};
// In the order the labels are drawn.
constexpr SketchSymbol kSymbols[] = {
    {0, "B", 700, 1400, 400, {{{700, 1100, 1400, 1100}}}, 1, false, false},
    {2, "T1", 1400, 1550, 400, {{{1400, 1100, 1500, 1100}}}, 1, false, false},
    {3, "T2", 1400, 1650, 4300, {{{1400, 4350, 1600, 4350}}}, 1, false, false},
    {5, "T4", 900, 1050, 3000, {{{700, 3400, 900, 3700}, {1200, 3700, 1400, 3400}}}, 2, true, false},
    {7, "X1", 1500, 2200, 400, {{{1500, 1100, 2200, 1100}}}, 1, false, false},
    {20, "qm", 2600, 3800, 100, {}, 0, false, true},
    {8, "H0", 3900, 4200, 1300, {{{3800, 1300, 3800, 2000}}}, 1, false, false},
    {1, "HH", 3900, 4200, 2500, {{{3800, 2000, 3800, 3700}}}, 1, false, false},
    {4, "T3", 3900, 4200, 3550, {{{3800, 3700, 3800, 4100}}}, 1, false, false},
    {10, "HH1", 3200, 3400, 3000, {{{3000, 3000, 3000, 4100}}}, 1, false, false},
};

void Add(SketchDrawing& d, double x1, double y1, double x2, double y2, SketchColour c,
         int width = 1) {
  // Width 1 unless given; only the outline segments pass 2.
  d.lines.push_back({x1, y1, x2, y2, width, c});
}

void Add(SketchDrawing& d, const Segment& s, SketchColour c) { Add(d, s.x1, s.y1, s.x2, s.y2, c); }

void Label(SketchDrawing& d, const SketchSymbol& s, SketchColour c) {
  d.labels.push_back({s.x1, s.x2, s.y, s.text, c});
}

// Bar at y 800 from x 2600 to 3800; each arrow is a vertical from the embankment top at 1300 up to
// the bar plus a short diagonal from its foot to (x + 100, 1150) as a head.
void AddLoadBarAndArrows(SketchDrawing& d, SketchColour c) {
  Add(d, 2600, 800, 3800, 800, c);
  for (double x : kArrowX) Add(d, x, 1300, x, 800, c);
  for (double x : kArrowX) Add(d, x, 1300, x + 100, 1150, c);
}

}  // namespace

SketchDrawing DrawSketch(bool haunch) {
  constexpr auto k = SketchColour::Black;
  SketchDrawing d;
  // Joins consecutive points, so an array of n points yields n − 1 segments.
  auto outline = [&](const auto& pts) {
    for (std::size_t i = 0; i + 1 < std::size(pts); ++i)
      Add(d, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, k, 2);
  };
  if (haunch)
    outline(kOutlineHaunch);
  else
    outline(kOutlinePlain);
  for (const Segment& s : kFixedLines) Add(d, s, k);
  AddLoadBarAndArrows(d, k);
  for (const SketchSymbol& s : kSymbols)
    if (haunch || !s.haunchOnly) Label(d, s, k);
  return d;
}

SketchDrawing HighlightSymbol(bool haunch, int box) {
  constexpr auto r = SketchColour::Red;
  SketchDrawing d;
  for (const SketchSymbol& s : kSymbols) {
    // T4 never turns red without the haunch, even when its box has the focus.
    if (s.box != box || (s.haunchOnly && !haunch)) continue;
    Label(d, s, r);
    for (int i = 0; i < s.lineCount; ++i) Add(d, s.lines[i], r);
    // The qm symbol has no lines of its own; its highlight repeats the whole load bar in red.
    if (s.loadBar) AddLoadBarAndArrows(d, r);
  }
  return d;
}

SketchDrawing BuildSketch(bool haunch, int focusedBox) {
  SketchDrawing d = DrawSketch(haunch);
  SketchDrawing red = HighlightSymbol(haunch, focusedBox);
  // Appending keeps the red items last, so paintEvent draws them over their black twins.
  d.lines.insert(d.lines.end(), red.lines.begin(), red.lines.end());
  d.labels.insert(d.labels.end(), red.labels.begin(), red.labels.end());
  return d;
}

SketchWidget::SketchWidget(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  QFont f;
  f.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"});
  f.setPointSizeF(10);
  setFont(f);
  // Built at construction, so a paint before any DrawSketch call shows the default state.
  drawing_ = kelmu::BuildSketch(haunch_, focusedBox_);
}

void SketchWidget::DrawSketch(bool haunch) {
  haunch_ = haunch;
  // Switching the outline drops any highlight.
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
// Same as sizeHint, so layouts never shrink the sketch below it.
QSize SketchWidget::minimumSizeHint() const { return {225, 106}; }

void SketchWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  // x and y scale separately, so the sketch stretches with the widget's shape.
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
    // Centres the text between the scaled x1 and x2: for B (700 to 1400) the left edge is 700·sx
    // plus half of 700·sx minus the text width.
    const double x = t.x1 * sx + (t.x2 * sx - t.x1 * sx - fm.horizontalAdvance(text)) / 2;
    p.setPen(colour(t.colour));
    // drawText takes the baseline, so adding the ascent puts the top of the text at y.
    p.drawText(QPointF(x, t.y * sy + fm.ascent()), text);
  }
}

}  // namespace kelmu
