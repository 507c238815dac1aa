// §7, the section calculation: for every check point, two to a page in the
// detail order, the section, the factors p, k and j, and the stresses σc, σs,
// τ (and τo with the bond check) as formulas in symbols and in numbers, each
// with its allowable and its verdict.
#pragma once

#include <string>
#include <vector>

#include "report/driver.h"

namespace kelmu {

// One block of a page: the check point and its title.
struct DetailBlock {
  CheckPoint point;
  std::string title;
};
// The pages of §7 before the summary: six, or eight with an extra depth.
// A page holds one or two blocks.
std::vector<std::vector<DetailBlock>> DetailPagePlan(double arbitraryDepth);

// One writer per page of the plan; the first also prints the § heading.
std::vector<PageWriter> Sec7DetailPages(const ReportContext& ctx);

// The block of one check point with its origin at (x, y) mm plus the print
// offsets.
void PrintCheckPointCalc(ReportContext& ctx, double x, double y, const DetailBlock& block);

// A number right-aligned in a field of m characters; a longer text is kept
// whole rather than cut.
std::string RightAligned(const std::string& text, size_t m);

}  // namespace kelmu
