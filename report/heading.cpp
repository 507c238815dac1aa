/*
 * Builds the § headings of the report sections and the captions of the print-range dialog. Without
 * renumbering, each section takes its fixed number from kFixedNumber. With renumbering, a heading
 * takes the next value of ReportState.SectionCounter, so the writers must call NextSectionHeading
 * once per printed section and in print order. Captions number only the ticked boxes, in the order
 * of kReportSectionOrder. All numbers are written in full-width digits.
 */
#include "report/heading.h"

#include <cmath>

namespace kelmu {

namespace {

// Fixed § number of each section, by ReportSection.
constexpr std::array<int, kReportSectionCount> kFixedNumber = {1, 2, 4, 5, 6, 7, 3};

// Heading titles, by ReportSection (after the number).
const char* HeadingTitle(ReportSection s, bool coulomb) {
  switch (s) {
    case SecConditions: return "　設計条件";
    case SecLoads: return "　荷重計算";
    case SecEarthPressure: return coulomb ? "　壁面摩擦角・主動土圧の算定" : "　主動土圧の算定";
    case SecBearing: return "　基礎地盤支持力の検討";
    case SecUplift: return "　浮上に対する検討";
    case SecForces: return "　断面力の算定（せん断力・曲げモーメント）";
    case SecSectionCheck: return "　断面の計算";
  }
  // A value outside the enumerators gets an empty title.
  return "";
}

// Dialog caption titles, by ReportSection.
const char* CaptionTitle(ReportSection s) {
  switch (s) {
    case SecConditions: return "設計条件";
    case SecLoads: return "荷重計算";
    case SecEarthPressure: return "壁面摩擦角・主動土圧の算定";
    case SecBearing: return "基礎地盤支持力の検討";
    case SecUplift: return "浮上に対する検討";
    case SecForces: return "断面力の算定";
    case SecSectionCheck: return "断面の計算";
  }
  return "";
}

}  // namespace

std::string FullWidthDigits(long long value) {
  static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string out;
  // The magnitude is taken in unsigned arithmetic, so even the most negative long long converts
  // without overflow.
  unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                   : static_cast<unsigned long long>(value);
  std::string digits;
  // A do-while loop, so 0 gives one "０".
  do {
    // Digits are prepended from the lowest up: 120 gives "０", then "２０", then "１２０".
    digits.insert(0, kDigits[v % 10]);
    v /= 10;
  } while (v != 0);
  if (value < 0) out = "－";
  return out + digits;
}

std::string NextSectionHeading(ReportState& report, ReportSection section, bool coulomb) {
  if (report.RenumberSections == 1) {
    report.SectionCounter += 1;
    const double n = report.SectionCounter;
    const long long whole = std::isfinite(n) ? static_cast<long long>(std::llround(n)) : 0;
    return "　§" + FullWidthDigits(whole) + HeadingTitle(section, coulomb);
  }
  // The fixed path leaves SectionCounter untouched.
  return "　§" + FullWidthDigits(kFixedNumber[size_t(section)]) + HeadingTitle(section, coulomb);
}

std::array<std::string, kReportSectionCount> SectionCaptions(
    const std::array<bool, kReportSectionCount>& ticked, bool renumber) {
  std::array<std::string, kReportSectionCount> out;
  int counter = 0;
  // The loop walks in dialog order, but the results are stored by enum index.
  for (ReportSection s : kReportSectionOrder) {
    std::string number;
    if (!renumber) {
      number = "§" + FullWidthDigits(kFixedNumber[size_t(s)]);
    } else if (ticked[size_t(s)]) {
      number = "§" + FullWidthDigits(++counter);
    } else {
      // An unticked box gets blanks in place of a number and does not advance the counter.
      number = "　　";
    }
    out[size_t(s)] = number + CaptionTitle(s);
  }
  return out;
}

}  // namespace kelmu
