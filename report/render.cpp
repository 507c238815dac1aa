/*
 * Draws recorded pages with QPainter in twips onto a paint device, either a PDF built in memory
 * and written atomically or an RGB image. RenderPage scales the painter from twips to device units
 * and passes the page to a PageRenderer. The renderer draws each operation within reach, in order:
 * texts as glyph runs at shaped advances, lines and outlines with pens whose dashes are fixed in
 * millimetres, and fills as solid colour or clipped hatches. RenderToPdf joins the pages of
 * several documents, each with its own orientation, into one PDF.
 */
#include "report/render.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "report/font_metrics.h"

namespace kelmu {

namespace {

// About 56.69 twips per millimetre of paper; dash lengths and hatch spacing are given in
// millimetres.
constexpr double kTwipsPerMmPhysical = 1440.0 / 25.4;
// The thinnest line: about 0.09 mm, and never below one device pixel.
constexpr double kThinLineTwips = 5.0;
constexpr double kHatchSpacingMm = 1.0;

// Reverses RgbColour: red is the low byte and blue the third.
QColor ColourOf(uint32_t rgb) {
  return QColor(int(rgb & 255), int((rgb >> 8) & 255), int((rgb >> 16) & 255));
}

class PageRenderer {
 public:
  // thin_ is used for pen width 0 and for hatch lines. At 1200 dpi a device pixel is 1.2 twips, so
  // thin_ stays 5; at 72 dpi it becomes 20.
  PageRenderer(QPainter& painter, double dpi)
      : p_(painter), thin_(std::max(kThinLineTwips, 1440.0 / dpi)) {}

  void Draw(const Page& page) {
    for (const auto& op : page.operations) {
      // A document not composed here (a loaded file) may hold anything.
      if (!WithinPageReach(op)) continue;
      if (auto* t = std::get_if<TextRun>(&op)) DrawText(*t);
      else if (auto* l = std::get_if<LineOp>(&op)) DrawLine(*l);
      else if (auto* s = std::get_if<ShapeOp>(&op)) DrawShape(*s);
    }
  }

