// §4 and §5 on one page: the maximum ground reaction against the allowable
// bearing capacity, then the safety against uplift with, when a footing is
// entered and needed, the footing projection it asks for. Each block is
// printed when its section is selected.
#pragma once

#include "report/driver.h"

namespace kelmu {

void PrintSec4And5Page(ReportContext& ctx);

// The settings texts of the verdicts ([NAMES]) and their defaults.
inline constexpr const char* kBearingSafeDefault = "許容地盤支持力に対して安全である。";
inline constexpr const char* kBearingUnsafeDefault = "許容地盤支持力に対して対策を講ずる必要が有る。";
inline constexpr const char* kBearingNoLimitDefault = "地盤反力度は最大となる。";
inline constexpr const char* kNoGroundWaterDefault =
    "地下水位 HH1=0.000 なので浮力が発生せず、浮上に対しては安全となる。";

}  // namespace kelmu
