/*
 * Checks of CP932 text conversion: a round trip that includes an NEC special character, refusal of
 * bad input in either direction, byte counts, prefixes cut only between characters, and use from
 * several threads at once.
 */
#include "design/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kelmu {
namespace {

TEST(Cp932, DecodesAndEncodesDoubleByteAndNecSpecialCharacters) {
  // 日本 (93FA 967B), ㎡ (8775, NEC row 13: rejected by plain Shift_JIS).
  const std::string bytes = "\x93\xfa\x96\x7b kN/\x87\x75";
  ASSERT_EQ(Cp932ToUtf8(bytes), std::optional<std::string>("日本 kN/㎡"));
  EXPECT_EQ(Utf8ToCp932("日本 kN/㎡"), std::optional<std::string>(bytes));
  EXPECT_EQ(Cp932ToUtf8(""), std::optional<std::string>(""));
}

TEST(Cp932, RejectsInvalidBytes) {
  // A lead byte with nothing after it, one with an out-of-range trail byte, one followed by a
  // carriage return, and a byte that starts no character.
  for (const std::string& bad : {std::string("\x82"), std::string("ab\x81\x7f"),
                                std::string("\x82\x0d"), std::string("x\xfd")}) {
    EXPECT_FALSE(Cp932ToUtf8(bad).has_value()) << bad;
  }
  EXPECT_FALSE(Utf8ToCp932("\xff").has_value());
  EXPECT_FALSE(Utf8ToCp932("\xf0\x9f\x98\x80").has_value());  // emoji: not in CP932
}

TEST(Cp932, LengthAndPrefixCountDoubleByteCharactersAsTwo) {
  // Counted in CP932 bytes, "a日㎡" is 1 + 2 + 2 = 5; an emoji that CP932 cannot hold still counts
  // as 1.
  EXPECT_EQ(Cp932Length("a日㎡"), 5u);
  EXPECT_EQ(Cp932Length("\xf0\x9f\x98\x80"), 1u);
  EXPECT_EQ(Cp932Length(""), 0u);
  // With a limit of 3, 日 would end at byte 4, so the prefix stops at "ab" rather than splitting
  // it.
  EXPECT_EQ(Cp932Prefix("ab日本", 3), "ab");
  EXPECT_EQ(Cp932Prefix("ab日本", 4), "ab日");
  EXPECT_EQ(Cp932Prefix("ab日本", 100), "ab日本");
  EXPECT_EQ(Cp932Prefix("ab", 0), "");
}

// Four threads each make 500 round trips and count their own failures; every count must be zero.
TEST(Cp932, ConvertsFromSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 500; ++i) {
        const auto back = Utf8ToCp932("圧雪荷重 ㎡");
        if (!back || Cp932ToUtf8(*back) != std::optional<std::string>("圧雪荷重 ㎡")) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace kelmu
