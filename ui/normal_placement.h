// The main window's normal placement (neither minimised nor maximised), from
// what the window shows while it is in that state.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace kelmu {

// A window manager may resize and move a window on its way to the maximised
// or minimised state before it says so (icewm tells the state tens of
// milliseconds after the maximised size): what was seen in the moment before
// the window left the normal state is taken back then.
class NormalPlacement {
 public:
  // How long before its news of the new state a window manager's own moves
  // may come; far above the few tens of milliseconds seen.
  static constexpr long long kStateLagMs = 1000;

  // The placement the window is given at start: its frame's top-left corner
  // and its client size.
  void Reset(QPoint frameTopLeft, QSize clientSize);
  // Seen in the normal state at `ms`: a new size, or a move alone.
  void Resized(QPoint frameTopLeft, QSize clientSize, long long ms);
  void Moved(QPoint frameTopLeft, long long ms);
  // The window left the normal state at `ms`.
  void LeftNormal(long long ms);

  // Where the window stands in the normal state: its frame's top-left
  // corner and its client size.
  QRect Restored() const { return QRect(seen_.back().at, seen_.back().size); }
  // The same, but with the position of the last size change: a move alone
  // is not remembered.
  QRect Remembered() const { return QRect(seen_.back().resizedAt, seen_.back().size); }

 private:
  struct Seen {
    QPoint at;
    QSize size;
    QPoint resizedAt;
    long long ms = 0;
  };
  void Add(const Seen& s);
  // The oldest is what the window had before anything of the last moment.
  std::vector<Seen> seen_{Seen{}};
};

}  // namespace kelmu
