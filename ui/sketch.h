// The explanatory cross-section sketch of the input window: fixed line art in
// a 4950 x 4950 unit drawing space (y down), with the haunch drawn when chk4
// is ticked and the focused input box's symbol redrawn in red.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

namespace kelmu {

enum class SketchColour { Black, Red };

struct SketchLine {
  double x1, y1, x2, y2;
  int width;  // 1 or 2
  SketchColour colour;
  bool operator==(const SketchLine&) const = default;
};

// Centred between x1 and x2, top of the text at y.
struct SketchLabel {
  double x1, x2, y;
  std::string text;
  SketchColour colour;
  bool operator==(const SketchLabel&) const = default;
};

// What the picture box holds, in drawing order (later items paint over
// earlier ones).
struct SketchDrawing {
  std::vector<SketchLine> lines;
  std::vector<SketchLabel> labels;
};

inline constexpr double kSketchUnits = 4950;
inline constexpr int kNoFocusedBox = -1;

// The black sketch.
SketchDrawing DrawSketch(bool haunch);
// What the focus of an input box (InputBoxIndex) adds in red; nothing for a
// box without a symbol, and nothing for T4 (5) without the haunch.
SketchDrawing HighlightSymbol(bool haunch, int box);
// The whole picture: the black sketch, then the red highlight of focusedBox
// (kNoFocusedBox for none).
SketchDrawing BuildSketch(bool haunch, int focusedBox);

// The picture box of the sketch: paints BuildSketch scaled to its size.
class SketchWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SketchWidget(QWidget* parent = nullptr);

  // Full black redraw (start-up, File > New, leaving an input box, chk4).
  void DrawSketch(bool haunch);
  // The red redraw for a focused input box, over the current sketch.
  void HighlightSymbol(int box);

  int FocusedBox() const { return focusedBox_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool haunch_ = false;
  int focusedBox_ = kNoFocusedBox;
  SketchDrawing drawing_;
};

}  // namespace kelmu
