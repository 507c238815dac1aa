/*
 * Builds a report run from a table of section entries: it picks the entries whose sections are
 * flagged, orders them by the fixed section order, runs the engine and collects the page writers.
 * It then composes one portrait document page by page and, if an entry supplies one, a landscape
 * summary in the same document object. In preview each ended document is saved to the work folder;
 * in a print run each goes to the sink inside one SinkRequest. Cancellation is polled after every
 * page, and every failure path leaves no open document and portrait orientation.
 */
#include "report/driver.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>


namespace kelmu {

namespace {

// Position of a section in the composition order.
int OrderRank(ReportSection s) {
  for (size_t i = 0; i < kReportSectionOrder.size(); ++i) {
    if (kReportSectionOrder[i] == s) return int(i);
  }
  // A section missing from kReportSectionOrder ranks 7, after every listed one.
  return int(kReportSectionOrder.size());
}

// Only a flag of exactly 1 selects, and section values outside 0..6 are skipped rather than
// indexing past flags. An entry with no sections is never selected.
bool EntrySelected(const ReportSectionEntry& e, const std::array<int16_t, kReportSectionCount>& flags) {
  for (ReportSection s : e.sections) {
    if (int(s) >= 0 && int(s) < kReportSectionCount && flags[size_t(s)] == 1) return true;
  }
  return false;
}

// The earliest of the entry's sections decides: {SecBearing, SecUplift} ranks min(3, 4) = 3. An
// entry with no sections keeps rank 7.
int EntryRank(const ReportSectionEntry& e) {
  int rank = int(kReportSectionOrder.size());
  for (ReportSection s : e.sections) rank = std::min(rank, OrderRank(s));
  return rank;
}

// Carries a save error out to the catch, which turns it into status Failed with that message.
class RunFailure : public std::exception {
 public:
  explicit RunFailure(std::string m) : message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
};

}  // namespace

SinkRequest::SinkRequest(ReportPrintSink* sink) : sink_(sink) {
  if (sink_) sink_->BeginRequest();
}

SinkRequest::~SinkRequest() {
  if (sink_) sink_->AbandonRequest();
}

// Clears sink_ before asking, so the destructor no longer abandons, and a second End returns true
// without calling the sink.
bool SinkRequest::End(std::string* error) {
  ReportPrintSink* s = sink_;
  sink_ = nullptr;
  return !s || s->EndRequest(error);
}

void ReportRunHooks::LetEventsRun() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void ReportRunHooks::Wait(int seconds) { WaitSeconds(seconds); }

bool SectionAvailable(const ReportSectionTable& table, ReportSection section) {
  for (const auto& e : table) {
    if (!e.pages) continue;
    if (std::find(e.sections.begin(), e.sections.end(), section) != e.sections.end()) return true;
  }
  return false;
}

// Bearing and uplift together add one page. Example: conditions, forces and section check with a
// nonzero depth give 2 + 7 + 9 = 18.
int16_t RulePageCount(const std::array<int16_t, kReportSectionCount>& flags, double arbitraryDepth) {
  int n = 0;
  if (flags[SecConditions] == 1) n += 2;
  if (flags[SecLoads] == 1) n += 2;
  if (flags[SecEarthPressure] == 1) n += 3;
  if (flags[SecBearing] == 1 || flags[SecUplift] == 1) n += 1;
  if (flags[SecForces] == 1) n += 7;
  if (flags[SecSectionCheck] == 1) n += arbitraryDepth != 0 ? 9 : 7;
  return int16_t(n);
}

ReportRunResult PrintReport(const ReportSectionTable& table, ReportData& data, PageDocument& doc,
                            ReportRunHooks& hooks, ReportPrintSink* printer,
                            const std::string& workFolder) {
  ReportRunResult result;
  ReportState& rs = data.Report;
  const bool preview = rs.PreviewMode == -1;
  const LayoutContext offsets = MakeLayoutContext(doc, data.Settings);
  ReportContext ctx{data, doc, offsets.printOffsetX, offsets.printOffsetY};

  // The entries to compose, in the report's order.
  std::vector<const ReportSectionEntry*> selected;
  for (const auto& e : table) {
    if (e.pages && EntrySelected(e, rs.PrintSectionFlags)) selected.push_back(&e);
  }
  // stable_sort keeps table order among entries of equal rank.
  std::stable_sort(selected.begin(), selected.end(),
                   [](const ReportSectionEntry* a, const ReportSectionEntry* b) {
                     return EntryRank(*a) < EntryRank(*b);
                   });

  // Whatever goes wrong, no document is left open and the orientation is
  // back to portrait for the next run.
  auto abandon = [&]() {
    if (doc.IsOpen()) doc.AbandonDoc();
    doc.SetOrientation(Orientation::Portrait);
  };

  try {
    // The engine runs before the page count is known, so data.Results is refreshed even when
    // nothing is selected.
    data.Results = CalcLoadsAndForces(data.Case, data.Options, data.Calc, data.Settings);

    std::vector<PageWriter> pages;
    const ReportSectionEntry* summaryEntry = nullptr;
    for (const ReportSectionEntry* e : selected) {
      std::vector<PageWriter> own = e->pages(ctx);
      for (auto& w : own) {
        if (w) pages.push_back(std::move(w));
      }
      // Only the first selected entry with a summary supplies the landscape document.
      if (e->summary && !summaryEntry) summaryEntry = e;
    }
    const int planned = int(pages.size()) + (summaryEntry ? 1 : 0);
    rs.PageCount = int16_t(std::min(planned, 32767));
    // This return comes before any document or sink request is opened, so nothing needs
    // abandoning.
    if (rs.PageCount == 0) {
      rs.MeterStep = 0;
      result.status = ReportRunStatus::NothingSelected;
      return result;
    }
    if (rs.RenumberSections == 1) rs.SectionCounter = 0;
    // PageCount is at least 1 here. With 12 pages the step is 8, the meter stops at 96, and the
    // final SetMeter(100) closes the gap.
    rs.MeterStep = int16_t(100 / rs.PageCount);

    // A print run's documents go out as one request (one PDF file).
    SinkRequest request(preview ? nullptr : printer);
    auto notPrinted = [&](const std::string& error) {
      // A refusal the sink reports as Declined counts as Cancelled; a null printer gets the fixed
      // message instead of error.
      result.status = printer && printer->Declined() ? ReportRunStatus::Cancelled
                                                     : ReportRunStatus::PrintFailed;
      result.message = printer ? error : std::string("プリンタがありません。");
      return result;
    };

    int meter = 0;
    hooks.SetMeter(0);
    hooks.LetEventsRun();

    doc.SetOrientation(Orientation::Portrait);
    doc.StartDoc();
    for (size_t i = 0; i < pages.size(); ++i) {
      // The first writer uses the page StartDoc opened; later ones need a break first, since
      // writers issue none.
      if (i > 0) doc.NewPage();
      pages[i](ctx);
      hooks.LetEventsRun();
      if (!preview) {
        meter = std::min(100, meter + rs.MeterStep);
        hooks.SetMeter(meter);
      }
      if (hooks.CancelRequested()) {
        abandon();
        result.status = ReportRunStatus::Cancelled;
        return result;
      }
    }
    doc.EndDoc();
    result.mainPages = doc.PageCount();
    if (preview) {
      std::string error;
      result.mainPath = workFolder + "/" + kWorkFileName;
      if (!doc.SaveDoc(result.mainPath, &error)) throw RunFailure(error);
    } else {
      std::string error;
      // A null printer fails here, so the summary's Print below never sees a null printer.
      if (!printer || !printer->Print(doc.Content(), &error)) return notPrinted(error);
      // The main document is already ended, so there is nothing to abandon here.
      if (hooks.CancelRequested()) {
        result.status = ReportRunStatus::Cancelled;
        return result;
      }
    }

    if (summaryEntry) {
      doc.SetOrientation(Orientation::Landscape);
      doc.StartDoc();
      summaryEntry->summary(ctx);
      hooks.LetEventsRun();
      if (hooks.CancelRequested()) {
        abandon();
        result.status = ReportRunStatus::Cancelled;
        return result;
      }
      doc.EndDoc();
      doc.SetOrientation(Orientation::Portrait);
      result.hasSummary = true;
      std::string error;
      if (preview) {
        result.summaryPath = workFolder + "/" + kSummaryWorkFileName;
        if (!doc.SaveDoc(result.summaryPath, &error)) throw RunFailure(error);
      } else if (!printer->Print(doc.Content(), &error)) {
        return notPrinted(error);
      }
    }

    if (!preview) {
      std::string error;
      // A file-making sink writes its one file only now, so its failure appears here.
      if (!request.End(&error)) return notPrinted(error);
      hooks.SetMeter(100);
      hooks.Wait(2);
    }
    result.status = ReportRunStatus::Done;
    return result;
  } catch (const std::exception& e) {
    // The request has already been abandoned by its destructor during unwinding.
    abandon();
    result.status = ReportRunStatus::Failed;
    result.message = e.what();
  } catch (...) {
    abandon();
    result.status = ReportRunStatus::Failed;
    result.message = "不明なエラーが発生しました。";
  }
  return result;
}

}  // namespace kelmu
