/*
 * Records report pages as lists of drawing operations and measures text with fonts loaded as raw
 * design metrics. A writer's font name is folded and mapped through a fixed table to an installed
 * family. It is loaded once into a cached ReportFont whose pixel size equals its units per em, and
 * glyph advances are cached per code point. A text's width is its summed unkerned advances scaled
 * by the point size. PageDocument keeps a drawing state and a document state. It records TextRun,
 * LineOp and ShapeOp onto the last page only between StartDoc and EndDoc or AbandonDoc. Each
 * refused call is counted by reason in rejected_ instead of being reported.
 */
#include "report/page_document.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "design/numtext.h"
#include "report/font_metrics.h"

namespace kelmu {

namespace {

bool Finite(double v) { return std::isfinite(v); }

// Folds the writers' names: blanks dropped, full-width ASCII to ASCII,
// letters upper-case.
std::string FoldName(std::string_view name) {
  QString s = QString::fromUtf8(name.data(), qsizetype(name.size()));
  QString out;
  for (QChar c : s) {
    char16_t u = c.unicode();
    // The ASCII blank, the ideographic blank and the tab are dropped.
    if (u == u' ' || u == u'\u3000' || u == u'\t') continue;
    // Full-width ASCII (U+FF01 to U+FF5E) shifts down by 0xFEE0 to U+0021 to U+007E: 'Ｍ' (U+FF2D)
    // becomes 'M'.
    if (u >= 0xFF01 && u <= 0xFF5E) u = char16_t(u - 0xFEE0);
    // Upper-casing comes after the shift, so full-width lower-case letters match as well.
    out.append(QChar(u).toUpper());
  }
  return out.toStdString();
}

}  // namespace

std::string InstalledFamily(std::string_view family) {
  static const std::map<std::string, std::string, std::less<>> kJapaneseNames = {
      {"IPAMincho", "IPA明朝"}, {"IPAPMincho", "IPAP明朝"},
      {"IPAGothic", "IPAゴシック"}, {"IPAPGothic", "IPAPゴシック"},
  };
  const QStringList families = QFontDatabase::families();
  const QString name = QString::fromUtf8(family.data(), qsizetype(family.size()));
  // The installed family is looked up without regard to case, and the name is returned as passed.
  if (families.contains(name, Qt::CaseInsensitive)) return std::string(family);
  if (auto it = kJapaneseNames.find(family); it != kJapaneseNames.end())
    if (families.contains(QString::fromStdString(it->second), Qt::CaseInsensitive)) return it->second;
  return {};
}

std::string ResolveFontFamily(std::string_view fontName) {
  return detail::FontFor(fontName).family;
}

namespace detail {

const ReportFont& FontFor(std::string_view fontName) {
  // The cache is keyed by the name exactly as passed. Each entry is held by a unique_ptr, so the
  // reference returned stays valid as the map grows. The mutex covers both lookup and loading.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<ReportFont>, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(fontName); it != cache.end()) return *it->second;

  // Because of folding, a name written with blanks or full-width letters finds the same table
  // entry.
  std::string folded = FoldName(fontName);
  static const std::map<std::string, std::string> kMap = {
      {"MS明朝", "IPAMincho"},      {"MSMINCHO", "IPAMincho"},
      {"MSP明朝", "IPAPMincho"},    {"MSPMINCHO", "IPAPMincho"},
      {"MSゴシック", "IPAGothic"},  {"MSGOTHIC", "IPAGothic"},
      {"MSPゴシック", "IPAPGothic"}, {"MSPGOTHIC", "IPAPGothic"},
  };
  auto mapped = kMap.find(folded);
  // A name that is not in the table is looked up as given.
  const std::string wanted = mapped != kMap.end() ? mapped->second : std::string(fontName);
  // Under a Japanese locale the database lists the IPA fonts by their
  // Japanese names.
  const std::string family = InstalledFamily(wanted);
  if (family.empty()) {
    throw ReportFontError("計算書のフォント「" + std::string(fontName) + "」に使うフォント " + wanted +
                          " がインストールされていません (fonts-ipafont-mincho)。");
  }
  QString qfamily = QString::fromStdString(family);
  QFont font(qfamily);
  // Kerning, hinting and font merging are off, so widths come from this family's design advances
  // alone.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setPixelSize(1000);
  QRawFont raw = QRawFont::fromFont(font);
  // The load is refused when the raw font is invalid or Qt gave a family matching neither the
  // installed name nor the wanted one.
  if (!raw.isValid() || (raw.familyName().compare(qfamily, Qt::CaseInsensitive) != 0 &&
                         raw.familyName().compare(QString::fromStdString(wanted), Qt::CaseInsensitive) != 0)) {
    throw ReportFontError("計算書のフォント「" + std::string(fontName) + "」に使うフォント " + family +
                          " を読み込めません。");
  }
  auto f = std::make_unique<ReportFont>();
  // A font that reports no units per em is taken as 1000. Setting the pixel size to units per em
  // makes advances come in font units.
  f->unitsPerEm = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 1000;
  raw.setPixelSize(f->unitsPerEm);
  f->raw = raw;
  f->ascent = raw.ascent();
  f->descent = raw.descent();
  f->family = family;
  const ReportFont& ref = *f;
  // The entry is stored under the caller's spelling, so the next call with that spelling returns
  // early from the lookup above.
  cache.emplace(std::string(fontName), std::move(f));
  return ref;
}

ShapedText Shape(const ReportFont& font, std::string_view utf8) {
  ShapedText out;
  // Text is split into code points, one glyph each, with no ligatures or contextual shaping.
  const QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  const QList<uint> codes = s.toUcs4();
  out.glyphs.reserve(codes.size());
  out.advances.reserve(size_t(codes.size()));
  // The glyph cache is shared and mutable, so its lock is held for the whole loop.
  std::lock_guard lock(font.glyphMutex);
  for (uint code : codes) {
    auto it = font.glyphs.find(char32_t(code));
    if (it == font.glyphs.end()) {
      const QList<quint32> g = font.raw.glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
      // A code point without a glyph gets glyph 0 with zero advance. The result is cached, so it
      // is not looked up again.
      ReportFont::Glyph glyph{g.isEmpty() ? 0u : g.front(), 0.0};
      if (!g.isEmpty()) {
        const QList<QPointF> adv = font.raw.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
        if (!adv.isEmpty()) glyph.advance = adv.front().x();
      }
      it = font.glyphs.emplace(char32_t(code), glyph).first;
    }
    out.glyphs.append(it->second.index);
    out.advances.push_back(it->second.advance);
    out.total += it->second.advance;
  }
  return out;
}

}  // namespace detail

double MeasureTextWidth(std::string_view fontName, double sizePt, std::string_view text) {
  // Empty text measures 0 without loading the font, so it cannot throw.
  if (text.empty()) return 0;
  const auto& f = detail::FontFor(fontName);
  // For example, 1000 font units at 11 pt with 1000 units per em give 1000 × 11 × 20 / 1000 = 220
  // twips, about 3.9 mm.
  return detail::UnitsToTwips(f, detail::Shape(f, text).total, sizePt);
}

double MeasureTextHeight(std::string_view fontName, double sizePt) {
  const auto& f = detail::FontFor(fontName);
  // The height is the font's ascent plus descent at the given size, the same for any text.
  return detail::UnitsToTwips(f, f.ascent + f.descent, sizePt);
}

double MeasureAscent(std::string_view fontName, double sizePt) {
  const auto& f = detail::FontFor(fontName);
  return detail::UnitsToTwips(f, f.ascent, sizePt);
}

// ---------------------------------------------------------------- Page

std::vector<TextRun> Page::Texts() const {
  // The runs come back in recorded order, as copies.
  std::vector<TextRun> out;
  for (const auto& op : operations)
    if (auto* t = std::get_if<TextRun>(&op)) out.push_back(*t);
  return out;
}

std::vector<LineOp> Page::Lines() const {
  std::vector<LineOp> out;
  for (const auto& op : operations)
    if (auto* l = std::get_if<LineOp>(&op)) out.push_back(*l);
  return out;
}

std::vector<ShapeOp> Page::Shapes() const {
  std::vector<ShapeOp> out;
  for (const auto& op : operations)
    if (auto* s = std::get_if<ShapeOp>(&op)) out.push_back(*s);
  return out;
}

std::vector<TextRun> Page::FindText(std::string_view text) const {
  std::vector<TextRun> out;
  // A run matches only when its whole text equals the given text.
  for (const auto& op : operations)
    if (auto* t = std::get_if<TextRun>(&op); t && t->text == text) out.push_back(*t);
  return out;
}

namespace {

// A coordinate fits when its absolute value plus the extent stays within kMaxPageReachTwips.
bool Within(double v, double extent = 0) { return std::abs(v) + extent <= kMaxPageReachTwips; }

bool PointsWithin(const std::vector<PointTw>& points, double pen) {
  for (const PointTw& p : points)
    if (!Within(p.x, pen) || !Within(p.y, pen)) return false;
  return true;
}

}  // namespace

bool WithinPageReach(const PageOperation& op) {
  if (const auto* t = std::get_if<TextRun>(&op)) {
    // Turned by any angle, the text stays within its width and height of (x, y).
    const double extent = t->width + t->height;
    // A negative extent, from a negative width or height, is refused.
    return extent >= 0 && Within(t->x, extent) && Within(t->y, extent);
  }
  if (const auto* l = std::get_if<LineOp>(&op))
    return PointsWithin({{l->x1, l->y1}, {l->x2, l->y2}}, l->pen.width);
  // ShapeOp is the one remaining kind.
  const auto& s = std::get<ShapeOp>(op);
  return PointsWithin(s.points, s.pen.width);
}

double DocumentContent::PageWidthTwips() const {
  // Landscape swaps the A4 sides.
  return orientation == Orientation::Landscape ? kA4LongTwips : kA4ShortTwips;
}

double DocumentContent::PageHeightTwips() const {
  return orientation == Orientation::Landscape ? kA4ShortTwips : kA4LongTwips;
}

// ---------------------------------------------------------------- PageDocument

PageDocument::PageDocument() = default;

void PageDocument::SetFontName(std::string_view name) {
  (void)detail::FontFor(name);  // refuse a name that cannot be measured
  // FontFor throws before this line, so a name that cannot be measured leaves the previous font in
  // place.
  state_.fontName = std::string(name);
}

void PageDocument::SetFontSize(double points) {
  // Sizes that are not finite, not positive or above 1638 are all counted under nonFinite, and the
  // size stays unchanged.
  if (!Finite(points) || points <= 0 || points > 1638) {
    ++rejected_.nonFinite;
    return;
  }
  state_.fontSize = float(points);
}

void PageDocument::SetPenStyle(int style) {
  // Out-of-range styles are ignored without being counted.
  if (style >= 0 && style <= 5) state_.pen.style = PenStyle(style);
}

void PageDocument::SetBrushStyle(int style) {
  if (style >= 0 && style <= 7) state_.brush.style = BrushStyle(style);
}

double PageDocument::TextWidth(std::string_view text) const {
  return MeasureTextWidth(state_.fontName, state_.fontSize, text);
}

double PageDocument::TextHeight(std::string_view) const {
  return MeasureTextHeight(state_.fontName, state_.fontSize);
}

bool PageDocument::CanDraw() {
  // Drawing needs an open document with at least one page. Otherwise the call is counted under
  // noDocument.
  if (docState_ != DocState::Open || content_.pages.empty()) {
    ++rejected_.noDocument;
    return false;
  }
  return true;
}

void PageDocument::Text(std::string_view text) {
  if (!CanDraw()) return;
  if (!Finite(state_.currentX) || !Finite(state_.currentY)) {
    ++rejected_.nonFinite;
    return;
  }
  // Empty text is neither recorded nor counted.
  if (text.empty()) return;
  TextRun run;
  run.text = std::string(text);
  run.x = state_.currentX;
  run.y = state_.currentY;
  run.fontName = state_.fontName;
  run.size = state_.fontSize;
  run.angle = state_.textAngle;
  // Width and height are stored so that WithinPageReach can bound the run at any angle.
  run.width = TextWidth(text);
  run.height = TextHeight(text);
  Record(std::move(run));
}

void PageDocument::DrawLine(double x1, double y1, double x2, double y2) {
  if (!CanDraw()) return;
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) {
    ++rejected_.nonFinite;
    return;
  }
  Record(LineOp{x1, y1, x2, y2, state_.pen});
}

