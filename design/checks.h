// Checks that guard the commands which calculate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/case.h"
#include "design/options.h"

namespace kelmu {

inline constexpr const char* kIncompleteInputsMessage = "すべてのデータを入力してください";

// The required inputs the case lacks, in the order of the design inputs: a
// value not above 0, or for X1, H0 and m an empty text or a value below 0.
std::vector<DesignInputIndex> IncompleteInputs(const DesignCase& c);

// 0 when the required inputs are present, 1 otherwise.
int16_t CheckInputsComplete(const DesignCase& c);

// "" when the earth-pressure coefficients can be computed for the case and
// options; otherwise the message naming the value that prevents it.
std::string CheckCoefficientsComputable(const DesignCase& c, const CalcOptions& options);

// "" when the influence factors of the surcharges can be computed (with the
// intermediate rounding a very shallow channel has H = HH + T3/2 = 0);
// otherwise the message naming the value that prevents it.
std::string CheckSurchargesComputable(const DesignCase& c, const CalcOptions& options,
                                      const SettingsValues& settings);

// "" when the ground water HH1 is not negative and the inner water level F
// lies in 0 <= F < HH; otherwise the message naming the value and its range.
std::string CheckWaterLevels(const DesignCase& c);

// The message to show before a calculation ("" when it may go on): the
// incomplete-inputs message, else the water-level message, else the
// coefficient message, else the surcharge message.
std::string CheckInputsForCalculation(const DesignCase& c, const CalcOptions& options,
                                      const SettingsValues& settings);

// "" when the extra check depth lies in 0 <= depth <= HH + T3/2; otherwise
// the message naming it. The reinforcement dialog is where it is corrected.
std::string CheckArbitraryDepth(const DesignCase& c);

// 0 when every fixed check point has a usable reinforcement row, 1 otherwise.
// Keeps the depth in state.ArbitraryDepthStash and sets c.ArbitraryDepth to 0
// when a row of the extra check points is unusable.
int16_t CheckSectionTable(DesignCase& c, WorkingState& state);

}  // namespace kelmu
