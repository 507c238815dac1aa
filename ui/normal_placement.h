// The main window's normal placement (neither minimised nor maximised), from
// what the window shows while it is in that state.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <Qt>
#include <vector>

namespace kelmu {

// Where a window stands: its frame, and its client area. The settings hold
// the frame's corner with the client size.
struct WindowPlace {
  QRect frame;
  QRect client;
  QRect Stored() const { return QRect(frame.topLeft(), client.size()); }
  // The frame's edges around the client area.
  QMargins Edges() const {
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
  }
};

// A window manager may give a window its maximised size before it says the
// window is maximised (icewm, fluxbox), or after (openbox), and in steps: a
// resize at the old place, then a move; fluxbox maximises one direction after
// the other, each step told after its size, and Qt takes a window maximised
// in one direction as a normal one. So what the window shows in the normal
// state just before it is maximised may be the window manager's: a size equal
// to the size it has while maximised, and before that a half step, a frame
// that spans the maximised frame in one direction and is the one before it
// in the other. Whatever came before them is the user's. Only what happened
// decides, never how long it took. Maximised in one direction only, the
// window is the user's to move and resize in the other: what it shows there
// is its normal placement, but for the window manager's step that maximises
// it there too (fluxbox's second step comes while the first is held).
class NormalPlacement {
 public:
  // The placement the window is given at start.
  void Reset(const WindowPlace& placed) {
    seen_ = {placed};
    seenHeld_.clear();
    asked_ = false;
  }
  // Seen while the window is in the normal state, as Qt tells it.
  void Seen(const WindowPlace& placed);
  // The program itself asks the window manager to maximise the window: what
  // comes before the window manager tells that the window is maximised (or
  // minimised) is its own doing. fluxbox maximises in two steps, one
  // direction after the other, and tells the half-way state as normal.
  void MaximiseAsked() { asked_ = true; }
  void StateTold() { asked_ = false; }
  // The window manager's news of the directions in which it holds the window
  // maximised (both when full screen): what the window shows meanwhile is
  // the window manager's in those directions.
  void Held(Qt::Orientations directions);
  bool IsHeld() const { return held_ != Qt::Orientations(); }
  // Where the window stands in the normal state. `now` is where it stands
  // now; `maximised` whether it is maximised or full screen as Qt tells it.
  QRect Normal(const WindowPlace& now, bool maximised) const;

 private:
  // The last placements seen, oldest first, each the last one seen with
  // its size, and a size unlike the one before; never empty.
  std::vector<WindowPlace> seen_{WindowPlace{}};
  // Those seen since, while the window is held in `heldIn_` only, kept
  // alike: the user's in the other direction.
  std::vector<WindowPlace> seenHeld_;
  Qt::Orientations heldIn_;
  bool asked_ = false;
  Qt::Orientations held_;
};

}  // namespace kelmu