 private:
  QPen PenFor(const Pen& pen) const {
    if (pen.style == PenStyle::None) return QPen(Qt::NoPen);
    // A width below thin_ is raised to it, so zero-width pens still show.
    const double w = std::max(double(pen.width), thin_);
    QPen q(Qt::black, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Dash patterns in millimetres of paper, whatever the pen width or
    // device resolution; Qt counts them in pen widths.
    std::vector<double> mm;
    switch (pen.style) {
      case PenStyle::Dash: mm = {2.0, 1.0}; break;
      case PenStyle::Dot: mm = {0.4, 0.8}; break;
      case PenStyle::DashDot: mm = {3.0, 0.8, 0.4, 0.8}; break;
      case PenStyle::DashDotDot: mm = {3.0, 0.8, 0.4, 0.8, 0.4, 0.8}; break;
      default: break;
    }
    if (!mm.empty()) {
      QList<qreal> pattern;
      // Each length becomes twips and then pen widths. For example, a 2 mm dash with a 5-twip pen
      // is about 113.4 / 5 = 22.7 widths.
      for (double v : mm) pattern.append(v * kTwipsPerMmPhysical / w);
      q.setDashPattern(pattern);
      // Flat caps stop a dash from growing by half the pen width at each end, which round caps
      // would add.
      q.setCapStyle(Qt::FlatCap);
      q.setJoinStyle(Qt::MiterJoin);
    }
    return q;
  }

  void DrawLine(const LineOp& l) {
    if (l.pen.style == PenStyle::None) return;
    p_.setPen(PenFor(l.pen));
    p_.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
  }

  void DrawShape(const ShapeOp& s) {
    QPainterPath path;
    if (s.kind == ShapeKind::Rectangle) {
      // Expects a rectangle to hold its corners in points[0] and points[1]. Normalizing lets the
      // corners come in any order.
      path.addRect(QRectF(QPointF(s.points[0].x, s.points[0].y), QPointF(s.points[1].x, s.points[1].y))
                       .normalized());
    } else {
      QPolygonF poly;
      for (const auto& pt : s.points) poly << QPointF(pt.x, pt.y);
      if (s.kind == ShapeKind::Polyline) {
        if (s.pen.style == PenStyle::None) return;
        p_.setPen(PenFor(s.pen));
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(poly);
        return;
      }
      path.addPolygon(poly);
      path.closeSubpath();
    }
    // The fill is drawn first, so the outline is painted over the fill's edge.
    Fill(path, s.brush);
    if (s.pen.style != PenStyle::None) {
      p_.setPen(PenFor(s.pen));
      p_.setBrush(Qt::NoBrush);
      p_.drawPath(path);
    }
  }

  void Fill(const QPainterPath& path, const Brush& brush) {
    const QColor colour = ColourOf(brush.colour);
    std::vector<QPointF> directions;
    switch (brush.style) {
      case BrushStyle::Transparent: return;
      case BrushStyle::Solid: p_.fillPath(path, colour); return;
      case BrushStyle::Horizontal: directions = {{1, 0}}; break;
      case BrushStyle::Vertical: directions = {{0, 1}}; break;
      // Page y grows downward, so direction (1, -1) rises to the right.
      case BrushStyle::UpwardDiagonal: directions = {{1, -1}}; break;
      case BrushStyle::DownwardDiagonal: directions = {{1, 1}}; break;
      case BrushStyle::Cross: directions = {{1, 0}, {0, 1}}; break;
      case BrushStyle::DiagonalCross: directions = {{1, -1}, {1, 1}}; break;
    }
    // Hatch of thin lines a millimetre apart, phased on the page origin so
    // neighbouring shapes continue each other's lines.
    const double spacing = kHatchSpacingMm * kTwipsPerMmPhysical;
    // Only the part on paper is hatched: a shape with huge (finite)
    // coordinates must not turn into millions of hatch lines.
    const QRectF paper(-spacing, -spacing, kA4LongTwips + 2 * spacing, kA4LongTwips + 2 * spacing);
    // The paper square uses the long A4 side both ways, so it covers either orientation, with one
    // hatch spacing of margin around it.
    const QRectF box = path.boundingRect().intersected(paper);
    // Returns when the clipped box has no extent in either direction.
    if (box.width() <= 0 && box.height() <= 0) return;
    p_.save();
    // The clip trims each long hatch line to the shape; save and restore remove the clip again.
    p_.setClipPath(path, Qt::IntersectClip);
    QPen pen(colour, thin_, Qt::SolidLine, Qt::FlatCap);
    p_.setPen(pen);
    const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    const double reach = std::hypot(box.width(), box.height()) + spacing;
    for (QPointF d : directions) {
      const double len = std::hypot(d.x(), d.y());
      d /= len;
      const QPointF n(-d.y(), d.x());
      double lo = 1e300, hi = -1e300;
      for (const auto& c : corners) {
        // Projecting the four corners onto the normal gives the range of offsets the hatch lines
        // must cover.
        const double t = c.x() * n.x() + c.y() * n.y();
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
      const double along = box.center().x() * d.x() + box.center().y() * d.y();
      // Starting at a multiple of the spacing ties the lines to the origin. For example, lo = 100
      // starts at 56.69, one line before the box, and steps on up to hi.
      for (double t = std::floor(lo / spacing) * spacing; t <= hi; t += spacing) {
        const QPointF mid = n * t + d * along;
        // Each line runs reach (the box diagonal plus one spacing) either side of its point
        // nearest the box centre, which is long enough to cross the whole box.
        p_.drawLine(mid - d * reach, mid + d * reach);
      }
    }
    p_.restore();
  }

  const QRawFont& SizedFont(const detail::ReportFont& f, float size) {
    // Keyed by font and size. std::map keeps returned references valid when later entries are
    // added.
    auto key = std::make_pair(&f, size);
    auto it = sized_.find(key);
    if (it != sized_.end()) return it->second;
    QRawFont raw = f.raw;
    // There are 20 twips to the point, so 11 pt becomes a pixel size of 220 in these units.
    raw.setPixelSize(double(size) * 20.0);  // painter units are twips
    return sized_.emplace(key, raw).first->second;
  }

  void DrawText(const TextRun& t) {
    const detail::ReportFont& f = detail::FontFor(t.fontName);
    const detail::ShapedText shaped = detail::Shape(f, t.text);
    QList<QPointF> positions;
    positions.reserve(shaped.glyphs.size());
    // Glyphs sit on a baseline one ascent below the run's y, so (x, y) is the top-left corner of
    // the cell.
    const double ascent = detail::UnitsToTwips(f, f.ascent, t.size);
    double cx = 0;
    for (double adv : shaped.advances) {
      positions.append(QPointF(cx, ascent));
      // Each glyph's position is the running sum of the shaped advances, converted to twips at the
      // run's size.
      cx += detail::UnitsToTwips(f, adv, t.size);
    }
    QGlyphRun run;
    run.setRawFont(SizedFont(f, t.size));
    run.setGlyphIndexes(shaped.glyphs);
    run.setPositions(positions);
    p_.save();
    p_.translate(t.x, t.y);
    // Tenths of a degree, counter-clockwise: 900 reads upward.
    if (t.angle != 0) p_.rotate(-t.angle / 10.0);
    p_.setPen(Qt::black);
    p_.drawGlyphRun(QPointF(0, 0), run);
    p_.restore();
  }

  QPainter& p_;
  double thin_;
  std::map<std::pair<const detail::ReportFont*, float>, QRawFont> sized_;
};

QPageLayout A4Layout(Orientation o) {
  // Zero margins put the painter's origin at the paper corner, which is where page twips are
  // measured from.
  return QPageLayout(QPageSize(QPageSize::A4),
                     o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void SetError(std::string* error, std::string_view text) {
  if (error) *error = text;
}

}  // namespace

void RenderPage(QPainter& painter, const Page& page, double dpi) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // From here on, painter units are twips; at 1200 dpi one twip is 1200 / 1440 of a device pixel.
  painter.scale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
  try {
    PageRenderer(painter, dpi).Draw(page);
  } catch (...) {
    painter.restore();
    throw;
  }
  painter.restore();
}

std::string PdfNotWrittenText(const std::string& path, std::string_view why) {
  return "PDF ファイル " + path + " に書き込めませんでした。" + std::string(why);
}

bool RenderToPdf(const std::vector<const DocumentContent*>& docs, const std::string& path,
                 std::string* error, const DiskWriter& disk, const KeptFiles* keep, std::string_view shownPath) {
  std::vector<std::pair<const Page*, Orientation>> pages;
  for (const DocumentContent* doc : docs)
    for (const Page& page : doc->pages) pages.emplace_back(&page, doc->orientation);
  // A document set with no pages is refused rather than written as an empty PDF.
  if (pages.empty()) {
    SetError(error, "計算書にページがありません。");
    return false;
  }
  // Composed in memory and written by the one atomic writer: a failure at
  // any point leaves no partial PDF and keeps an older file of the name.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    // The first page's layout is set before the painter begins. Later pages set theirs before
    // newPage, so each page takes its own document's orientation.
    writer.setPageLayout(A4Layout(pages.front().second));
    writer.setCreator(QStringLiteral("kelmu"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      SetError(error, "PDF を作成できませんでした。");
      return false;
    }
    try {
      for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
          writer.setPageLayout(A4Layout(pages[i].second));
          if (!writer.newPage()) throw std::runtime_error("PDF の新しいページを始められませんでした。");
        }
        RenderPage(painter, *pages[i].first, writer.resolution());
      }
    } catch (const std::exception& e) {
      // The painter is ended before returning the error.
      painter.end();
      SetError(error, e.what());
      return false;
    }
    if (!painter.end()) {
      SetError(error, "PDF を作成できませんでした。");
      return false;
    }
  }
  std::string reason;
  const FileIoError written =
      WriteFileReplacing(path, std::string_view(bytes.constData(), size_t(bytes.size())), disk, keep, &reason);
  if (written != FileIoError::None) {
    // When shownPath is given, it replaces the real path in the message.
    SetError(error, PdfNotWrittenText(shownPath.empty() ? path : std::string(shownPath), reason));
    return false;
  }
  return true;
}

bool RenderToPdf(const std::vector<const DocumentContent*>& docs, const QString& path, QString* error,
                 const DiskWriter& disk) {
  std::string message;
  const bool written = RenderToPdf(docs, path.toStdString(), &message, disk);
  if (!written && error) *error = QString::fromStdString(message);
  return written;
}

bool RenderToPdf(const DocumentContent& doc, const QString& path, QString* error,
                 const DiskWriter& disk) {
  return RenderToPdf(std::vector<const DocumentContent*>{&doc}, path, error, disk);
}

QImage RenderPageToImage(const DocumentContent& doc, int page, double dpi) {
  // Returns a null image for a page out of range or a dpi outside (0, 2400]; the negated test also
  // rejects NaN.
  if (page < 0 || page >= int(doc.pages.size()) || !(dpi > 0) || dpi > 2400) return {};
  // For example, at 96 dpi a page 11906 twips wide becomes 11906 * 96 / 1440, rounded to 794
  // pixels.
  const int w = int(std::lround(doc.PageWidthTwips() * dpi / kTwipsPerInch));
  const int h = int(std::lround(doc.PageHeightTwips() * dpi / kTwipsPerInch));
  QImage image(w, h, QImage::Format_RGB32);
  // Dots per metre from dpi: 96 dpi gives 3780.
  image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  // The image is filled white first, since operations only paint marks.
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPage(painter, doc.pages[size_t(page)], dpi);
  return image;
}

}  // namespace kelmu
