/*
 * Tests the section sketch as plain data. DrawSketch yields black lines and labels; BuildSketch
 * adds red lines and labels for the symbol of a focused input box. The helpers filter lines by
 * colour and width and find a segment in either direction. Tests count outline and thin lines,
 * check the outline closes, check the haunch chamfers and the T4 label, check which boxes turn
 * which lines red, and check that boxes without a symbol leave the plain drawing unchanged. The
 * last test renders SketchWidget to an image and counts red pixels, checking that focus paints red
 * and a full redraw clears it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "ui/sketch.h"

using namespace kelmu;

namespace {

// A width of 0 means any width: width 2 selects the thick outline, width 1 the thin lines.
std::vector<SketchLine> LinesOf(const SketchDrawing& d, SketchColour c, int width = 0) {
  std::vector<SketchLine> out;
  for (const auto& l : d.lines)
    if (l.colour == c && (width == 0 || l.width == width)) out.push_back(l);
  return out;
}

std::vector<std::string> LabelsOf(const SketchDrawing& d, SketchColour c) {
  std::vector<std::string> out;
  for (const auto& t : d.labels)
    if (t.colour == c) out.push_back(t.text);
  return out;
}

// Coordinates are compared exactly, and a segment matches whether it was drawn from either end.
bool HasSegment(const std::vector<SketchLine>& lines, double x1, double y1, double x2, double y2) {
  return std::any_of(lines.begin(), lines.end(), [&](const SketchLine& l) {
    return (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) ||
           (l.x1 == x2 && l.y1 == y2 && l.x2 == x1 && l.y2 == y1);
  });
}

// The outline is one closed line: consecutive segments share their ends.
void ExpectClosedOutline(const std::vector<SketchLine>& outline) {
  ASSERT_FALSE(outline.empty());
  // Each segment must end where the next begins; the two checks after the loop close the ring from
  // last to first.
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    EXPECT_EQ(outline[i].x2, outline[i + 1].x1);
    EXPECT_EQ(outline[i].y2, outline[i + 1].y1);
  }
  EXPECT_EQ(outline.back().x2, outline.front().x1);
  EXPECT_EQ(outline.back().y2, outline.front().y1);
}

}  // namespace

TEST(Sketch, WithoutHaunchSquareCornersAndNoT4) {
  const SketchDrawing d = DrawSketch(false);
  const auto outline = LinesOf(d, SketchColour::Black, 2);
  // Ten thick segments form the outline when there is no haunch.
  EXPECT_EQ(outline.size(), 10u);
  ExpectClosedOutline(outline);
  EXPECT_TRUE(HasSegment(outline, 700, 3700, 1400, 3700));
  EXPECT_FALSE(HasSegment(outline, 700, 3400, 900, 3700));
  // 2 ground + 3 X1 + 1 + 2 embankment + 15 load + 3 right + 2 extensions
  // + 3 T2 + 3 B + 3 T1 + 2 HH1 + 6 + 6 water marks.
  EXPECT_EQ(LinesOf(d, SketchColour::Black, 1).size(), 51u);
  EXPECT_TRUE(LinesOf(d, SketchColour::Red).empty());
  EXPECT_EQ(LabelsOf(d, SketchColour::Black),
            (std::vector<std::string>{"B", "T1", "T2", "X1", "qm", "H0", "HH", "T3", "HH1"}));
}

TEST(Sketch, WithHaunchChamfersAndT4) {
  const SketchDrawing d = DrawSketch(true);
  const auto outline = LinesOf(d, SketchColour::Black, 2);
  EXPECT_EQ(outline.size(), 12u);
  ExpectClosedOutline(outline);
  EXPECT_TRUE(HasSegment(outline, 700, 3400, 900, 3700));
  EXPECT_TRUE(HasSegment(outline, 1200, 3700, 1400, 3400));
  EXPECT_FALSE(HasSegment(outline, 700, 3700, 1400, 3700));
  EXPECT_EQ(LabelsOf(d, SketchColour::Black),
            (std::vector<std::string>{"B", "T1", "T2", "T4", "X1", "qm", "H0", "HH", "T3", "HH1"}));
  // T4 is the fourth black label in the order checked just above, so it sits at index 3.
  const auto& t4 = d.labels[3];
  EXPECT_EQ(t4.x1, 900);
  EXPECT_EQ(t4.x2, 1050);
  EXPECT_EQ(t4.y, 3000);
}

struct HighlightCase {
  int box;
  bool haunch;
  std::vector<std::string> labels;
  std::vector<std::vector<double>> segments;  // the red lines (all of them)
};

TEST(Sketch, HighlightByBox) {
  // Box 5 appears twice: with the haunch it reddens both chamfers and T4, without it nothing, as
  // there is no T4.
  const std::vector<HighlightCase> cases = {
      {0, false, {"B"}, {{700, 1100, 1400, 1100}}},
      {1, false, {"HH"}, {{3800, 2000, 3800, 3700}}},
      {2, false, {"T1"}, {{1400, 1100, 1500, 1100}}},
      {3, true, {"T2"}, {{1400, 4350, 1600, 4350}}},
      {4, false, {"T3"}, {{3800, 3700, 3800, 4100}}},
      {5, true, {"T4"}, {{700, 3400, 900, 3700}, {1200, 3700, 1400, 3400}}},
      {5, false, {}, {}},
      {7, false, {"X1"}, {{1500, 1100, 2200, 1100}}},
      {8, false, {"H0"}, {{3800, 1300, 3800, 2000}}},
      {10, false, {"HH1"}, {{3000, 3000, 3000, 4100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box) + (c.haunch ? " haunch" : ""));
    const SketchDrawing d = BuildSketch(c.haunch, c.box);
    const auto red = LinesOf(d, SketchColour::Red);
    EXPECT_EQ(LabelsOf(d, SketchColour::Red), c.labels);
    // ASSERT returns from the whole test, so a count mismatch also skips the remaining cases.
    ASSERT_EQ(red.size(), c.segments.size());
    for (const auto& s : c.segments) EXPECT_TRUE(HasSegment(red, s[0], s[1], s[2], s[3]));
    // Red lines keep the thin width, also over the thick outline.
    for (const auto& l : red) EXPECT_EQ(l.width, 1);
    // Red comes after the black sketch, so it is painted over it.
    if (!red.empty()) {
      // A red last line shows the highlight was added after the black sketch and is painted over
      // it.
      EXPECT_EQ(d.lines.back().colour, SketchColour::Red);
    }
  }
}

TEST(Sketch, QmHighlightsLoadBarAndAllArrows) {
  const auto red = LinesOf(BuildSketch(false, 20), SketchColour::Red);
  // The 15 red lines are one bar at y 800, plus a shaft and one head stroke at each x from 2600 to
  // 3800 in steps of 200 (7 positions): 1 + 7 × 2.
  ASSERT_EQ(red.size(), 15u);
  EXPECT_TRUE(HasSegment(red, 2600, 800, 3800, 800));
  for (double x = 2600; x <= 3800; x += 200) {
    EXPECT_TRUE(HasSegment(red, x, 1300, x, 800)) << x;
    EXPECT_TRUE(HasSegment(red, x, 1300, x + 100, 1150)) << x;
  }
  EXPECT_EQ(LabelsOf(BuildSketch(false, 20), SketchColour::Red), std::vector<std::string>{"qm"});
}

TEST(Sketch, BoxesWithoutSymbolChangeNothing) {
  // Every box here is expected to have no symbol; each is compared with the plain drawing, with
  // and without the haunch.
  std::vector<int> boxes = {kNoFocusedBox, 6, 9, 25};
  for (int b = 11; b <= 19; ++b) boxes.push_back(b);
  for (int b = 21; b <= 30; ++b) boxes.push_back(b);
  for (bool haunch : {false, true}) {
    const SketchDrawing plain = DrawSketch(haunch);
    for (int box : boxes) {
      const SketchDrawing d = BuildSketch(haunch, box);
      EXPECT_EQ(d.lines, plain.lines) << box;
      EXPECT_EQ(d.labels, plain.labels) << box;
    }
  }
}

namespace {

int RedPixels(SketchWidget& w) {
  // The widget is rendered off screen into an image the size of the widget.
  QImage img(w.size(), QImage::Format_RGB32);
  w.render(&img);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Only strongly red pixels count, so black lines and anti-aliased greys are not taken for
      // highlight.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
    }
  return n;
}

}  // namespace

// Focus paints red; leaving the box (a full redraw) turns it black again.
TEST(SketchWidget, FocusPaintsRedUntilRedraw) {
  SketchWidget w;
  w.resize(w.sizeHint());
  w.DrawSketch(false);
  EXPECT_EQ(RedPixels(w), 0);
  w.HighlightSymbol(20);
  // The qm highlight covers the load bar and all its arrows, well over 20 pixels.
  EXPECT_GT(RedPixels(w), 20);
  w.DrawSketch(false);
  // A full redraw also clears the focused box, not only the red paint.
  EXPECT_EQ(w.FocusedBox(), kNoFocusedBox);
  EXPECT_EQ(RedPixels(w), 0);
  // Without the haunch, box 5 has no symbol, so nothing turns red.
  w.HighlightSymbol(5);  // T4 without the haunch: nothing
  EXPECT_EQ(RedPixels(w), 0);
  w.DrawSketch(true);
  w.HighlightSymbol(5);
  // The same box with the haunch drawn reddens the chamfers.
  EXPECT_GT(RedPixels(w), 0);
}