void PageDocument::DrawRectangle(double x1, double y1, double x2, double y2) {
  AddShape(ShapeKind::Rectangle, {{x1, y1}, {x2, y2}});
}

void PageDocument::Polyline(const std::vector<PointTw>& points) { AddShape(ShapeKind::Polyline, points); }
void PageDocument::Polygon(const std::vector<PointTw>& points) { AddShape(ShapeKind::Polygon, points); }
void PageDocument::Polyline(std::string_view points) { AddShapeText(ShapeKind::Polyline, points); }
void PageDocument::Polygon(std::string_view points) { AddShapeText(ShapeKind::Polygon, points); }

void PageDocument::AddShape(ShapeKind kind, const std::vector<PointTw>& points) {
  if (!CanDraw()) return;
  // Fewer than two points is counted under badPoints.
  if (points.size() < 2) {
    ++rejected_.badPoints;
    return;
  }
  // One non-finite point refuses the whole shape.
  for (const auto& p : points) {
    if (!Finite(p.x) || !Finite(p.y)) {
      ++rejected_.nonFinite;
      return;
    }
  }
  ShapeOp op;
  op.kind = kind;
  op.points = points;
  op.pen = state_.pen;
  op.brush = state_.brush;
  Record(std::move(op));
}

void PageDocument::Record(PageOperation op) {
  // An operation outside the page reach is counted and dropped. Any other operation is appended to
  // the last page.
  if (!WithinPageReach(op)) {
    ++rejected_.farOff;
    return;
  }
  content_.pages.back().operations.push_back(std::move(op));
}

