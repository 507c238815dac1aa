// Shift_JIS (Windows code page 932) <-> UTF-8 through glibc iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmu {

// nullopt when the bytes are not valid CP932 (or not valid UTF-8).
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// CP932 byte length of a UTF-8 text (a double-byte character counts two);
// characters that CP932 cannot hold count as one byte each.
std::size_t Cp932Length(std::string_view utf8);

// The longest beginning of a UTF-8 text whose CP932 form has at most maxBytes
// bytes, never cutting a character in two.
std::string Cp932Prefix(std::string_view utf8, std::size_t maxBytes);

}  // namespace kelmu
