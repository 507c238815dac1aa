/*
 * Looks the check point up in one switch to get its member letter, case digit and number, then
 * joins them after the force letter; only the slab numbers move with the extra depth.
 */
#include "report/slab/force_names.h"

namespace kelmu {

std::string ForceName(CheckPoint point, bool moment, bool extraDepth) {
  // With an extra depth the slab numbers move up by one, so SlabEmptyCentre gives St0-6 for its
  // shear.
  const int shift = extraDepth ? 1 : 0;
  struct Place {
    char member;
    int fullCase;
    int number;
  };
  Place place{};
  switch (point) {
    case WallEmptyTwoThirds: place = {'s', 0, 1}; break;
    case WallEmptyBase: place = {'s', 0, 2}; break;
    case WallEmptyArbitrary: place = {'s', 0, 3}; break;
    case WallFullTwoThirds: place = {'s', 1, 1}; break;
    case WallFullBase: place = {'s', 1, 2}; break;
    case WallFullArbitrary: place = {'s', 1, 3}; break;
    case SlabEmptyEnd: place = {'t', 0, 3 + shift}; break;
    case SlabEmptyQuarter: place = {'t', 0, 4 + shift}; break;
    case SlabEmptyCentre: place = {'t', 0, 5 + shift}; break;
    case SlabFullEnd: place = {'t', 1, 3 + shift}; break;
    case SlabFullQuarter: place = {'t', 1, 4 + shift}; break;
    case SlabFullCentre: place = {'t', 1, 5 + shift}; break;
    // Any other value yields an empty name.
    default: return {};
  }
  // Every part is a single character.
  return std::string(moment ? "M" : "S") + place.member + char('0' + place.fullCase) + "-" +
         char('0' + place.number);
}

}  // namespace kelmu
