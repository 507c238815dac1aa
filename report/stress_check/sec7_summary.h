// §7's closing page, a landscape table: for every check point in the table
// order, the reinforcement plan and the results of its stress check (As, U,
// S, M, d, d', p, j, k, σs, σc, τ, τo) with the report's verdict, the
// allowable stresses above the table and the legend below it.
#pragma once

#include <optional>
#include <string>

#include "report/driver.h"

namespace kelmu {

void PrintSec7SummaryPage(ReportContext& ctx);

// A number formatted by a field code and right-aligned in the code's width;
// a text wider than its field is kept whole. "" for an empty value or a
// code that has no field.
std::string NumberField(const std::optional<double>& value, int code);

}  // namespace kelmu
