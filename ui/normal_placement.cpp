#include "ui/normal_placement.h"

#include <cstddef>
#include <span>

namespace kelmu {

namespace {

// The user's placement, a half step, the maximised size at the old place and
// at the new.
constexpr std::size_t kKept = 4;

// A window manager's half step from `placedBefore` towards `full`: the frame
// spans `full` in one of `directions` and stands as before in the other. The
// step keeps the frame's edges; but Qt reads the edges as it acts on the
// step, by when the window manager may have changed them for the state that
// follows (fluxbox: no border while maximised), so the step's frame is its
// client area within the edges before.
bool HalfStep(const WindowPlace& placedBefore, const WindowPlace& placedStep, const QRect& full,
              Qt::Orientations directions) {
  const QRect& before = placedBefore.frame;
  const QRect step = placedStep.client.marginsAdded(placedBefore.Edges());
  const bool asBeforeAcross = step.left() == before.left() && step.width() == before.width();
  const bool asBeforeDown = step.top() == before.top() && step.height() == before.height();
  const bool spansDown = step.top() == full.top() && step.height() == full.height();
  const bool spansAcross = step.left() == full.left() && step.width() == full.width();
  return ((directions & Qt::Vertical) && spansDown && asBeforeAcross) ||
         ((directions & Qt::Horizontal) && spansAcross && asBeforeDown);
}

// How many of `placed`, seen in that order after `before`, are the user's
// once the window manager's steps to `now`, maximised in `directions`, are
// left out: the last if it has the maximised size (where `sized`), and a
// half step before it.
std::size_t UsersOf(std::span<const WindowPlace> placed, const WindowPlace& before, const WindowPlace& now,
                    Qt::Orientations directions, bool sized) {
  std::size_t n = placed.size();
  if (sized && n > 0 && placed[n - 1].client.size() == now.client.size()) --n;
  if (n > 0 && HalfStep(n > 1 ? placed[n - 2] : before, placed[n - 1], now.frame, directions)) --n;
  return n;
}

// Each the last one seen with its size: a move takes the place of the
// placement it moves.
void Keep(std::vector<WindowPlace>& seen, const WindowPlace& placed) {
  if (!seen.empty() && placed.client.size() == seen.back().client.size()) {
    seen.back() = placed;
    return;
  }
  if (seen.size() == kKept) seen.erase(seen.begin());
  seen.push_back(placed);
}

}  // namespace

void NormalPlacement::Seen(const WindowPlace& placed) {
  if (asked_ || held_ == (Qt::Horizontal | Qt::Vertical)) return;
  if (IsHeld()) {
    heldIn_ = held_;
    Keep(seenHeld_, placed);
    return;
  }
  Keep(seen_, placed);
}

void NormalPlacement::Held(Qt::Orientations directions) {
  // Released in the direction it was held in: what it showed meanwhile is
  // where it stood, and a restore the window manager gave before its news is
  // among it.
  if (!(directions & heldIn_)) {
    for (const WindowPlace& placed : seenHeld_) Keep(seen_, placed);
    seenHeld_.clear();
  }
  held_ = directions;
}

QRect NormalPlacement::Normal(const WindowPlace& now, bool maximised) const {
  const Qt::Orientations enlarged = maximised ? Qt::Horizontal | Qt::Vertical : held_;
  // The first is the placement given at start, never a step.
  const std::size_t n = 1 + UsersOf(std::span(seen_).subspan(1), seen_.front(), now, enlarged, bool(enlarged));
  const QRect normal = seen_[n - 1].Stored();
  // Seen while held in one direction, the other is the user's, but for the
  // window manager's steps: the half step, where its news came first, and
  // the maximised size once it maximises the window in the other direction
  // too (the user's moves keep the size held).
  const Qt::Orientations unheld = ~heldIn_ & (Qt::Horizontal | Qt::Vertical);
  const std::size_t m = UsersOf(seenHeld_, seen_.back(), now, enlarged, bool(enlarged & unheld));
  if (m == 0) return normal;
  const QRect user = seenHeld_[m - 1].Stored();
  return unheld == Qt::Horizontal ? QRect(user.left(), normal.top(), user.width(), normal.height())
                                  : QRect(normal.left(), user.top(), normal.width(), user.height());
}

}  // namespace kelmu
