// One engine run plus the stress check of all twelve points: what the
// reinforcement dialog does on every keystroke.
#include <benchmark/benchmark.h>

#include "design/engine.h"
#include "design/stress.h"
#include "tests/design/typical_case.h"

namespace {

struct Fixture {
  kelmu::DesignCase c = kelmu::testing::TypicalCase();
  kelmu::SettingsValues s = kelmu::testing::TypicalSettings();
  kelmu::CalcOptions o;
  kelmu::CalcSettings calc;
  Fixture() {
    c.ArbitraryDepth = 1.2;
    c.P = 5;
    for (int k = 1; k <= 12; ++k) c.SectionTable[k] = {16, 200, 5};
    o.Rankine = false;
  }
  double Area(int k) const { return kelmu::BarBySize(c.SectionTable[k].BarSize)->area; }
};

// The reinforcement dialog: engine, then the grid check of the twelve rows.
void BM_EngineAndGridCheck(benchmark::State& state) {
  using namespace kelmu;
  const Fixture f;
  for (auto _ : state) {
    const EngineResults r = CalcLoadsAndForces(f.c, f.o, f.calc, f.s);
    for (int k = 1; k <= 12; ++k) {
      const RebarSpec& rebar = f.c.SectionTable[k];
      GridRowResult g = EvaluateGridRow(r.BendingMoments[k], r.ShearForces[k], rebar.Pitch,
                                        f.Area(k), k, rebar.Cover, f.c, f.s);
      benchmark::DoNotOptimize(g);
    }
  }
}
BENCHMARK(BM_EngineAndGridCheck)->Unit(benchmark::kMicrosecond);

// The summary page: engine, then the full check of the twelve points.
void BM_EngineAndSummaryCheck(benchmark::State& state) {
  using namespace kelmu;
  const Fixture f;
  for (auto _ : state) {
    const EngineResults r = CalcLoadsAndForces(f.c, f.o, f.calc, f.s);
    for (int k = 1; k <= 12; ++k) {
      const RebarSpec& rebar = f.c.SectionTable[k];
      CheckPointStress p = EvaluateCheckPoint(r.BendingMoments[k], r.ShearForces[k], rebar.Pitch,
                                              f.Area(k), k, rebar.Cover, f.c, f.s, f.calc);
      benchmark::DoNotOptimize(p);
    }
  }
}
BENCHMARK(BM_EngineAndSummaryCheck)->Unit(benchmark::kMicrosecond);

void BM_EngineOnly(benchmark::State& state) {
  const Fixture f;
  for (auto _ : state) {
    kelmu::EngineResults r = kelmu::CalcLoadsAndForces(f.c, f.o, f.calc, f.s);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_EngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
