#include "ui/normal_placement.h"

#include <cstddef>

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

}  // namespace

void NormalPlacement::Seen(const WindowPlace& placed) {
  if (asked_ || IsHeld()) return;
  if (placed.client.size() == seen_.back().client.size()) {
    seen_.back() = placed;
    return;
  }
  if (seen_.size() == kKept) seen_.erase(seen_.begin());
  seen_.push_back(placed);
}

QRect NormalPlacement::Normal(const WindowPlace& now, bool maximised) const {
  const Qt::Orientations enlarged = maximised ? Qt::Horizontal | Qt::Vertical : held_;
  std::size_t n = seen_.size();
  if (enlarged) {
    if (n > 1 && seen_[n - 1].client.size() == now.client.size()) --n;
    if (n > 1 && HalfStep(seen_[n - 2], seen_[n - 1], now.frame, enlarged)) --n;
  }
  return seen_[n - 1].Stored();
}

}  // namespace kelmu
