// Where the input window's frames, input boxes, captions and check boxes
// stand, in twips from the top left of their frame, and the order they are
// made in. That order stacks them and gives the controls outside the Enter
// order their Tab places, so the tables keep it.
#pragma once

#include <array>

#include "design/window_values.h"
#include "ui/transfer.h"

class QCheckBox;

namespace kelmu {

enum class InputFrame { Channel, Surroundings, UnitWeights, Concrete, Loads, Reinforcement, FullChannel, EarthPressure };

struct FramePlace {
  InputFrame frame;
  const char* title;
  int x, y, width, height;  // in the input window
};
inline constexpr std::array<FramePlace, 8> kInputFrames = {{
    {InputFrame::Channel, "水路の形状", 120, 240, 3180, 2385},
    {InputFrame::Surroundings, "水路外形状", 120, 2760, 3180, 2316},
    {InputFrame::UnitWeights, "単位重量（KN/m3）", 120, 5160, 3180, 1512},
    {InputFrame::Concrete, "コンクリート条件(N/mm2)", 3360, 240, 4380, 1485},
    {InputFrame::Loads, "荷重条件・その他", 3360, 1800, 4365, 3330},
    {InputFrame::Reinforcement, "鉄筋条件", 7800, 2640, 4395, 975},
    {InputFrame::FullChannel, "ﾌﾙｰﾑの構造検討項目（満水時)", 7800, 3720, 4395, 1170},
    {InputFrame::EarthPressure, "主動土圧の計算設定", 3360, 5160, 8840, 1395},
}};

// An input box, 300 twips high. Its label is the check box that switches it
// (kSwitchChecks), or else its caption kBoxLabels[box] on the box's line,
// from 120 twips into the frame to 150 twips before the box.
struct BoxPlace {
  int box;
  InputFrame frame;
  int x, y;
  int width = 900;
};
// Within a frame, the labels are made in this order and then the boxes.
inline constexpr std::array<BoxPlace, 30> kBoxPlaces = {{
    {0, InputFrame::Channel, 2130, 210},
    {1, InputFrame::Channel, 2136, 510},
    {2, InputFrame::Channel, 2136, 810},
    {3, InputFrame::Channel, 2136, 1110},
    {4, InputFrame::Channel, 2136, 1410},
    {kT4Box, InputFrame::Channel, 2136, 1710},
    {kTbBox, InputFrame::Channel, 2135, 2010},
    {7, InputFrame::Surroundings, 2136, 216},
    {8, InputFrame::Surroundings, 2136, 516},
    {9, InputFrame::Surroundings, 2136, 816},
    {10, InputFrame::Surroundings, 2136, 1116},
    {kFBox, InputFrame::Surroundings, 2136, 1776},
    {12, InputFrame::UnitWeights, 2136, 216},
    {13, InputFrame::UnitWeights, 2136, 516},
    {14, InputFrame::UnitWeights, 2136, 816},
    {15, InputFrame::UnitWeights, 2136, 1116},
    {16, InputFrame::Concrete, 3330, 210},
    {17, InputFrame::Concrete, 3330, 510},
    {18, InputFrame::Concrete, 3330, 810},
    {28, InputFrame::Concrete, 3330, 1110},
    {19, InputFrame::Loads, 1800, 210},
    {20, InputFrame::Loads, 3360, 525},
    {kQs1Box, InputFrame::Loads, 3360, 825},
    {kQs2Box, InputFrame::Loads, 3360, 1155},
    {kPBox, InputFrame::Loads, 3360, 1485},
    {kQaBox, InputFrame::Loads, 3360, 2040},
    {24, InputFrame::Loads, 3360, 2340},
    {26, InputFrame::Loads, 3360, 2640},
    {27, InputFrame::Reinforcement, 3120, 210, 1065},
    {29, InputFrame::Reinforcement, 3120, 570},
}};

// The check box that switches an optional box on and off; its text is
// kBoxLabels[box].
struct CheckPlace {
  int box;
  QCheckBox* InputControls::*check;
  const char* name;
  int x, y, width, height;
};
inline constexpr std::array<CheckPlace, 6> kSwitchChecks = {{
    {kFBox, &InputControls::innerWaterCheck, "innerWaterCheck", 1080, 1500, 1875, 228},
    {kPBox, &InputControls::frostHeaveCheck, "frostHeaveCheck", 120, 1485, 3495, 240},
    {kQs1Box, &InputControls::packedSnowCheck, "packedSnowCheck", 120, 825, 3615, 240},
    {kT4Box, &InputControls::haunchCheck, "haunchCheck", 120, 1720, 2415, 255},
    {kTbBox, &InputControls::footingCheck, "footingCheck", 120, 2040, 2295, 255},
    {kQs2Box, &InputControls::snowCoverCheck, "snowCoverCheck", 120, 1155, 3495, 240},
}};

// The switch of a box, null for a box that has none.
constexpr const CheckPlace* SwitchOf(int box) {
  for (const CheckPlace& c : kSwitchChecks)
    if (c.box == box) return &c;
  return nullptr;
}

}  // namespace kelmu
