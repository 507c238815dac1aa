// The §1 fixture's channel with a plain surcharge, run through the engine,
// and readers of the lines a page prints; for the pages from §3 on.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/engine.h"
#include "tests/report/conditions/sec1_fixture.h"

namespace kelmu::testing {

constexpr double kPi = 3.14159265358979;

// The fixture's channel with a plain surcharge: no embankment and no vehicle,
// the crowd load 6 kN/m2 right at the wall (influence 1), so Q = 6 and qW = 0.
// H' = 1.5, H = 1.35, HH1 = 0.5, H1 = 0.35, gamma t 18, gamma ws 9, phi 30.
struct PlainCaseFixture : Sec1Fixture {
  PlainCaseFixture() {
    c.DesignInputs[X1] = "0";
    c.DesignInputs[H0] = "0";
    c.DesignInputs[TClass] = "0";
    c.DesignInputs[qm] = "6";
    c.DesignInputs[qs1] = "0";
    c.qs2 = 0;
    c.Tb = 0;
    options.chk3 = options.chk5 = options.chk6 = false;
  }
  const Page& Run(void (*writer)(ReportContext&)) {
    results = CalcLoadsAndForces(c, options, calc, settings);
    return Write(writer);
  }
};

// The full-size texts on the line at y (mm), in order of x, joined: a line
// printed in pieces reads as one text. Half-size powers are left out.
inline std::string LineAt(const Page& page, double ymm) {
  std::vector<TextRun> runs;
  for (const auto& t : page.Texts())
    if (std::abs(t.y - ymm * kTwipsPerMm) < 1e-6 && t.size >= 10) runs.push_back(t);
  std::sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) { return a.x < b.x; });
  std::string joined;
  for (const auto& r : runs) joined += r.text;
  return joined;
}

inline double RightEnd(const TextRun& t) { return (t.x + t.width) / kTwipsPerMm; }

inline bool HasLine(const Page& page, double x1, double y1, double x2, double y2) {
  for (const auto& l : page.Lines())
    if (std::abs(l.x1 - x1 * kTwipsPerMm) < 1e-6 && std::abs(l.y1 - y1 * kTwipsPerMm) < 1e-6 &&
        std::abs(l.x2 - x2 * kTwipsPerMm) < 1e-6 && std::abs(l.y2 - y2 * kTwipsPerMm) < 1e-6)
      return true;
  return false;
}

// The runs on the line at y (mm), in order of x, joined, leaving out the
// half-size powers and what stands inside another run's blanks (a symbol or
// bracket put into the room a formula left for it).
inline std::string BaseLineAt(const Page& page, double ymm) {
  std::vector<TextRun> runs;
  for (const auto& t : page.Texts())
    if (std::abs(t.y - ymm * kTwipsPerMm) < 1e-6 && t.size >= 10) runs.push_back(t);
  std::vector<TextRun> base;
  for (const auto& t : runs) {
    bool inside = false;
    for (const auto& o : runs)
      if (o.width > t.width && t.x >= o.x - 1e-6 && t.x + t.width <= o.x + o.width + 1e-6) inside = true;
    if (!inside) base.push_back(t);
  }
  std::sort(base.begin(), base.end(), [](const TextRun& a, const TextRun& b) { return a.x < b.x; });
  std::string joined;
  for (const auto& r : base) joined += r.text;
  return joined;
}

}  // namespace kelmu::testing
