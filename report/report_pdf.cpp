#include "report/report_pdf.h"

#include <sys/stat.h>

#include <filesystem>

#include "design/checks.h"
#include "design/cp932.h"
#include "design/datafile.h"
#include "design/filecommands.h"
#include "design/numtext.h"
#include "design/settings_values.h"
#include "design/window_values.h"
#include "report/render.h"

namespace kelmu {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGiveADataFile = "ﾃﾞｰﾀﾌｧｲﾙ(*.kl3)を指定してください。";
constexpr std::string_view kShiftJisText = "ﾃﾞｰﾀﾌｧｲﾙはShift_JISのﾃｷｽﾄです。";

// What a path that exists is when it is no regular file, as the load
// messages say it; "" for a regular file, none, or one that cannot be
// reached.
std::string_view NoRegularFileWhat(const std::string& path) {
  switch (KindOfPath(path)) {
    case PathKind::Folder: return " はﾌｫﾙﾀﾞです。";
    case PathKind::OtherFile: return " は通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。";
    default: return {};
  }
}

// Why the data file could not be read: the window's message where it has
// one for the cause, else one of its own.
std::string ReadFailedMessage(const std::string& path, FileIoError error) {
  const std::string name = TerminalName(path);
  if (error == FileIoError::NotFound) return FileNotFoundText(name);
  if (error == FileIoError::TooLarge)
    return LoadFailedText(name, " は大きすぎます。",
                          "ﾃﾞｰﾀﾌｧｲﾙは " + NumberText(double(kMaxDesignFileBytes)) + " ﾊﾞｲﾄ以下です。");
  if (const std::string_view what = NoRegularFileWhat(path); !what.empty())
    return LoadFailedText(name, what, kGiveADataFile);
  return FileUnreadableText(name);
}

// Why the settings file gives the defaults; "" when it was read or there is
// none (as on the window's first start).
std::string SettingsNotice(const std::string& path, FileIoError error) {
  if (error == FileIoError::None || error == FileIoError::NotFound) return {};
  if (error == FileIoError::TooLarge) return SettingsFileTooLargeText(TerminalName(path));
  const std::string_view what = NoRegularFileWhat(path);
  return LoadFailedText(TerminalName(path), what.empty() ? " を読み込めません。" : what, "既定の設定を使います。");
}

// Why the reader took the bytes for no data file.
std::string NotDataFileMessage(const std::string& path, std::string_view bytes) {
  const std::string name = TerminalName(path);
  if (bytes.empty()) return LoadFailedText(name, " は空です。", kGiveADataFile);
  if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return LoadFailedText(name, " はBOM付きのUTF-8またはUTF-16のﾃｷｽﾄです。", kShiftJisText);
  if (bytes.find('\0') != std::string_view::npos)
    return LoadFailedText(name, " はNUL文字を含んでいます。", kShiftJisText);
  if (!Cp932ToUtf8(bytes)) return LoadFailedText(name, " にShift_JISとして読めないﾊﾞｲﾄがあります。", kShiftJisText);
  return NotDataFileText(name);
}

// Why the PDF cannot be written to the path; "" when it may be tried. Told
// before composing, to spare the wait; the writer checks again at the write.
std::string TargetProblem(const std::string& path, const KeptFiles& inputs) {
  if (path.empty()) return "PDF ファイルの名前が空です。";
  const fs::path target(path);
  const std::string name = TerminalName(path);
  std::string why;
  if (CheckReplaceable(path, &inputs, &why) == FileIoError::KeptFile) return PdfNotWrittenText(name, why);
  switch (KindOfPath(path)) {
    case PathKind::Folder: return PdfNotWrittenText(name, "保存先はﾌｫﾙﾀﾞです。");
    case PathKind::Missing: {
      // The writer follows a link only to a file or a place for one that exists.
      struct stat st {};
      std::error_code ec;
      if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return PdfNotWrittenText(name, "保存先はﾘﾝｸ先のないｼﾝﾎﾞﾘｯｸﾘﾝｸです（ﾘﾝｸ先 " +
                                           TerminalName(fs::read_symlink(target, ec).string()) +
                                           " がありません）。");
      if (KindOfPath(target.has_parent_path() ? target.parent_path().string() : ".") == PathKind::Missing)
        return PdfNotWrittenText(name, "保存先のﾌｫﾙﾀﾞがありません。");
      break;
    }
    default: break;
  }
  if (!why.empty()) return PdfNotWrittenText(name, why);
  return {};
}

// Why the settings folder cannot be used; "" when it can. One that is there
// but cannot be entered is left to the notice on its settings file.
std::string SettingsFolderProblem(const std::string& folder) {
  const std::string named = "設定ﾌｧｲﾙのﾌｫﾙﾀﾞ " + TerminalName(folder);
  switch (KindOfPath(folder)) {
    case PathKind::Folder:
    case PathKind::Unreachable: return {};
    case PathKind::LinkLoop: return named + " を開けません。" + std::string(kLinkLoopText);
    case PathKind::RegularFile:
    case PathKind::OtherFile: return named + " はﾌｫﾙﾀﾞではありません。";
    default: return named + " がありません。";
  }
}

// A box's caption without the blanks that line the captions up.
std::string CaptionText(std::string_view caption) {
  constexpr std::string_view kWideBlank = "\u3000";
  std::string text;
  std::size_t blanks = 0;  // bytes of the run of blanks at the end of `text`
  for (std::size_t i = 0; i < caption.size();) {
    const bool wide = caption.substr(i).starts_with(kWideBlank);
    const std::size_t step = wide ? kWideBlank.size() : 1;
    if (wide || caption[i] == ' ') {
      blanks += step;
    } else {
      if (caption.substr(i).starts_with("：") || caption[i] == ':') text.resize(text.size() - blanks);
      blanks = 0;
    }
    text += caption.substr(i, step);
    i += step;
  }
  text.resize(text.size() - blanks);
  return text;
}

// One line for an input the window finds lacking: its caption, the text of
// the data file and what the window makes of it.
std::string IncompleteInputLine(DesignInputIndex input, const DesignCase& read, const WindowValues& shown) {
  const int box = BoxOf(input);
  const std::string name = CaptionText(kBoxLabels[size_t(box)]);
  const std::string_view text = TrimBlanks(read.DesignInputs[input]);
  if (text.empty()) return name + " が空です。";
  const std::string named = name + " = " + std::string(text);
  const double value = NumericValue(text);
  if (value == 0) return named + " は未入力と同じです。";
  if (value < 0) return named + " は負の値です。";
  return named + " は入力欄で " + shown.box[size_t(box)] + " と表示され、0 になります。";
}

// Keeps every ended document of a "print" run.
class CollectingSink : public ReportPrintSink {
 public:
  bool Print(const DocumentContent& doc, std::string*, int, int) override {
    docs.push_back(doc);
    return true;
  }
  std::vector<DocumentContent> docs;
};

class QuietHooks : public ReportRunHooks {
 public:
  void Wait(int) override {}
};

// The length of the well-formed UTF-8 sequence at the start of `text`, and
// its code point; 0 when none starts there.
std::size_t Utf8Sequence(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  }
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
  code = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return length;
}

