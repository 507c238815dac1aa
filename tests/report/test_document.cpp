/*
 * Tests for PageDocument, which records drawing calls per page, each with the font, pen and brush
 * state in force at the time. It counts rather than records calls that are non-finite, beyond the
 * page's reach, malformed, or made outside an open document, and it saves and loads documents
 * through a byte format that refuses damaged or nonsensical content. SampleDocument builds one
 * three-page document that several tests share. Save failures are injected through DiskWriter
 * pairs of write and flush callbacks.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "report/page_document.h"

namespace kelmu {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A document with every kind of operation and a non-default state in each.
DocumentContent SampleDocument(PageDocument& doc) {
  // Set before StartDoc, so it becomes the document's orientation; a call after StartDoc only
  // affects the next document, as the carry-over test shows.
  doc.SetOrientation(Orientation::Landscape);
  doc.StartDoc();
  doc.SetFontSize(10.5);
  doc.SetCurrentX(1234.5);
  // 0.1 + 0.2 is 0.30000000000000004 in binary doubles, so the exact save-and-load comparison
  // proves the full double survives, not a rounded decimal.
  doc.SetCurrentY(0.1 + 0.2);  // a value without a short decimal form
  doc.Text("　§１　設計条件 (kN/m)");
  doc.SetTextAngle(900);
  doc.Text("H=1500");
  doc.SetTextAngle(0);
  doc.SetPenStyle(PenStyle::DashDot);
  doc.SetPenWidth(20);
  doc.DrawLine(1, 2, 3.25, 4e5);
  doc.NewPage();
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.SetBrushColor(RgbColour(12, 34, 56));
  // The point list is text: "1E3" in exponent form must parse to 1000.
  doc.Polygon("100 200 300.5 200 300.5 1E3");
  doc.SetPenStyle(PenStyle::None);
  doc.DrawRectangle(5, 6, 7, 8);
  doc.Polyline(std::vector<PointTw>{{1, 1}, {2, 2}, {3, 1}});
  // A page with no operations still counts, giving three pages from two NewPage calls after
  // StartDoc.
  doc.NewPage();  // an empty last page
  doc.EndDoc();
  return doc.Content();
}

TEST(PageDocument, RecordsResolvedStateInEachOperation) {
  PageDocument doc;
  DocumentContent c = SampleDocument(doc);
  ASSERT_EQ(c.pages.size(), 3u);
  EXPECT_EQ(c.orientation, Orientation::Landscape);
  auto texts = c.pages[0].Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "　§１　設計条件 (kN/m)");
  EXPECT_EQ(texts[0].x, 1234.5);
  EXPECT_EQ(texts[0].y, 0.1 + 0.2);
  EXPECT_EQ(texts[0].size, 10.5f);
  EXPECT_EQ(texts[0].fontName, "ＭＳ 明朝");
  EXPECT_EQ(texts[0].angle, 0);
  EXPECT_EQ(texts[1].angle, 900);
  // The width is 6 characters × half the 10.5 pt size × 20 twips per point = 630 twips; a non-zero
  // angle does not change it.
  EXPECT_NEAR(texts[1].width, 6 * 0.5 * 10.5 * 20, 1e-9);
  auto lines = c.pages[0].Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].pen, (Pen{PenStyle::DashDot, 20}));
  auto shapes = c.pages[1].Shapes();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, ShapeKind::Polygon);
  EXPECT_EQ(shapes[0].points, (std::vector<PointTw>{{100, 200}, {300.5, 200}, {300.5, 1000}}));
  // The colour packs red in the low byte: 12 + 34×256 + 56×65536 = 3678732.
  EXPECT_EQ(shapes[0].brush, (Brush{BrushStyle::DownwardDiagonal, 12 + 34 * 256 + 56 * 65536}));
  // The pen set on page 0 is still in force on page 1, because PenStyle::None is only set after
  // the polygon.
  EXPECT_EQ(shapes[0].pen.style, PenStyle::DashDot);
  EXPECT_EQ(shapes[1].kind, ShapeKind::Rectangle);
  EXPECT_EQ(shapes[1].pen.style, PenStyle::None);
  EXPECT_EQ(shapes[2].kind, ShapeKind::Polyline);
  EXPECT_TRUE(c.pages[2].operations.empty());
  EXPECT_EQ(doc.Rejected().Total(), 0);
}

// A second StartDoc clears the pages to one but keeps the font size, pen width, brush style and
// orientation of the finished document.
TEST(PageDocument, StateCarriesOverToTheNextDocument) {
  PageDocument doc;
  SampleDocument(doc);
  doc.StartDoc();
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.FontSize(), 10.5f);
  EXPECT_EQ(doc.PenWidth(), 20);
  EXPECT_EQ(doc.GetBrushStyle(), BrushStyle::DownwardDiagonal);
  EXPECT_EQ(doc.Content().orientation, Orientation::Landscape);
  doc.SetOrientation(Orientation::Portrait);  // for the next document only
  EXPECT_EQ(doc.Content().orientation, Orientation::Landscape);
}

TEST(PageDocument, NonFiniteOperationsAreCountedNotRecorded) {
  PageDocument doc;
  doc.StartDoc();
  doc.SetCurrentX(kNaN);
  doc.SetCurrentY(100);
  doc.Text("x");
  doc.DrawLine(0, 0, kInf, 0);
  doc.DrawRectangle(0, kNaN, 1, 1);
  doc.Polygon(std::vector<PointTw>{{0, 0}, {1, -kInf}, {2, 2}});
  doc.SetFontSize(kNaN);
  doc.SetFontSize(0);
  // A NaN or zero size leaves the font size at 11.
  EXPECT_EQ(doc.FontSize(), 11.0f);
  EXPECT_TRUE(doc.PageAt(0).operations.empty());
  EXPECT_EQ(doc.Rejected().nonFinite, 6);
}

// The page reaches 1E+7 twips from its corner each way: an operation beyond,
// with a text's extent and a stroke's pen, is counted and not recorded.
TEST(PageDocument, OperationsBeyondThePagesReachAreCountedNotRecorded) {
  PageDocument doc;
  doc.StartDoc();
  struct Row {
    const char* name;
    std::function<void()> draw;
    bool recorded;
  };
  const Row rows[] = {
      {"line to the reach", [&] { doc.DrawLine(0, -1e7, 1e7, 0); }, true},
      {"line beyond", [&] { doc.DrawLine(0, 0, 0, -1.0000001e7); }, false},
      {"pen over the reach", [&] { doc.SetPenWidth(1); doc.DrawLine(0, 0, 1e7, 0); doc.SetPenWidth(0); }, false},
      {"polygon point beyond", [&] { doc.Polygon("0 0 1 1 1E+300 2"); }, false},
      {"rectangle beyond", [&] { doc.DrawRectangle(-1e154, 0, 10, 10); }, false},
      {"text well inside", [&] { doc.SetCurrentX(9e6); doc.SetCurrentY(-9e6); doc.Text("x"); }, true},
      {"text from the reach", [&] { doc.SetCurrentX(0); doc.SetCurrentY(-1e7); doc.Text("x"); }, false},
      {"text from 1E+9 mm", [&] { doc.SetCurrentX(5.67e10); doc.SetCurrentY(0); doc.Text("x"); }, false},
  };
  // dropped is a running total, so after each row farOff must equal the number of rows so far that
  // should have been refused.
  int dropped = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const size_t before = doc.PageAt(0).operations.size();
    r.draw();
    dropped += r.recorded ? 0 : 1;
    EXPECT_EQ(doc.PageAt(0).operations.size(), before + (r.recorded ? 1 : 0));
    EXPECT_EQ(doc.Rejected().farOff, dropped);
  }
  EXPECT_EQ(doc.Rejected().Total(), dropped);
}

// Each malformed list is refused as a whole and counted once in badPoints; none of the five leaves
// a shape.
TEST(PageDocument, PointListTextsAreCheckedWhole) {
  PageDocument doc;
  doc.StartDoc();
  doc.Polygon("1 2 3 4 5");    // odd count
  doc.Polyline("1 2 x 4");     // not a number
  doc.Polygon("1 2");          // one point
  doc.Polyline("");
  doc.Polygon("1,5 2 3 4");    // "," is not a decimal point
  EXPECT_EQ(doc.Rejected().badPoints, 5);
  // Runs of spaces and tabs, including leading and trailing ones, only separate numbers.
  doc.Polyline("  1  2 3\t4 ");  // extra blanks are harmless
  ASSERT_EQ(doc.PageAt(0).Shapes().size(), 1u);
  EXPECT_EQ(doc.PageAt(0).Shapes()[0].points, (std::vector<PointTw>{{1, 2}, {3, 4}}));
}

TEST(PageDocument, StyleNumbersAreThoseTheWritersPass) {
  // Pen 0 solid, 3 dash-dot, 5 no line; brush 0 solid, 1 transparent,
  // 5 downward hatch; numbers outside the styles change nothing.
  PageDocument doc;
  // Each out-of-range code follows a code that set the expected style, so these checks pass only
  // if the previous style is kept.
  struct PenCase { int code; PenStyle style; };
  for (PenCase c : {PenCase{3, PenStyle::DashDot}, PenCase{5, PenStyle::None}, PenCase{0, PenStyle::Solid},
                    PenCase{6, PenStyle::Solid}, PenCase{-1, PenStyle::Solid}}) {
    doc.SetPenStyle(c.code);
    EXPECT_EQ(doc.GetPenStyle(), c.style) << c.code;
  }
  struct BrushCase { int code; BrushStyle style; };
  for (BrushCase c : {BrushCase{5, BrushStyle::DownwardDiagonal}, BrushCase{0, BrushStyle::Solid},
                      BrushCase{1, BrushStyle::Transparent}, BrushCase{8, BrushStyle::Transparent}}) {
    doc.SetBrushStyle(c.code);
    EXPECT_EQ(doc.GetBrushStyle(), c.style) << c.code;
  }
  // Point lists as the writers write their numbers, exponent form included.
  doc.StartDoc();
  doc.Polygon("1E-05 2 1.5E+3 -4 -0.25 7");
  ASSERT_EQ(doc.PageAt(0).Shapes().size(), 1u);
  EXPECT_EQ(doc.PageAt(0).Shapes()[0].points, (std::vector<PointTw>{{0.00001, 2}, {1500, -4}, {-0.25, 7}}));
}

TEST(PageDocument, DrawingOutsideADocumentIsIgnored) {
  PageDocument doc;
  // With no StartDoc yet, all three calls are counted in noDocument and no page is created.
  doc.DrawLine(0, 0, 1, 1);
  doc.Text("a");
  doc.NewPage();
  EXPECT_EQ(doc.Rejected().noDocument, 3);
  EXPECT_EQ(doc.PageCount(), 0);
  doc.StartDoc();
  doc.EndDoc();
  // After EndDoc the document is closed again: the call is counted and page 0 stays empty.
  doc.DrawLine(0, 0, 1, 1);
  EXPECT_EQ(doc.Rejected().noDocument, 4);
  EXPECT_TRUE(doc.PageAt(0).operations.empty());
}

TEST(PageDocument, AbandonDropsTheDocumentAndSaveRefusesIt) {
  PageDocument doc;
  doc.StartDoc();
  doc.DrawLine(0, 0, 1, 1);
  // Abandoning removes the pages and sets the Abandoned state; SaveDoc then fails, fills error and
  // creates no file.
  doc.AbandonDoc();
  EXPECT_EQ(doc.State(), PageDocument::DocState::Abandoned);
  EXPECT_EQ(doc.PageCount(), 0);
  QTemporaryDir dir;
  std::string error;
  EXPECT_FALSE(doc.SaveDoc(dir.filePath("a").toStdString(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(QFile::exists(dir.filePath("a")));
}

// The preview's work files go through the atomic writer: a write or flush
// that fails keeps the old file and says so; a pipe is not replaced.
TEST(DocumentFile, FailedSaveKeepsTheOldFile) {
  PageDocument doc;
  SampleDocument(doc);
  QTemporaryDir dir;
  const std::string path = dir.filePath("work").toStdString();
  const DiskWriter system = SystemDiskWriter();
  // Each writer fails at one step and keeps the system's other callback, so both the write failure
  // and the flush failure are covered.
  const DiskWriter failing[] = {
      {[](int, std::string_view) { return false; }, system.flush},
      {system.write, [](int) { return false; }},
  };
  for (const DiskWriter& disk : failing) {
    QFile old(QString::fromStdString(path));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    std::string error;
    EXPECT_FALSE(doc.SaveDoc(path, &error, disk));
    EXPECT_EQ(error, "作業ファイル " + path +
                         " に書き込めませんでした。ﾃﾞｨｽｸの空きが不足しているか、書き込み中にｴﾗｰが起きました。");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Hidden is included so that any leftover temporary file, whatever its name, would show up
    // beside "work".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"work"});
  }
  const std::string pipe = dir.filePath("pipe").toStdString();
  // A named pipe as target: SaveDoc must refuse it and leave it a pipe, and LoadDoc must return a
  // failure instead of blocking on the pipe.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(doc.SaveDoc(pipe, &error));
  EXPECT_NE(error.find("保存先が通常のﾌｧｲﾙではありません"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  PageDocument other;
  EXPECT_FALSE(other.LoadDoc(pipe, &error));  // read without waiting on it
}

TEST(DocumentFile, SavesAndLoadsExactly) {
  PageDocument doc;
  DocumentContent c = SampleDocument(doc);
  QTemporaryDir dir;
  const std::string path = dir.filePath("work").toStdString();
  std::string error;
  ASSERT_TRUE(doc.SaveDoc(path, &error)) << error;
  PageDocument other;
  ASSERT_TRUE(other.LoadDoc(path, &error)) << error;
  EXPECT_EQ(other.State(), PageDocument::DocState::Loaded);
  // Content equality is exact, covering the 0.1 + 0.2 coordinate and every resolved state field.
  EXPECT_EQ(other.Content(), c);
  // A loaded document saves again to the same bytes.
  ASSERT_TRUE(other.SaveDoc(path + "2", &error)) << error;
  QFile a(QString::fromStdString(path)), b(QString::fromStdString(path + "2"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // Saving a loaded document yields the same bytes, so loading loses and adds nothing.
  EXPECT_EQ(a.readAll(), b.readAll());
  // Only the saved file is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(DocumentFile, DamagedBytesAreRefusedAndKeepTheCurrentDocument) {
  PageDocument doc;
  DocumentContent c = SampleDocument(doc);
  const std::string good = SerializeDocument(c);
  DocumentContent out;
  // The intact bytes deserialize, so every failure below comes from the damage alone.
  ASSERT_TRUE(DeserializeDocument(good, out));
  // Every truncation and every single flipped byte is refused.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(DeserializeDocument(std::string_view(good).substr(0, n), out)) << n;
    std::string bad = good;
    // XOR with 0x40 changes each byte in turn; the format must detect a change in any position,
    // including its last byte.
    bad[n] = char(bad[n] ^ 0x40);
    EXPECT_FALSE(DeserializeDocument(bad, out)) << n;
  }
  std::string error;
  // One trailing byte beyond a valid document is also refused, and error is filled.
  EXPECT_FALSE(DeserializeDocument(good + "x", out, &error));
  EXPECT_FALSE(error.empty());

  QTemporaryDir dir;
  const QString path = dir.filePath("work");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  std::string damaged = good;
  // One byte in the middle is raised by one; loading must fail with the damaged-file message and
  // leave target's current content as it was.
  damaged[good.size() / 2] = char(damaged[good.size() / 2] + 1);
  f.write(damaged.data(), qint64(damaged.size()));
  f.close();
  PageDocument target;
  target.StartDoc();
  target.DrawLine(1, 2, 3, 4);
  target.EndDoc();
  const DocumentContent before = target.Content();
  EXPECT_FALSE(target.LoadDoc(path.toStdString(), &error));
  EXPECT_NE(error.find("壊れています"), std::string::npos) << error;
  EXPECT_EQ(target.Content(), before);
  // A missing file also fails without throwing.
  EXPECT_FALSE(target.LoadDoc(dir.filePath("missing").toStdString(), &error));
}

TEST(DocumentFile, WellFormedButNonsenseValuesAreRefused) {
  // Re-sealed payloads with an invalid value inside must still be refused.
  DocumentContent c;
  c.pages.resize(1);
  // A valid one-line document deserializes first, so the refusals below come only from the single
  // invalid value.
  LineOp line{0, 0, 1, 1, {}};
  c.pages[0].operations.emplace_back(line);
  std::string bytes = SerializeDocument(c);
  DocumentContent out;
  ASSERT_TRUE(DeserializeDocument(bytes, out));
  c.pages[0].operations[0] = LineOp{0, kNaN, 1, 1, {}};
  EXPECT_FALSE(DeserializeDocument(SerializeDocument(c), out));
  // PenStyle(9) is outside the pen styles; it is serialized normally and must be caught on
  // reading.
  c.pages[0].operations[0] = LineOp{0, 0, 1, 1, {PenStyle(9), 0}};
  EXPECT_FALSE(DeserializeDocument(SerializeDocument(c), out));
  // Every document has a page; a file without one is no saved document.
  EXPECT_FALSE(DeserializeDocument(SerializeDocument(DocumentContent{}), out));
}

}  // namespace
}  // namespace kelmu
