// The main window's normal placement (neither minimised nor maximised), from
// what the window shows while it is in that state.
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace kelmu {

// A window manager may give a window its maximised size before it says the
// window is maximised (icewm, fluxbox), or after (openbox), and in steps: a
// resize at the old place, then a move. So the sizes seen in the normal state
// that equal the size the window has while maximised are the window
// manager's, not the user's; whatever came before them is the user's. Only
// what happened decides, never how long it took.
class NormalPlacement {
 public:
  // The placement the window is given at start: its frame's top-left corner
  // and its client size.
  void Reset(QRect placed) {
    last_ = beforeSize_ = placed;
    asked_ = false;
  }
  // Seen while the window is in the normal state.
  void Seen(QRect placed);
  // The program itself asks the window manager to maximise the window: what
  // comes before the window manager tells that the window is maximised (or
  // minimised) is its own doing. fluxbox maximises in two steps, one
  // direction after the other, and tells the half-way state as normal.
  void MaximiseAsked() { asked_ = true; }
  void StateTold() { asked_ = false; }
  // Where the window stands in the normal state. `enlargedTo` is the size it
  // has while maximised or full screen, when it is.
  QRect Normal(std::optional<QSize> enlargedTo) const;

 private:
  QRect last_;        // the last placement seen
  QRect beforeSize_;  // the last one seen with another size than last_
  bool asked_ = false;
};

}  // namespace kelmu