// "\x" and two hex digits, or "\u" and four.
void AppendHexEscape(std::string& out, unsigned value, int digits = 2) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  out += digits == 2 ? "\\x" : "\\u";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 15];
}

// The marks and embeddings that reorder the text around them on a terminal.
bool IsBidiControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// The text as a terminal is to show it: see TerminalText. A line break is
// one when `breaks`, else it is escaped like any other control character.
std::string Shown(std::string_view text, bool breaks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if ((ch == '\r' || ch == '\n') && breaks) {
      out += '\n';
      ++i;
    } else if (ch < 0x20 || ch == 0x7F) {
      AppendHexEscape(out, ch);
      ++i;
    } else if (ch < 0x80) {
      out += char(ch);
      ++i;
    } else if (char32_t code = 0; const std::size_t length = Utf8Sequence(text.substr(i), code)) {
      if (code <= 0x9F)
        AppendHexEscape(out, unsigned(code));
      else if (IsBidiControl(code))
        AppendHexEscape(out, unsigned(code), 4);
      else
        out += text.substr(i, length);
      i += length;
    } else {
      AppendHexEscape(out, ch);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string TerminalText(std::string_view message) { return Shown(message, true); }

std::string TerminalName(std::string_view name) { return Shown(name, false); }

bool WriteReportPdf(const DocumentContent& main, const DocumentContent* summary,
                    const std::string& path, std::string* error, const KeptFiles* keep) {
  std::vector<const DocumentContent*> docs{&main};
  if (summary) docs.push_back(summary);
  return RenderToPdf(docs, path, error, SystemDiskWriter(), keep, TerminalName(path));
}

ReportPdfOutcome ComposeReportPdf(const ReportSectionTable& table, const std::string& dataFile,
                                  const std::string& settingsFolder, const std::string& pdfPath) {
  ReportPdfOutcome out;
  // A folder named by mistake would give the defaults without a word.
  if (std::string problem = SettingsFolderProblem(settingsFolder); !problem.empty()) {
    out.message = std::move(problem);
    return out;
  }

  // The settings are kept in memory: start-up's reading writes keys back,
  // which here changes only the copy, so nothing is written anywhere.
  SettingsValues settings;
  const std::string settingsPath = SettingsFileIn(settingsFolder);
  std::string settingsBytes;
  const FileIoError settingsRead = ReadWholeFile(settingsPath, settingsBytes, kMaxSettingsFileBytes);
  settings.InMemory = settingsRead == FileIoError::None ? std::move(settingsBytes) : std::string();
  if (std::string notice = SettingsNotice(settingsPath, settingsRead); !notice.empty())
    out.notices.push_back(std::move(notice));
  LoadStartupSettings(settingsPath, settings);
  const CalcSettings calc = LoadCalcSettings(settings);

  std::string bytes;
  if (const FileIoError error = ReadWholeFile(dataFile, bytes, kMaxDesignFileBytes);
      error != FileIoError::None) {
    out.message = ReadFailedMessage(dataFile, error);
    return out;
  }
  // The PDF must never replace an input, nor take the settings file's place
  // when there is none: the next run would read it as the settings.
  KeptFiles inputs;
  const auto keep = [&](std::string_view what, const std::string& path) {
    inputs.Add(path, "保存先は" + std::string(what) + " " + TerminalName(path) + " と同じﾌｧｲﾙです。");
  };
  keep("ﾃﾞｰﾀﾌｧｲﾙ", dataFile);
  keep("設定ﾌｧｲﾙ", settingsPath);
  DesignCase read;
  read.ResetForStartup();
  const ParseResult parsed = ParseDesignFile(bytes, read);
  if (parsed.Status == ParseStatus::RefusedRevision) {
    out.message = LoadFailedText(TerminalName(dataFile), " を読み込めません。", kOlderVersionFileText);
    return out;
  }
  if (parsed.Status != ParseStatus::Read) {
    out.message = NotDataFileMessage(dataFile, bytes);
    return out;
  }
  // What the window tells while it opens the file, and goes on.
  out.notices.insert(out.notices.end(), parsed.Hh1Notices.begin(), parsed.Hh1Notices.end());
  // The window prints what its boxes and buttons hold once the file is shown
  // in them, and refuses as its Print does.
  DesignCase c = CaseAsWindowHolds(read);
  const CalcOptions options = OptionsAsWindowHolds(read);
  std::string refused = CheckInputsForCalculation(c, options, settings);
  if (refused.empty()) refused = CheckArbitraryDepth(c);
  if (!refused.empty()) {
    if (refused == kIncompleteInputsMessage) {
      const WindowValues shown = WindowValuesOf(read);
      for (DesignInputIndex input : IncompleteInputs(c))
        out.incompleteInputs.push_back(IncompleteInputLine(input, read, shown));
    }
    out.message = refused;
    return out;
  }
  if (std::string problem = TargetProblem(pdfPath, inputs); !problem.empty()) {
    out.message = std::move(problem);
    return out;
  }
  WorkingState ws;
  const bool sectionTableInvalid = CheckSectionTable(c, ws) != 0;

  EngineResults results;
  ReportState report;
  for (int i = 0; i < kReportSectionCount; ++i) {
    const auto s = ReportSection(i);
    report.PrintSectionFlags[size_t(i)] =
        SectionAvailable(table, s) && !(s == SecSectionCheck && sectionTableInvalid) ? 1 : 0;
  }
  report.RenumberSections = 0;
  report.PreviewMode = 0;

  ReportData data{c, settings, options, calc, results, report};
  PageDocument doc;
  QuietHooks hooks;
  CollectingSink sink;
  const ReportRunResult run = PrintReport(table, data, doc, hooks, &sink);
  if (run.status == ReportRunStatus::NothingSelected) {
    out.message = "計算書に書ける章がありません。PDF ファイルは書き込んでいません。";
    return out;
  }
  if (!run.Ok() || sink.docs.empty()) {
    out.message = std::string(kComposeFailedText) + "\r\r" + run.message;
    return out;
  }
  const DocumentContent* summary = sink.docs.size() > 1 ? &sink.docs[1] : nullptr;
  if (!WriteReportPdf(sink.docs[0], summary, pdfPath, &out.message, &inputs)) return out;
  out.ok = true;
  out.summary = summary != nullptr;
  out.pages = int(sink.docs[0].pages.size()) + (summary ? int(summary->pages.size()) : 0);
  return out;
}

}  // namespace kelmu
