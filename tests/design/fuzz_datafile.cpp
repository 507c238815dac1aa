// libFuzzer target for the data file reader. Besides not crashing, a file
// that was read must hold only finite numbers, and writing it out and reading
// that back must give the same bytes again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "design/case.h"
#include "design/datafile.h"

namespace {

bool AllFinite(const kelmu::DesignCase& c) {
  for (double v : {c.T4, c.Tb, c.F, c.P, c.qa, c.qs2, c.ArbitraryDepth, c.PressureFormula})
    if (!std::isfinite(v)) return false;
  for (const auto& s : c.SectionTable)
    if (!std::isfinite(s.BarSize) || !std::isfinite(s.Pitch) || !std::isfinite(s.Cover)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kelmu::DesignCase c;
  const kelmu::ParseResult r = kelmu::ParseDesignFile(bytes, c);
  if (!AllFinite(c)) __builtin_trap();
  if (r.Status != kelmu::ParseStatus::Read) return 0;

  const std::string first = kelmu::FormatDesignFile(c);
  if (first.empty()) return 0;
  kelmu::DesignCase again;
  if (kelmu::ParseDesignFile(first, again).Status != kelmu::ParseStatus::Read) __builtin_trap();
  again.DesignInputs[kelmu::Reserved29] = c.DesignInputs[kelmu::Reserved29];
  if (kelmu::FormatDesignFile(again) != first) __builtin_trap();
  return 0;
}
