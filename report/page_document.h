// The report's page document: what the page writers compose on.
//
// A PageDocument behaves like a print control: it keeps a drawing state
// (font, position, pen, brush, text angle) from call to call, page to page
// and document to document, and records every drawing call of an open
// document as an operation in absolute twips from the page's top-left corner
// with that state resolved into it. Renderers (report/render.h) turn the
// recorded pages into PDF, printer output or images; tests read them back
// through the query functions.
//
// Measuring (TextWidth, TextHeight) uses the report font's design advances
// with kerning and hinting off, and the renderers place each glyph at those
// advances, so a formula laid out by measured widths lands the same on every
// output.
//
// Text is UTF-8 throughout. Measuring and rendering need a QGuiApplication
// (the caller owns it; headless runs use QT_QPA_PLATFORM=offscreen).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/fileio.h"

namespace kelmu {

// 1440 twips to the inch: the page's own unit.
inline constexpr double kTwipsPerInch = 1440.0;
// A4 in twips (210 mm x 297 mm).
inline constexpr double kA4ShortTwips = 210.0 * 1440.0 / 25.4;
inline constexpr double kA4LongTwips = 297.0 * 1440.0 / 25.4;

// Values as the page writers pass them.
enum class PenStyle : int {
  Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, None = 5,
};
enum class BrushStyle : int {
  Solid = 0, Transparent = 1, Horizontal = 2, Vertical = 3,
  UpwardDiagonal = 4, DownwardDiagonal = 5, Cross = 6, DiagonalCross = 7,
};
enum class Orientation : int { Portrait = 0, Landscape = 1 };

// Colour as an RGB Long: red + 256 * green + 65536 * blue.
inline constexpr uint32_t kRgbBlack = 0;
inline constexpr uint32_t kRgbWhite = 16777215;
inline constexpr uint32_t RgbColour(int r, int g, int b) {
  return uint32_t(r & 255) | (uint32_t(g & 255) << 8) | (uint32_t(b & 255) << 16);
}

struct PointTw {
  double x = 0, y = 0;
  bool operator==(const PointTw&) const = default;
};

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 0;  // twips; 0 = the thinnest line
  bool operator==(const Pen&) const = default;
};

struct Brush {
  BrushStyle style = BrushStyle::Transparent;
  uint32_t colour = kRgbBlack;
  bool operator==(const Brush&) const = default;
};

// A text put at (x, y): the top-left corner of its cell, before rotation.
// With angle 900 the text reads upward from (x, y).
struct TextRun {
  std::string text;
  double x = 0, y = 0;
  std::string fontName;   // as the writer set it ("ＭＳ 明朝")
  float size = 11.0f;     // points
  int angle = 0;          // tenths of a degree
  double width = 0;       // measured advance width, twips
  double height = 0;      // measured cell height, twips
  bool operator==(const TextRun&) const = default;
};

struct LineOp {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Pen pen;
  bool operator==(const LineOp&) const = default;
};

enum class ShapeKind : int { Rectangle = 0, Polyline = 1, Polygon = 2 };

// Rectangle: points are the two corners as given. Polyline is never filled.
struct ShapeOp {
  ShapeKind kind = ShapeKind::Polygon;
  std::vector<PointTw> points;
  Pen pen;
  Brush brush;
  bool operator==(const ShapeOp&) const = default;
};

using PageOperation = std::variant<TextRun, LineOp, ShapeOp>;

struct Page {
  std::vector<PageOperation> operations;
  bool operator==(const Page&) const = default;

  // Query helpers, in drawing order.
  std::vector<TextRun> Texts() const;
  std::vector<LineOp> Lines() const;
  std::vector<ShapeOp> Shapes() const;
  // Runs whose text equals the given text.
  std::vector<TextRun> FindText(std::string_view text) const;
};

// A whole document: its orientation and its pages.
struct DocumentContent {
  Orientation orientation = Orientation::Portrait;
  std::vector<Page> pages;
  bool operator==(const DocumentContent&) const = default;

  double PageWidthTwips() const;
  double PageHeightTwips() const;
};

// The report font could not be found or loaded.
class ReportFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Measuring in the report font. "ＭＳ 明朝" (and "MS Mincho") resolve to
// IPA Mincho, "ＭＳ ゴシック" to IPA Gothic; other names are taken as font
// families. Throws ReportFontError when the family is not installed.
// Returns twips.
double MeasureTextWidth(std::string_view fontName, double sizePt, std::string_view text);
double MeasureTextHeight(std::string_view fontName, double sizePt);
// Ascent of the font at the size, twips (the baseline below a cell's top).
double MeasureAscent(std::string_view fontName, double sizePt);
// The installed family behind a report font name; throws ReportFontError.
std::string ResolveFontFamily(std::string_view fontName);
// The name under which the font database lists a family: the name itself,
// or, for the IPA fonts, their Japanese names, which the database gives
// under a Japanese locale. Empty when the family is not installed.
std::string InstalledFamily(std::string_view family);

// How far from the page's corner, in twips and in either direction, an
// operation may reach: about 176 m, beyond any position the settings can give
// a page, and far inside what the renderers can represent (Qt's PDF writer
// writes a number of 2^32 units or more as garbage; at 1200 dpi that is
// about 5e9 twips).
inline constexpr double kMaxPageReachTwips = 1e7;

