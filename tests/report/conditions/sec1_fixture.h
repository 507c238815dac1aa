// A design case with every optional input set, the settings and options
// around it, and a page document to write §1 pages on.
#pragma once

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/case.h"
#include "design/engine.h"
#include "design/options.h"
#include "report/driver.h"
#include "report/layout.h"
#include "report/page_document.h"

namespace kelmu::testing {

struct Sec1Fixture {
  DesignCase c;
  SettingsValues settings;
  CalcOptions options;
  CalcSettings calc;
  EngineResults results;
  ReportState report;
  PageDocument doc;
  double offsetX = 0, offsetY = 0;
  QTemporaryDir dir;

  Sec1Fixture() {
    const char* inputs[][2] = {
        {"1.5", "B"},  {"1.2", "HH"}, {"0.2", "T1"},  {"0.3", "T2"},   {"0.3", "T3"},
        {"1.0", "X1"}, {"1.0", "H0"}, {"1.4", "m"},   {"0.5", "HH1"},  {"24.5", "GammaSc"},
        {"18", "GammaT"}, {"9", "GammaWs"}, {"9.8", "GammaW"}, {"24", "SigmaCk"}, {"8", "SigmaCa"},
        {"0.39", "TauA"}, {" 25 ", "TClass"},
    };
    for (int i = 0; i < 17; ++i) c.DesignInputs[i] = inputs[i][0];
    c.DesignInputs[qm] = "3.5";
    c.DesignInputs[qs1] = "1";
    c.DesignInputs[SigmaSa] = "160";
    c.DesignInputs[TauOa] = "1.4";
    c.DesignInputs[n] = " 15 ";
    c.DesignInputs[Fa] = "1.2";
    c.DesignInputs[Phi] = "30";
    c.T4 = 0.15;
    c.Tb = 0.2;
    c.F = 0.3;
    c.P = 5;
    c.qa = 100;
    c.qs2 = 2;
    c.FileComment = "comment";
    options.chk1 = options.chk2 = options.chk3 = options.chk4 = options.chk5 = options.chk6 = true;
    settings.SettingsPath = (dir.path() + "/VUZOVERI3.INI").toStdString();
    settings.VehicleClasses[1] = 25;
    settings.VehicleLoads[1] = 10;
    settings.VehicleClasses[2] = 14;
    settings.VehicleLoads[2] = 7.5;
    settings.RoundingCodes[1] = 41;
  }

  ReportContext Context() {
    return ReportContext{{c, settings, options, calc, results, report}, doc, offsetX, offsetY};
  }

  // A fresh document with the one page the writer puts on it.
  const Page& Write(void (*writer)(ReportContext&)) {
    doc.StartDoc();
    ReportContext ctx = Context();
    writer(ctx);
    return doc.PageAt(0);
  }

  // The settings file with the given lines (ASCII only), CR LF line ends.
  void WriteSettings(const std::vector<std::string>& lines) {
    std::ofstream out(settings.SettingsPath, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
  }
};

inline std::vector<TextRun> StartingWith(const Page& page, std::string_view prefix) {
  std::vector<TextRun> found;
  for (const auto& t : page.Texts())
    if (std::string_view(t.text).substr(0, prefix.size()) == prefix) found.push_back(t);
  return found;
}

// The y of the one run starting with prefix, in millimetres; NaN when there
// is not exactly one.
inline double YmmOf(const Page& page, std::string_view prefix) {
  const auto runs = StartingWith(page, prefix);
  return runs.size() == 1 ? runs[0].y / kTwipsPerMm : std::nan("");
}
inline double XmmOf(const Page& page, std::string_view prefix) {
  const auto runs = StartingWith(page, prefix);
  return runs.size() == 1 ? runs[0].x / kTwipsPerMm : std::nan("");
}

}  // namespace kelmu::testing
