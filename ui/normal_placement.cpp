#include "ui/normal_placement.h"

namespace kelmu {

void NormalPlacement::Seen(QRect placed) {
  if (asked_) return;
  if (placed.size() != last_.size()) beforeSize_ = last_;
  last_ = placed;
}

QRect NormalPlacement::Normal(std::optional<QSize> enlargedTo) const {
  return enlargedTo && *enlargedTo == last_.size() ? beforeSize_ : last_;
}

}  // namespace kelmu
