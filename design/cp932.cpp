#include "design/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <utility>

namespace kelmu {
namespace {

// One descriptor per thread and direction: opening one costs far more than a
// conversion, and an iconv descriptor must not be used by two threads at once.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // nullopt when the input holds a sequence the target cannot take, or ends
  // in the middle of a character.
  std::optional<std::string> Convert(std::string_view in) {
    if (!ok()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    for (;;) {
      char* dst = out.data() + done;
      size_t dstLeft = out.size() - done;
      const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      done = out.size() - dstLeft;
      if (r != static_cast<size_t>(-1)) {
        if (srcLeft == 0) break;
        continue;
      }
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      return std::nullopt;  // EILSEQ or EINVAL
    }
    // Flush any shift state (none for these encodings, but harmless).
    for (;;) {
      char* dst = out.data() + done;
      size_t dstLeft = out.size() - done;
      const size_t r = iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
      done = out.size() - dstLeft;
      if (r != static_cast<size_t>(-1)) break;
      if (errno != E2BIG) return std::nullopt;
      out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& FromUtf8() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence that starts at s[i]; 1 for a stray byte.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (b >= 0xC2 && b <= 0xDF) n = 2;
  else if (b >= 0xE0 && b <= 0xEF) n = 3;
  else if (b >= 0xF0 && b <= 0xF4) n = 4;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

// CP932 length of the character at s[i] (1 when CP932 cannot hold it) and its
// UTF-8 length.
std::pair<std::size_t, std::size_t> CharLengths(std::string_view s, std::size_t i) {
  const std::size_t n = Utf8CharLength(s, i);
  if (n == 1 && static_cast<unsigned char>(s[i]) < 0x80) return {1, 1};
  const auto converted = FromUtf8().Convert(s.substr(i, n));
  if (!converted || converted->empty()) return {1, n};
  return {converted->size(), n};
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  return ToUtf8().Convert(cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  return FromUtf8().Convert(utf8);
}

std::size_t Cp932Length(std::string_view utf8) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [bytes, step] = CharLengths(utf8, i);
    total += bytes;
    i += step;
  }
  return total;
}

std::string Cp932Prefix(std::string_view utf8, std::size_t maxBytes) {
  std::size_t total = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto [bytes, step] = CharLengths(utf8, i);
    if (total + bytes > maxBytes) break;
    total += bytes;
    i += step;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace kelmu
