// The one design case in memory, the working state around it and the values
// taken from the settings file. Plain objects owned by the application and
// passed by reference; nothing here is global.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmu {

// The program's title: the window title and the caption of most messages.
inline constexpr std::string_view kProgramTitle = "VQ-MRL ケルマ Ver.3";

// Data index of a design input (not the input-box index).
enum DesignInputIndex : int {
  B = 0, HH = 1, T1 = 2, T2 = 3, T3 = 4, X1 = 5, H0 = 6, m = 7, HH1 = 8,
  GammaSc = 9, GammaT = 10, GammaWs = 11, GammaW = 12, SigmaCk = 13,
  SigmaCa = 14, TauA = 15, TClass = 16, Reserved17 = 17, Reserved18 = 18,
  Reserved19 = 19, Reserved20 = 20, qm = 21, qs1 = 22, SigmaSa = 23,
  TauOa = 24, n = 25, Reserved26 = 26, Fa = 27, Phi = 28, Reserved29 = 29,
};
inline constexpr int kDesignInputCount = 30;

// Check point 1..12 (index 0 unused in the per-point arrays).
enum CheckPoint : int {
  WallEmptyBase = 1, WallEmptyTwoThirds = 2, WallEmptyArbitrary = 3,
  WallFullBase = 4, WallFullTwoThirds = 5, WallFullArbitrary = 6,
  SlabEmptyCentre = 7, SlabEmptyEnd = 8, SlabEmptyQuarter = 9,
  SlabFullCentre = 10, SlabFullEnd = 11, SlabFullQuarter = 12,
};
inline constexpr std::array<int, 12> TableOrder = {2, 1, 3, 8, 9, 7, 5, 4, 6, 11, 12, 10};
inline constexpr std::array<int, 12> DetailOrder = {2, 1, 3, 5, 4, 6, 8, 9, 7, 11, 12, 10};

enum class LoadCase { CaseI, CaseII, CaseIII };

// One check point's reinforcement: bar size (10..32), pitch in mm, cover in cm.
// 0 means not entered.
struct RebarSpec {
  double BarSize = 0;
  double Pitch = 0;
  double Cover = 0;
  bool operator==(const RebarSpec&) const = default;
};
// The pitch and the cover a check point's reinforcement may have:
// 70 <= pitch <= 1000, 1 <= cover <= 100.
bool IsUsablePitch(double pitch);
bool IsUsableCover(double cover);
// Bar size one of the eight, and a usable pitch and cover.
bool IsUsable(const RebarSpec& rebar);

struct BarEntry {
  int size;           // the number of the D name
  double area;        // nominal area, cm2
  double perimeter;   // cm
};
inline constexpr std::array<BarEntry, 8> BarTable = {{
    {10, 0.7133, 3.0}, {13, 1.267, 4.0}, {16, 1.986, 5.0}, {19, 2.865, 6.0},
    {22, 3.871, 7.0}, {25, 5.067, 8.0}, {29, 6.424, 9.0}, {32, 7.942, 10.0},
}};
// Looks a bar up by its name ("D13"); nullptr when there is none.
const BarEntry* BarByName(std::string_view name);
// Looks a bar up by its size number (13); nullptr when there is none.
const BarEntry* BarBySize(double size);

// The design case: what a data file holds.
struct DesignCase {
  std::array<std::string, kDesignInputCount> DesignInputs{};
  // Separate inputs, 0 when absent or switched off.
  double T4 = 0, Tb = 0, F = 0, P = 0, qa = 0, qs2 = 0;
  double ArbitraryDepth = 0;
  // Option flags, each with its own truth convention.
  double PressureFormula = 0.0;  // 0.0 Rankine, 1.0 Coulomb
  int16_t Case3 = 1;             // 1 case III, 0 case II
  int16_t FujoQ = 0;             // 1 embankment load in the uplift pressure
  int16_t Case3Q = 0;            // 1 embankment load in the case III pressure
  int16_t KisoK = 0;             // 1 ground water in the bearing pressure
  int16_t Toujo23 = 0;           // -1 frost heave also at 2/3 H
  // The reinforcement table (1..3, 1..12) as one RebarSpec per check point;
  // index 0 unused.
  std::array<RebarSpec, 13> SectionTable{};
  std::string FileComment;

  // Numeric value of a design input by the leading-number rule.
  double Value(DesignInputIndex i) const;

  // Start-up values (SectionTable and FileComment are not reset by start-up).
  void ResetForStartup();
};

// File and command state around the case.
struct WorkingState {
  int16_t Modified = 0;         // -1 changed since load/save
  int16_t SaveCancelled = 0;    // -1 Cancel chosen in the save prompt
  std::string CurrentFilePath;  // "" for a new case
  std::string LoadedFilePath;
  std::string LoadedFileName;
  std::string TitleSuffix;
  int16_t SectionTableInvalid = 0;   // 1 a fixed check point is unusable
  double ArbitraryDepthStash = 0;
};

// Values read from the settings file at start-up.
struct SettingsValues {
  std::string SettingsPath;
  // Set when the settings are kept in memory instead of the file at
  // SettingsPath: keys are read from these bytes and written to them only,
  // and the file is never touched (empty for a file too large to read).
  std::optional<std::string> InMemory;
  std::array<double, 21> RoundingCodes{};
  std::array<int32_t, 30> VehicleClasses{};
  std::array<double, 21> VehicleLoads{};
  std::array<double, 21> HyojunKH{};
  std::array<double, 21> HyojunKA{};
  std::array<double, 21> HyojunConcrete{};
  std::string PrintOffsetX = "0";
  std::string PrintOffsetY = "0";
  int16_t RoundIntermediates = 0;  // -1 on
};

// Dimensions derived from the inputs (metres).
double DimH(const DesignCase& c);        // HH + T3/2
double DimHPrime(const DesignCase& c);   // HH + T3
double DimH1(const DesignCase& c);       // HH1 - T3/2, 0 when not positive
double DimBl(const DesignCase& c);       // B + T2
double DimX2(const DesignCase& c);       // X1 + H0*m/2
double DimX3(const DesignCase& c);       // X1 + H0*m

}  // namespace kelmu
