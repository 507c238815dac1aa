// The § headings of the report sections and the captions of the print-range
// dialog's section boxes: fixed numbers, or numbers that run 1, 2, ... over
// the printed sections when renumbering is on.
#pragma once

#include <array>
#include <string>

#include "report/driver.h"

namespace kelmu {

// A whole number in full-width digits ("１２"); "－" before a negative one.
std::string FullWidthDigits(long long value);

// The heading a section's first writer prints. When RenumberSections is 1 it
// adds 1 to SectionCounter first and gives "　§", the counter in full-width
// digits and the title ("　設計条件"); otherwise the fixed heading
// ("　§１　設計条件"). coulomb picks the §3 title of the Coulomb formula.
std::string NextSectionHeading(ReportState& report, ReportSection section, bool coulomb = false);

// The captions of the seven section boxes, indexed by ReportSection: fixed
// ("§１設計条件") when renumber is false; otherwise "§" and the running number
// for a ticked box and two full-width blanks for an unticked one, then the
// title.
std::array<std::string, kReportSectionCount> SectionCaptions(
    const std::array<bool, kReportSectionCount>& ticked, bool renumber);

}  // namespace kelmu
