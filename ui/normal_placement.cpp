#include "ui/normal_placement.h"

namespace kelmu {

void NormalPlacement::Reset(QPoint frameTopLeft, QSize clientSize) {
  seen_.assign(1, Seen{frameTopLeft, clientSize, frameTopLeft, 0});
}

void NormalPlacement::Resized(QPoint frameTopLeft, QSize clientSize, long long ms) {
  const Seen& last = seen_.back();
  if (clientSize == last.size && frameTopLeft == last.at && frameTopLeft == last.resizedAt) return;
  Add(Seen{frameTopLeft, clientSize, frameTopLeft, ms});
}

void NormalPlacement::Moved(QPoint frameTopLeft, long long ms) {
  const Seen& last = seen_.back();
  if (frameTopLeft == last.at) return;
  Add(Seen{frameTopLeft, last.size, last.resizedAt, ms});
}

void NormalPlacement::Add(const Seen& s) {
  seen_.push_back(s);
  // Only what the last moment may take back is kept, and what stood before it.
  auto keep = seen_.begin();
  while (keep + 1 != seen_.end() && (keep + 1)->ms < s.ms - kStateLagMs) ++keep;
  seen_.erase(seen_.begin(), keep);
}

void NormalPlacement::LeftNormal(long long ms) {
  while (seen_.size() > 1 && seen_.back().ms >= ms - kStateLagMs) seen_.pop_back();
}

}  // namespace kelmu
