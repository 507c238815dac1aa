#include "design/datafile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>

#include "design/cp932.h"
#include "design/numtext.h"
#include "design/rounding.h"
#include "design/settings_file.h"

namespace kelmu {

namespace {

// Line breaks (CR LF, CR or LF) become one blank each.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

std::string FlagText(int16_t flag) { return NumberText(static_cast<double>(flag)); }

// The rest of one line; each Next() takes the text before the first "," and
// drops it. With no "," left nothing is taken and the rest stays as it is.
class FieldReader {
 public:
  explicit FieldReader(std::string rest) : rest_(std::move(rest)) {}

  std::optional<std::string> Next() {
    const auto comma = rest_.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::string field = rest_.substr(0, comma);
    rest_ = DropFirstField(rest_);
    return field;
  }

  void Text(std::string& target) {
    if (auto f = Next()) target = std::move(*f);
  }
  // A field that is there but does not convert leaves its target as it is
  // and marks the line damaged.
  void Number(double& target) {
    if (auto f = Next()) {
      if (auto v = StrictNumber(*f))
        target = *v;
      else
        damaged_ = true;
    }
  }
  void Flag(int16_t& target) {
    if (auto f = Next()) {
      std::optional<int16_t> i;
      if (const auto v = StrictNumber(*f)) i = ToInt16(*v);
      if (i)
        target = *i;
      else
        damaged_ = true;
    }
  }
  void Skip() { Next(); }
  // The fields left: each is followed by ",".
  std::size_t Count() const { return std::size_t(std::count(rest_.begin(), rest_.end(), ',')); }
  bool Damaged() const { return damaged_; }