void PageDocument::AddShapeText(ShapeKind kind, std::string_view text) {
  if (!CanDraw()) return;
  std::vector<double> values;
  size_t i = 0;
  // Reads blank- or tab-separated numbers: "0 0 100 200" gives the points (0,0) and (100,200). Any
  // token that is not a number refuses the whole shape.
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Trailing blanks end the loop without adding a token.
    if (i == start) break;
    std::optional<double> v = StrictNumber(text.substr(start, i - start));
    if (!v) {
      ++rejected_.badPoints;
      return;
    }
    values.push_back(*v);
  }
  // An odd count of numbers cannot form points and is counted under badPoints.
  if (values.size() % 2 != 0) {
    ++rejected_.badPoints;
    return;
  }
  std::vector<PointTw> points;
  for (size_t k = 0; k + 1 < values.size(); k += 2) points.push_back({values[k], values[k + 1]});
  // CanDraw already counted once; AddShape checks again without a document
  // change in between, so it cannot double count.
  AddShape(kind, points);
}

void PageDocument::NewPage() {
  if (!CanDraw()) return;
  // A new page becomes the target of every later operation.
  content_.pages.emplace_back();
}

void PageDocument::StartDoc() {
  // Earlier content is discarded and the current orientation_ is taken. The first page is opened
  // so drawing can start at once.
  content_ = DocumentContent{};
  content_.orientation = orientation_;
  content_.pages.emplace_back();
  docState_ = DocState::Open;
}

void PageDocument::EndDoc() {
  // Ending keeps the content, but later drawing calls fail CanDraw.
  if (docState_ == DocState::Open) docState_ = DocState::Ended;
}

void PageDocument::AbandonDoc() {
  if (docState_ != DocState::Open) return;
  // Abandoning clears the content. Only an open document can be abandoned.
  content_ = DocumentContent{};
  docState_ = DocState::Abandoned;
}

}  // namespace kelmu
