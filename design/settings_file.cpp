#include "design/settings_file.h"

#include <optional>
#include <vector>

#include "design/cp932.h"
#include "design/fileio.h"

namespace kelmu {
namespace {

// A value is cut to what fits the 255-byte buffer the program has always used.
constexpr std::size_t kMaxValueBytes = 254;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// True when s[i] starts a double-byte character. Trail bytes overlap ASCII
// ("[", "]", "\" and letters), so every scan of the raw text must step by
// characters, not bytes.
bool DoubleAt(std::string_view s, std::size_t i) {
  return i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) &&
         IsTrailByte(static_cast<unsigned char>(s[i + 1]));
}

std::size_t FindChar(std::string_view s, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); i += DoubleAt(s, i) ? 2 : 1) {
    if (s[i] == c) return i;
  }
  return kNone;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs cannot be trail bytes, so trimming bytes is safe here.
std::string_view TrimProfileBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    if (DoubleAt(a, i)) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
    } else {
      if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
      ++i;
    }
  }
  return true;
}

// The longest beginning of at most maxBytes bytes that ends on a character
// boundary.
std::string_view CutAtCharacter(std::string_view s, std::size_t maxBytes) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t next = i + (DoubleAt(s, i) ? 2 : 1);
    if (next > maxBytes) break;
    i = next;
  }
  return s.substr(0, i);
}

struct Line {
  std::string text;  // without the line end
  std::string end;   // "\r\n", "\n" or "" for a last line without one
};

enum class LineKind { Blank, Section, Key, Comment, Other };

struct ParsedLine {
  LineKind kind = LineKind::Blank;
  std::string_view name;       // section or key, trimmed
  std::size_t valueStart = 0;  // offset just after "=" in a key line
};

ParsedLine Parse(std::string_view text) {
  ParsedLine p;
  std::size_t t = 0;
  while (t < text.size() && IsBlank(text[t])) ++t;
  if (t == text.size()) return p;
  if (text[t] == '[') {
    p.kind = LineKind::Section;
    const std::size_t close = FindChar(text, ']', t + 1);
    const std::size_t end = close == kNone ? text.size() : close;
    p.name = TrimProfileBlanks(text.substr(t + 1, end - t - 1));
    return p;
  }
  if (text[t] == ';') {
    p.kind = LineKind::Comment;
    return p;
  }
  const std::size_t eq = FindChar(text, '=', t);
  if (eq == kNone) {
    p.kind = LineKind::Other;
    return p;
  }
  p.kind = LineKind::Key;
  p.name = TrimProfileBlanks(text.substr(t, eq - t));
  p.valueStart = eq + 1;
  return p;
}

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t lf = bytes.find('\n', pos);
    if (lf == std::string_view::npos) {
      lines.push_back({std::string(bytes.substr(pos)), ""});
      break;
    }
    std::size_t textEnd = lf;
    if (textEnd > pos && bytes[textEnd - 1] == '\r') --textEnd;
    lines.push_back({std::string(bytes.substr(pos, textEnd - pos)),
                     std::string(bytes.substr(textEnd, lf + 1 - textEnd))});
    pos = lf + 1;
  }
  return lines;
}

struct Location {
  std::size_t keyLine = kNone;
  std::size_t valueStart = 0;
  std::size_t sectionLine = kNone;  // header of the first matching section
  std::size_t insertAfter = kNone;  // last setting line of that section
};

// The first matching key of any section with that name; a new key goes to
// the end of the first such section.
Location Locate(const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
  Location loc;
  bool inSection = false;
  bool inFirst = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ParsedLine p = Parse(lines[i].text);
    if (p.kind == LineKind::Section) {
      inSection = SameName(p.name, section);
      inFirst = inSection && loc.sectionLine == kNone;
      if (inFirst) loc.sectionLine = loc.insertAfter = i;
      continue;
    }
    if (!inSection) continue;
    if (p.kind == LineKind::Key && SameName(p.name, key)) {
      loc.keyLine = i;
      loc.valueStart = p.valueStart;
      return loc;
    }
    if (inFirst && (p.kind == LineKind::Key || p.kind == LineKind::Other)) {
      loc.insertAfter = i;
    }
  }
  return loc;
}

std::string DefaultResult(std::string_view defaultValue) {
  return CleanSettingText(Cp932Prefix(defaultValue, kMaxValueBytes));
}

