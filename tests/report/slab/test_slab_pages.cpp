#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "report/render.h"
#include "report/slab/force_names.h"
#include "report/slab/slab_pages.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

// Not a test: writes pages 4 and 5 for a Coulomb case III and a Rankine
// case II with an extra depth, to look at them.
TEST(SlabPages, WritesAPdfForALook) {
  const char* folder = std::getenv("KELMU_LOOK_DIR");
  if (!folder) GTEST_SKIP();
  for (int look = 0; look < 2; ++look) {
    PlainCaseFixture fx;
    fx.options.Rankine = look == 1;
    fx.options.CaseII = look == 1;
    if (look == 1) fx.c.ArbitraryDepth = 1.2;
    fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
    fx.doc.StartDoc();
    ReportContext ctx = fx.Context();
    PrintSec6Page4(ctx);
    fx.doc.NewPage();
    PrintSec6Page5(ctx);
    fx.doc.EndDoc();
    const QString path = QString::fromUtf8(folder) + (look == 0 ? "/slab_coulomb.pdf" : "/slab_rankine.pdf");
    EXPECT_TRUE(RenderToPdf(fx.doc.Content(), path));
  }
}

}  // namespace
}  // namespace kelmu::testing
