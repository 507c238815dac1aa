#include "app/report_sections.h"

#include "report/conditions/sec1_page1.h"
#include "report/conditions/sec1_page2.h"
#include "report/conditions/sec2_page1.h"
#include "report/conditions/sec2_page2.h"
#include "report/earth/sec3.h"
#include "report/earth/sec45.h"
#include "report/slab/diagrams.h"
#include "report/slab/slab_pages.h"
#include "report/stress_check/sec7_detail.h"
#include "report/stress_check/sec7_summary.h"
#include "report/walls/sec6.h"

namespace kelmu {

ReportSectionTable BuildReportSections() {
  ReportSectionTable table;
  // Each section joins with one entry: its sections, its page writers for the
  // case at hand, and the summary writer when it has one.
  table.push_back({{SecConditions},
                   [](const ReportContext&) {
                     return std::vector<PageWriter>{PrintSec1Page1, PrintSec1Page2};
                   },
                   {}});
  table.push_back({{SecLoads},
                   [](const ReportContext&) {
                     return std::vector<PageWriter>{PrintSec2Page1, PrintSec2Page2};
                   },
                   {}});
  table.push_back({{SecEarthPressure},
                   [](const ReportContext&) {
                     return std::vector<PageWriter>{PrintSec3Page1, PrintSec3Page2, PrintSec3Page3};
                   },
                   {}});
  // §4 and §5 share one page.
  table.push_back({{SecBearing, SecUplift},
                   [](const ReportContext&) { return std::vector<PageWriter>{PrintSec4And5Page}; },
                   {}});
  // The full channel's wall page with the inner water when F is not 0.
  table.push_back({{SecForces},
                   [](const ReportContext& ctx) {
                     return std::vector<PageWriter>{PrintSec6Page1,
                                                    PrintSec6Page2,
                                                    ctx.Case.F != 0 ? PrintSec6Page3WithF : PrintSec6Page3,
                                                    PrintSec6Page4,
                                                    PrintSec6Page5,
                                                    PrintSec6Page6,
                                                    PrintSec6Page7};
                   },
                   {}});
  // §7's detail pages, then its summary as a landscape document of its own.
  table.push_back({{SecSectionCheck}, Sec7DetailPages, PrintSec7SummaryPage});
  return table;
}

}  // namespace kelmu