 private:
  std::string rest_;
  bool damaged_ = false;
};

// The lines that a file of revision 6 or 7 always holds, with the fields it
// holds of them whole: all that the reader takes of DA1 to DA3 (DA3's fifth
// is reserved and never read), and the first five of DA4, where older
// writers ended the line.
struct WholeDataLine {
  std::string_view tag;
  std::size_t fields;
};
constexpr std::array<WholeDataLine, 4> kWholeDataLines = {
    {{"DA1", 29}, {"DA2", 36}, {"DA3", 4}, {"DA4", 5}}};

// The fields start after the tag and the one character that follows it,
// whatever that character is; it may take more than one byte.
std::string FieldsAfterTag(std::string_view line) {
  if (line.size() <= 3) return {};
  std::size_t at = 4;
  while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  return std::string(line.substr(at));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string ProgramDataFolder() { return UserFolder("KELMU_DATA_DIR", "XDG_DATA_HOME", ".local/share"); }

std::string BasicFilePathIn(const std::string& dataFolder) {
  return dataFolder + "/" + std::string(kBasicFileName);
}

std::string DropFirstFolder(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::string(text);
  return std::string(text.substr(slash + 1));
}

std::string FileNameOfPath(std::string_view path) {
  std::string name(path);
  while (name.find('/') != std::string::npos) name = DropFirstFolder(name);
  return name;
}

std::string WindowTitle(std::string_view titleSuffix, std::string_view path, bool newCase) {
  std::string title(kProgramTitle);
  title += titleSuffix;
  if (newCase) {
    title += " [ 新規 ]";
  } else {
    title += " [ ";
    title += path;
    title += " ]";
  }
  return title;
}

std::string FormatDesignFile(const DesignCase& c) {
  std::string text;
  text += "Z00,";
  text += kProductTag;
  text += ",";
  text += FlagText(kFileRevision);
  text += ",\r\n";

  text += "MEM," + OneLine(c.FileComment) + ",\r\n";

  text += "DA1,";
  for (int i = 0; i <= 28; ++i) text += OneLine(c.DesignInputs[i]) + ",";
  text += "\r\n";

  text += "DA2,";
  for (int k = 1; k <= 12; ++k) text += NumberText(c.SectionTable[k].BarSize) + ",";
  for (int k = 1; k <= 12; ++k) text += NumberText(c.SectionTable[k].Pitch) + ",";
  for (int k = 1; k <= 12; ++k) text += NumberText(c.SectionTable[k].Cover) + ",";
  text += "\r\n";

  text += "DA3," + NumberText(c.ArbitraryDepth) + "," + NumberText(c.F) + "," +
          NumberText(c.P) + "," + NumberText(c.PressureFormula) + ",1,\r\n";

  text += "DA4," + NumberText(c.T4) + "," + NumberText(c.Tb) + "," + NumberText(c.qa) + ",0," +
          FlagText(c.Case3) + "," + NumberText(c.qs2) + "," + FlagText(c.FujoQ) + "," +
          FlagText(c.Case3Q) + "," + FlagText(c.KisoK) + "," + FlagText(c.Toujo23) + ",\r\n";

  auto bytes = Utf8ToCp932(text);
  return bytes ? std::move(*bytes) : std::string();
}

std::string Hh1NoticeText(double hh1, double t3) {
  std::string text = "地下水位の値(HH1)が底版上から底版下からの入力と変更されました。";
  text += '\n';
  text += "これまでの値(HH1 = " + FormatPattern(RoundValue(hh1, 43), "#0.000") + ")に底版厚(T3 = " +
          FormatPattern(RoundValue(t3, 43), "#0.000") + ")を加えます";
  return text;
}

ParseResult ParseDesignFile(std::string_view bytes, DesignCase& c) {
  ParseResult result;
  if (bytes.size() > kMaxDesignFileBytes || bytes.find('\0') != std::string_view::npos)
    return result;
  const auto text = Cp932ToUtf8(bytes);
  if (!text) return result;

  bool anyKnownLine = false;
  int16_t revision = 0;
  // Whether every DA1, DA2 and DA3 line was there whole, and a DA4 line at
  // all (see below).
  std::array<int, kWholeDataLines.size()> dataLines{};
  bool dataLineShort = false;
  bool numberDamaged = false;
  for (std::string_view line : SplitLines(*text)) {
    const std::string_view tag = line.substr(0, 3);
    FieldReader fields(tag.size() == 3 ? FieldsAfterTag(line) : std::string());
    for (std::size_t i = 0; i < kWholeDataLines.size(); ++i) {
      if (tag != kWholeDataLines[i].tag) continue;
      ++dataLines[i];
      if (fields.Count() < kWholeDataLines[i].fields) dataLineShort = true;
    }
    if (tag == "Z00") {
      anyKnownLine = true;
      fields.Skip();
      fields.Flag(revision);
      if (revision >= 1 && revision <= 5) {
        result.Status = ParseStatus::RefusedRevision;
        result.Revision = revision;
        return result;
      }
    } else if (tag == "MEM") {
      anyKnownLine = true;
      fields.Text(c.FileComment);
    } else if (tag == "DA1") {
      anyKnownLine = true;
      for (int i = 0; i <= 28; ++i) fields.Text(c.DesignInputs[i]);
      if (revision <= 6) {
        const double hh1 = c.Value(HH1);
        const double t3 = c.Value(T3);
        result.Hh1Notices.push_back(Hh1NoticeText(hh1, t3));
        const double converted = t3 + hh1;
        if (std::isfinite(converted)) c.DesignInputs[HH1] = NumberText(converted);
      }
    } else if (tag == "DA2") {
      anyKnownLine = true;
      if (revision == 6 || revision == 7) {
        for (int k = 1; k <= 12; ++k) fields.Number(c.SectionTable[k].BarSize);
        for (int k = 1; k <= 12; ++k) fields.Number(c.SectionTable[k].Pitch);
        for (int k = 1; k <= 12; ++k) fields.Number(c.SectionTable[k].Cover);
      }
    } else if (tag == "DA3") {
      anyKnownLine = true;
      if (revision == 6 || revision == 7) {
        fields.Number(c.ArbitraryDepth);
        fields.Number(c.F);
        fields.Number(c.P);
        fields.Number(c.PressureFormula);
      }
    } else if (tag == "DA4") {
      anyKnownLine = true;
      fields.Number(c.T4);
      fields.Number(c.Tb);
      fields.Number(c.qa);
      fields.Skip();
      fields.Flag(c.Case3);
      c.qs2 = 0;
      c.FujoQ = c.Case3Q = c.KisoK = 0;
      fields.Number(c.qs2);
      fields.Flag(c.FujoQ);
      fields.Flag(c.Case3Q);
      fields.Flag(c.KisoK);
      c.Toujo23 = 0;
      fields.Flag(c.Toujo23);
    }
    // Only DA2 to DA4 hold numbers (the header's revision has its own rule).
    if (tag != "Z00" && fields.Damaged()) numberDamaged = true;
  }
  result.Revision = revision;
  result.Status = anyKnownLine ? ParseStatus::Read : ParseStatus::NotDataFile;
  // A file of this layout always holds these lines whole, with a number in
  // every field read as one. One that lacks a line or fields, or holds a
  // number that does not convert, is damaged: read, it would leave the open
  // case's values where the file's are missing and pass the mixture off as
  // the file.
  if ((revision == 6 || revision == 7) &&
      (dataLineShort || numberDamaged ||
       std::find(dataLines.begin(), dataLines.end(), 0) != dataLines.end()))
    result.Status = ParseStatus::NotDataFile;
  return result;
}

bool ReadFirstLine(const std::string& path, std::string& line) {
  line.clear();
  if (KindOfPath(path) != PathKind::RegularFile) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // A header line is short; a long first line is not one anyway.
  constexpr std::size_t kLimit = 4096;
  char ch;
  while (line.size() < kLimit && in.get(ch)) {
    if (ch == '\r' || ch == '\n') break;
    line += ch;
  }
  return !in.bad();
}

}  // namespace kelmu
