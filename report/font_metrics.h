// Report fonts as raw design metrics, shared by measuring and rendering.
#pragma once

#include <QList>
#include <QRawFont>
#include <mutex>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace kelmu::detail {

struct ReportFont {
  QRawFont raw;          // pixel size = units per em: advances in font units
  double unitsPerEm = 1000;
  double ascent = 0;     // font units
  double descent = 0;
  std::string family;
  // Glyph and advance by code point: loading glyphs from the font file is
  // the slow part of measuring.
  struct Glyph {
    quint32 index;
    double advance;
  };
  mutable std::mutex glyphMutex;
  mutable std::unordered_map<char32_t, Glyph> glyphs;
};

// Throws ReportFontError when the family behind the name is not installed.
const ReportFont& FontFor(std::string_view fontName);

struct ShapedText {
  QList<quint32> glyphs;
  std::vector<double> advances;  // font units, unkerned design advances
  double total = 0;
};
ShapedText Shape(const ReportFont& font, std::string_view utf8);

inline double UnitsToTwips(const ReportFont& f, double units, double sizePt) {
  return units * sizePt * 20.0 / f.unitsPerEm;
}

}  // namespace kelmu::detail
