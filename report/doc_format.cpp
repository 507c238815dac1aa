// Document file: "KELMUDOC", format version, payload length, payload, CRC-32
// of the payload; all numbers little-endian, doubles as IEEE-754 bits,
// texts as a byte count and UTF-8 bytes.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "design/fileio.h"
#include "design/numtext.h"
#include "report/page_document.h"

namespace kelmu {

namespace {

// The header is these 8 bytes, a 4-byte version and an 8-byte payload length, 20 bytes in all; a
// 4-byte CRC follows the payload.
constexpr char kMagic[8] = {'K', 'E', 'L', 'M', 'U', 'D', 'O', 'C'};
constexpr uint32_t kVersion = 1;
// LoadDoc reads at most 256 MiB; anything larger is rejected before parsing.
constexpr uint64_t kMaxFileBytes = 256ull << 20;

// Each page operation begins with one of these tag bytes.
enum Tag : uint8_t { kTagText = 1, kTagLine = 2, kTagShape = 3 };

// Table-driven, reflected CRC-32 with an all-ones start value and a final inversion. The table is
// built once, on the first call.
uint32_t Crc32(std::string_view data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Writes numbers byte by byte with shifts, so the file is little-endian whatever the host's byte
// order.
class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(char(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(char((v >> (8 * i)) & 0xFF));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(char((v >> (8 * i)) & 0xFF));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  // bit_cast keeps the exact bits. The reader rejects any value that is not finite.
  void F64(double v) { U64(std::bit_cast<uint64_t>(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Str(const std::string& s) {
    U32(uint32_t(s.size()));
    out_ += s;
  }
  void PenOf(const Pen& p) {
    U8(uint8_t(p.style));
    I32(p.width);
  }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

// The failure flag is sticky: after the first failure, every read returns 0 or an empty text.
// Callers can therefore read a whole record and check ok() once.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  size_t Remaining() const { return in_.size() - pos_; }
  uint8_t U8() {
    if (!Need(1)) return 0;
    return uint8_t(in_[pos_++]);
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in_[pos_++])) << (8 * i);
    return v;
  }
  uint64_t U64() {
    if (!Need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(uint8_t(in_[pos_++])) << (8 * i);
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  double F64() {
    double v = std::bit_cast<double>(U64());
    if (!std::isfinite(v)) ok_ = false;
    return v;
  }
  float F32() {
    float v = std::bit_cast<float>(U32());
    if (!std::isfinite(v)) ok_ = false;
    return v;
  }
  std::string Str() {
    uint32_t n = U32();
    if (!Need(n)) return {};
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  bool PenOf(Pen& p) {
    uint8_t style = U8();
    p.width = I32();
    // Both fields are consumed before the check, so the reader stays aligned with the writer's
    // layout.
    if (style > 5 || p.width < 0) return Fail();
    p.style = PenStyle(style);
    return ok_;
  }
  bool Fail() { return ok_ = false; }

 private:
  // Taking n as 64 bits lets a 32-bit count be compared with what is left without overflowing.
  bool Need(uint64_t n) {
    if (!ok_ || n > Remaining()) {
      ok_ = false;
      return false;
    }
    return true;
  }
  std::string_view in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// The payload is built separately so its length can precede it and its CRC follow it. Field order
// must match DeserializeDocument exactly.
std::string SerializeDocument(const DocumentContent& content) {
  Writer p;
  p.U8(uint8_t(content.orientation));
  p.U32(uint32_t(content.pages.size()));
  for (const Page& page : content.pages) {
    p.U32(uint32_t(page.operations.size()));
    for (const PageOperation& op : page.operations) {
      if (auto* t = std::get_if<TextRun>(&op)) {
        p.U8(kTagText);
        p.Str(t->text);
        p.F64(t->x);
        p.F64(t->y);
        p.Str(t->fontName);
        p.F32(t->size);
        p.I32(t->angle);
        p.F64(t->width);
        p.F64(t->height);
      } else if (auto* l = std::get_if<LineOp>(&op)) {
        p.U8(kTagLine);
        p.F64(l->x1);
        p.F64(l->y1);
        p.F64(l->x2);
        p.F64(l->y2);
        p.PenOf(l->pen);
      } else if (auto* s = std::get_if<ShapeOp>(&op)) {
        p.U8(kTagShape);
        p.U8(uint8_t(s->kind));
        p.U32(uint32_t(s->points.size()));
        for (const PointTw& pt : s->points) {
          p.F64(pt.x);
          p.F64(pt.y);
        }
        p.PenOf(s->pen);
        p.U8(uint8_t(s->brush.style));
        p.U32(s->brush.colour);
      }
    }
  }
  Writer file;
  file.Bytes().append(kMagic, sizeof kMagic);
  file.U32(kVersion);
  file.U64(p.Bytes().size());
  file.Bytes() += p.Bytes();
  file.U32(Crc32(p.Bytes()));
  return std::move(file.Bytes());
}

// The checks run cheapest first: size and magic, version, exact length, CRC, and then the content.
// out is written only when every check has passed.
bool DeserializeDocument(std::string_view bytes, DocumentContent& out, std::string* error) {
  constexpr size_t kHeader = sizeof kMagic + 4 + 8;
  if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    SetError(error, "計算書の作業ファイルではありません。");
    return false;
  }
  // The size check above guarantees the 12 bytes read here exist.
  Reader head(bytes.substr(sizeof kMagic));
  uint32_t version = head.U32();
  uint64_t length = head.U64();
  if (version != kVersion) {
    SetError(error, "計算書の作業ファイルの形式 (版 " + NumberText(double(version)) + ") を読めません。");
    return false;
  }
  // The length must equal exactly what lies between header and CRC, so this one test rejects both
  // truncation and trailing bytes. For example, a 100-byte file needs a length of 76.
  if (length != bytes.size() - kHeader - 4) {
    SetError(error, "計算書の作業ファイルが途中で切れているか、余分なデータがあります。");
    return false;
  }
  std::string_view payload = bytes.substr(kHeader, size_t(length));
  Reader crcReader(bytes.substr(kHeader + size_t(length)));
  if (crcReader.U32() != Crc32(payload)) {
    SetError(error, "計算書の作業ファイルが壊れています (チェックサムの不一致)。");
    return false;
  }

  Reader r(payload);
  DocumentContent doc;
  uint8_t orientation = r.U8();
  if (orientation > 1) r.Fail();
  doc.orientation = Orientation(orientation);
  uint32_t pageCount = r.U32();
  // Every page takes at least its operation count, every operation more
  // than a byte: counts beyond what is left are damage, not allocations.
  // A document always has a page: one without is no saved document.
  if (pageCount == 0 || pageCount > r.Remaining() / 4) r.Fail();
  for (uint32_t i = 0; r.ok() && i < pageCount; ++i) {
    Page page;
    uint32_t opCount = r.U32();
    // Each operation needs at least its tag byte.
    if (opCount > r.Remaining()) r.Fail();
    for (uint32_t k = 0; r.ok() && k < opCount; ++k) {
      uint8_t tag = r.U8();
      if (tag == kTagText) {
        TextRun t;
        t.text = r.Str();
        t.x = r.F64();
        t.y = r.F64();
        t.fontName = r.Str();
        t.size = r.F32();
        t.angle = r.I32();
        t.width = r.F64();
        t.height = r.F64();
        // Size must be positive; a zero or negative size makes the whole file fail.
        if (t.size <= 0) r.Fail();
        page.operations.emplace_back(std::move(t));
      } else if (tag == kTagLine) {
        LineOp l;
        l.x1 = r.F64();
        l.y1 = r.F64();
        l.x2 = r.F64();
        l.y2 = r.F64();
        r.PenOf(l.pen);
        page.operations.emplace_back(l);
      } else if (tag == kTagShape) {
        ShapeOp s;
        uint8_t kind = r.U8();
        uint32_t n = r.U32();
        // Each point takes 16 bytes, and a shape needs at least two. The break ends this page's
        // operations; the failure flag then rejects the file at the end.
        if (kind > 2 || n < 2 || n > r.Remaining() / 16) {
          r.Fail();
          break;
        }
        s.kind = ShapeKind(kind);
        s.points.resize(n);
        for (auto& pt : s.points) {
          pt.x = r.F64();
          pt.y = r.F64();
        }
        r.PenOf(s.pen);
        uint8_t brush = r.U8();
        s.brush.colour = r.U32();
        // The colour must fit in 24 bits.
        if (brush > 7 || s.brush.colour > 0xFFFFFFu) r.Fail();
        s.brush.style = BrushStyle(brush);
        page.operations.emplace_back(std::move(s));
      } else {
        r.Fail();
      }
    }
    doc.pages.push_back(std::move(page));
  }
  // Every payload byte must be consumed; leftovers count as damage.
  if (!r.ok() || r.Remaining() != 0) {
    SetError(error, "計算書の作業ファイルが壊れています (内容の不正)。");
    return false;
  }
  out = std::move(doc);
  return true;
}

bool PageDocument::SaveDoc(const std::string& path, std::string* error, const DiskWriter& disk) const {
  // Only a finished or loaded document can be saved; one still being written cannot.
  if (docState_ != DocState::Ended && docState_ != DocState::Loaded) {
    SetError(error, "保存する計算書がありません。");
    return false;
  }
  const FileIoError written = WriteFileReplacing(path, SerializeDocument(content_), disk);
  if (written != FileIoError::None) {
    SetError(error, "作業ファイル " + path + " に書き込めませんでした。" + std::string(WriteErrorReason(written)));
    return false;
  }
  return true;
}

bool PageDocument::LoadDoc(const std::string& path, std::string* error) {
  std::string bytes;
  const FileIoError read = ReadWholeFile(path, bytes, kMaxFileBytes);
  if (read == FileIoError::TooLarge) {
    SetError(error, "作業ファイル " + path + " は計算書としては大きすぎます。");
    return false;
  }
  if (read != FileIoError::None) {
    SetError(error, "作業ファイル " + path + " を読み込めません。");
    return false;
  }
  DocumentContent doc;
  std::string why;
  if (!DeserializeDocument(bytes, doc, &why)) {
    SetError(error, path + ": " + why);
    return false;
  }
  // The current content and state change only after a complete parse, so a failed load keeps the
  // previous document.
  content_ = std::move(doc);
  docState_ = DocState::Loaded;
  return true;
}

}  // namespace kelmu