// Gives a last line without a line end one. A bare CR at its end belongs to
// the line's text and must stay there: before an LF it would be taken for
// part of the line end, so the line gets CR LF after it.
void EndLine(Line& line, const std::string& newline) {
  if (!line.end.empty()) return;
  line.end = !line.text.empty() && line.text.back() == '\r' ? "\r\n" : newline;
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::string CleanSettingText(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c == '\0') c = ' ';
  }
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

std::string DropFirstField(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::string(text);
  return std::string(text.substr(comma + 1));
}

std::string ReadSettingIn(std::string_view bytes, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
  const auto sectionBytes = Utf8ToCp932(TrimProfileBlanks(section));
  const auto keyBytes = Utf8ToCp932(TrimProfileBlanks(key));
  if (!sectionBytes || !keyBytes) return DefaultResult(defaultValue);

  const std::vector<Line> lines = SplitLines(bytes);
  const Location loc = Locate(lines, *sectionBytes, *keyBytes);
  if (loc.keyLine == kNone) return DefaultResult(defaultValue);

  std::string_view value =
      TrimProfileBlanks(std::string_view(lines[loc.keyLine].text).substr(loc.valueStart));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  const auto text = Cp932ToUtf8(CutAtCharacter(value, kMaxValueBytes));
  // A value that is not CP932 cannot be shown or converted; treat it as unset.
  if (!text) return DefaultResult(defaultValue);
  return CleanSettingText(*text);
}

std::string ReadSetting(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view defaultValue) {
  std::string bytes;
  if (ReadWholeFile(path, bytes, kMaxSettingsFileBytes) != FileIoError::None) bytes.clear();
  return ReadSettingIn(bytes, section, key, defaultValue);
}

bool WriteSettingIn(std::string& bytes, std::string_view section, std::string_view key,
                    std::string_view value) {
  const auto sectionBytes = Utf8ToCp932(TrimProfileBlanks(section));
  const auto keyBytes = Utf8ToCp932(TrimProfileBlanks(key));
  const auto valueBytes = Utf8ToCp932(value);
  if (!sectionBytes || !keyBytes || !valueBytes) return false;
  // Names and values that would break the line structure are refused rather
  // than written in a form that reads back differently.
  if (sectionBytes->empty() || keyBytes->empty()) return false;
  if (HasLineBreakOrNul(*sectionBytes) || HasLineBreakOrNul(*keyBytes) ||
      HasLineBreakOrNul(*valueBytes)) {
    return false;
  }
  if (FindChar(*sectionBytes, ']') != kNone) return false;
  if (FindChar(*keyBytes, '=') != kNone || keyBytes->front() == '[' || keyBytes->front() == ';') {
    return false;
  }

  std::vector<Line> lines = SplitLines(bytes);
  const std::string newline = lines.empty() || lines.front().end.empty() ? "\r\n" : lines.front().end;
  const Location loc = Locate(lines, *sectionBytes, *keyBytes);

  if (loc.keyLine != kNone) {
    std::string& text = lines[loc.keyLine].text;
    std::size_t keep = loc.valueStart;
    while (keep < text.size() && IsBlank(text[keep])) ++keep;
    text = text.substr(0, keep) + *valueBytes;
  } else if (loc.sectionLine != kNone) {
    EndLine(lines[loc.insertAfter], newline);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.insertAfter) + 1,
                 Line{*keyBytes + "=" + *valueBytes, newline});
  } else {
    if (!lines.empty()) EndLine(lines.back(), newline);
    lines.push_back({"[" + *sectionBytes + "]", newline});
    lines.push_back({*keyBytes + "=" + *valueBytes, newline});
  }

  std::string out;
  out.reserve(bytes.size() + keyBytes->size() + valueBytes->size() + 16);
  for (const Line& line : lines) {
    out += line.text;
    out += line.end;
  }
  bytes = std::move(out);
  return true;
}

bool WriteSetting(const std::string& path, std::string_view section,
                  std::string_view key, std::string_view value) {
  std::string bytes;
  const FileIoError read = ReadWholeFile(path, bytes, kMaxSettingsFileBytes);
  // An existing file we cannot read must not be replaced by one holding only
  // this key; nor is one too large to read ever written over.
  if (read != FileIoError::None && read != FileIoError::NotFound) return false;
  std::string out = bytes;
  if (!WriteSettingIn(out, section, key, value)) return false;
  // Start-up and exit write back many keys unchanged; such a write only has
  // to be one that would succeed.
  if (read == FileIoError::None && out == bytes) return CheckReplaceable(path) == FileIoError::None;
  return WriteFileReplacing(path, out) == FileIoError::None;
}

}  // namespace kelmu
