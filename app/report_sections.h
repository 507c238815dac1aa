// The report sections that have page writers, in one table for the driver,
// the print-range dialog and the PDF program.
#pragma once

#include "report/driver.h"

namespace kelmu {

// Every section whose writers are built; a section missing here cannot be
// chosen in the print-range dialog and adds no pages.
ReportSectionTable BuildReportSections();

}  // namespace kelmu
