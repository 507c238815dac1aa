// What the input window's controls hold for a design case, without widgets:
// the texts of the input boxes, the check-box ticks and the option buttons.
// The window shows a case through these values and collects it back from
// them, so anything that must calculate from "the case as the window has it"
// (the PDF of a data file, say) goes the same way without a window.
#pragma once

#include <array>
#include <string>

#include "design/case.h"
#include "design/options.h"

namespace kelmu {

inline constexpr int kWindowBoxCount = 31;  // txt_s(0..30); there is no box 25

// Box of each design input that has one, with the pattern it is shown in.
struct InputBoxLink {
  DesignInputIndex input;
  int box;
  const char* pattern;
};
inline constexpr std::array<InputBoxLink, 24> kInputBoxLinks = {{
    {B, 0, "#####0.000"},        {HH, 1, "#####0.000"},      {T1, 2, "#####0.000"},
    {T2, 3, "#####0.000"},       {T3, 4, "#####0.000"},      {X1, 7, "#####0.000"},
    {H0, 8, "#####0.000"},       {m, 9, "#####0.00"},        {HH1, 10, "#####0.000"},
    {GammaSc, 12, "######0.0"},  {GammaT, 13, "######0.0"},  {GammaWs, 14, "######0.0"},
    {GammaW, 15, "######0.0"},   {SigmaCk, 16, "######0"},   {SigmaCa, 17, "######0"},
    {TauA, 18, "#####0.00"},     {TClass, 19, "######0"},    {qm, 20, "######0.0"},
    {qs1, 21, "######0.0"},      {SigmaSa, 27, "######0"},   {TauOa, 28, "######0.0"},
    {n, 29, "######0"},          {Fa, 24, "#####0.000"},     {Phi, 26, "######0"},
}};

// The box of a design input; -1 for one without a box.
constexpr int BoxOf(DesignInputIndex input) {
  for (const auto& link : kInputBoxLinks)
    if (link.input == input) return link.box;
  return -1;
}

// The caption of each box as the window shows it (for a switched box, its
// check box's text), blanks included: they line the captions up. "" for the
// missing box 25.
inline constexpr std::array<const char*, kWindowBoxCount> kBoxLabels = {
    "水路の幅(m)   ：B",               // 0
    "水路の高さ(m) ：HH",              // 1
    "側壁天端幅(m) ：T1",              // 2
    "側壁下端幅(m) ：T2",              // 3
    "底版厚(m)     ：T3",              // 4
    "ハンチ(m)   :T4",                 // 5
    "ﾌｰﾁﾝｸﾞ(m)   :Tb",                 // 6
    "ステップ幅 (m)：X1",              // 7
    "盛土高 (m)    ：H0 ",             // 8
    "盛土法勾配    ：1：m",            // 9
    "地下水位 (m)  ：HH1",             // 10
    "内水位(m)：F",                    // 11
    "鉄筋ｺﾝｸﾘｰﾄ   ：γsc",              // 12
    "土砂（湿潤土）：γt ",             // 13
    "土砂（水中土）：γws",             // 14
    "水　 　　　 　：γw",              // 15
    "設計基準強度 ：σck",              // 16
    "許容圧縮応力 ：σca",              // 17
    "許容ｾﾝ断応力 ：τa",               // 18
    "自動車荷重 ：T- ",                // 19
    "群集荷重 (KN/m2)      ：qm",      // 20
    "雪荷重(圧雪) (KN/m2)：qs1",       // 21
    "凍上圧 (KN/m)      ：P",          // 22
    "許容基礎地盤支持力度(kNm2)：qa",  // 23
    "浮上に対する安全率     ：Fa",     // 24
    "",                                // 25
    "土の内部摩擦角(ﾟ)      ：φ",      // 26
    "許容引張応力(N/mm2)  ：σsa",      // 27
    "許容付着応力 ：τoa",              // 28
    "ヤング係数比         ：n",        // 29
    "雪荷重(積雪) (KN/m2)：qs2",       // 30
};

// The boxes of the switched inputs and of qa.
inline constexpr int kT4Box = 5, kTbBox = 6, kFBox = 11, kQs1Box = 21, kPBox = 22, kQaBox = 23,
                     kQs2Box = 30;

struct WindowValues {
  std::array<std::string, kWindowBoxCount> box{};  // texts by box index
  // Check boxes, true when ticked.
  bool chk1 = false;  // F
  bool chk2 = false;  // P
  bool chk3 = false;  // qs1
  bool chk4 = false;  // T4
  bool chk5 = false;  // Tb
  bool chk6 = false;  // qs2
  bool chkToujo23 = false;
  // Option pairs: 0 when item 0 is selected, else 1 (the window reads only
  // whether item 0 is). The defaults are the window's at start-up.
  int opt1 = 0;       // Rankine, Coulomb
  int opt2 = 1;       // case II, case III
  int optFujoQ = 0;
  int optCase3Q = 0;
  int optKisoK = 0;
};

// What the window shows for a case: each input through its box's pattern, an
// input of 0 as an empty box, an optional input ticked and shown only when
// positive, a flag as its option button.
WindowValues WindowValuesOf(const DesignCase& c);

// The case read back from the window's values into `c`: the design inputs
// that have a box, the separate inputs (an unticked one as 0) and the option
// flags. ArbitraryDepth, SectionTable, FileComment and the design inputs
// without a box are left as they are.
void CollectWindowValues(const WindowValues& v, DesignCase& c);

// The options the calculations read from the window's values.
CalcOptions OptionsFromWindowValues(const WindowValues& v);

// The case, and its options, as the window has them once the case has been
// shown in it and collected back.
DesignCase CaseAsWindowHolds(const DesignCase& c);
CalcOptions OptionsAsWindowHolds(const DesignCase& c);

}  // namespace kelmu