// Whether every coordinate of the operation, with a text's whole extent and a
// stroke's pen, stays within kMaxPageReachTwips. Only such operations are
// recorded and drawn: one beyond lies far off the paper.
bool WithinPageReach(const PageOperation& op);

// Operations that were not recorded, by reason.
struct RejectedCounts {
  int nonFinite = 0;    // a coordinate, size or point that is NaN or infinite
  int badPoints = 0;    // a point list that does not parse or has too few points
  int noDocument = 0;   // drawing while no document is open
  int farOff = 0;       // an operation beyond kMaxPageReachTwips
  int Total() const { return nonFinite + badPoints + noDocument + farOff; }
};

// The print control. All lengths in twips.
class PageDocument {
 public:
  enum class DocState { None, Open, Ended, Abandoned, Loaded };

  PageDocument();

  // --- drawing state (kept across pages and documents) ---
  // Throws ReportFontError when the name does not resolve to an installed font.
  void SetFontName(std::string_view name);
  const std::string& FontName() const { return state_.fontName; }
  // Points; a size that is not finite or not positive is ignored (counted).
  void SetFontSize(double points);
  float FontSize() const { return state_.fontSize; }
  void SetCurrentX(double twips) { state_.currentX = twips; }
  void SetCurrentY(double twips) { state_.currentY = twips; }
  double CurrentX() const { return state_.currentX; }
  void SetTextAngle(int tenthsOfDegree) { state_.textAngle = tenthsOfDegree; }
  int TextAngle() const { return state_.textAngle; }
  void SetPenStyle(PenStyle style) { state_.pen.style = style; }
  void SetPenStyle(int style);  // 0..5; others ignored
  PenStyle GetPenStyle() const { return state_.pen.style; }
  void SetPenWidth(int twips) { state_.pen.width = twips < 0 ? 0 : twips; }
  int PenWidth() const { return state_.pen.width; }
  void SetBrushStyle(BrushStyle style) { state_.brush.style = style; }
  void SetBrushStyle(int style);  // 0..7; others ignored
  BrushStyle GetBrushStyle() const { return state_.brush.style; }
  void SetBrushColor(uint32_t rgb) { state_.brush.colour = rgb & 0xFFFFFFu; }
  uint32_t BrushColor() const { return state_.brush.colour; }
  // Takes effect at the next StartDoc.
  void SetOrientation(Orientation o) { orientation_ = o; }
  Orientation GetOrientation() const { return orientation_; }

  // --- measuring (composes nothing); throws ReportFontError ---
  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text = "") const;

  // --- composing (recorded only while a document is open) ---
  // Prints at the current position (SetCurrentX, SetCurrentY) in the current
  // font, size and angle.
  // The current position does not move.
  void Text(std::string_view text);
  void DrawLine(double x1, double y1, double x2, double y2);
  // Outlined with the pen, filled with the brush.
  void DrawRectangle(double x1, double y1, double x2, double y2);
  // Point lists as a text "x1 y1 x2 y2 ..." of decimal twips separated by
  // blanks, or as points. A polygon is closed and filled with the brush.
  void Polyline(std::string_view points);
  void Polygon(std::string_view points);
  void Polyline(const std::vector<PointTw>& points);
  void Polygon(const std::vector<PointTw>& points);
  // Ends the current page and starts the next.
  void NewPage();

  // --- document lifecycle ---
  // Starts a new, empty document of one page in the current orientation;
  // a document still open is discarded.
  void StartDoc();
  void EndDoc();
  // Drops the document being composed; nothing of it is kept.
  void AbandonDoc();
  DocState State() const { return docState_; }
  bool IsOpen() const { return docState_ == DocState::Open; }

  // Saves the ended (or loaded) document; false with a message on failure.
  // Written through the atomic writer, so a failure leaves any old file
  // intact; a path that is not a regular file is refused.
  bool SaveDoc(const std::string& path, std::string* error = nullptr,
               const DiskWriter& disk = SystemDiskWriter()) const;
  // Loads a saved document in place of the current one (state Loaded).
  // A damaged or foreign file is refused with a message and leaves the
  // current document unchanged.
  bool LoadDoc(const std::string& path, std::string* error = nullptr);

  // --- query ---
  const DocumentContent& Content() const { return content_; }
  int PageCount() const { return int(content_.pages.size()); }
  const Page& PageAt(int index) const { return content_.pages.at(size_t(index)); }  // 0-based
  const RejectedCounts& Rejected() const { return rejected_; }

 private:
  struct DrawState {
    std::string fontName = "ＭＳ 明朝";
    float fontSize = 11.0f;
    double currentX = 0, currentY = 0;
    int textAngle = 0;
    Pen pen;
    Brush brush;
  };
  bool CanDraw();
  void AddShape(ShapeKind kind, const std::vector<PointTw>& points);
  void AddShapeText(ShapeKind kind, std::string_view points);
  // Appends to the current page what lies within reach; counts the rest.
  void Record(PageOperation op);

  DrawState state_;
  Orientation orientation_ = Orientation::Portrait;
  DocumentContent content_;
  DocState docState_ = DocState::None;
  RejectedCounts rejected_;
};

// Document file format (binary, versioned); exposed for tests and tools.
std::string SerializeDocument(const DocumentContent& content);
// False with a message when the bytes are not a complete, intact document.
bool DeserializeDocument(std::string_view bytes, DocumentContent& out, std::string* error = nullptr);

}  // namespace kelmu
