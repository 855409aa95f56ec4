/*
 * Runs texts through parseint, which gives an empty optional for what is not a 32-bit integer, and
 * checks that strtoint throws an AppError carrying the text and its encoding for such input.
 */
#include <gtest/gtest.h>

#include "core/strtoint.h"

namespace {
struct Case {
  const char *text;
  std::optional<std::int32_t> value;
};

// Leading spaces are allowed, trailing ones and tabs are not. Hex covers all 32 bits, so $FFFFFFFF
// is -1 and the 33-bit $100000000 fails. The smallest value is written as -2147483647 - 1 because
// 2147483648 does not fit an int.
const Case cases[] = {
    {"3", 3},
    {"  42", 42},
    {"+7", 7},
    {"-1", -1},
    {"0001", 1},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"$FF", 255},
    {"0x10", 16},
    {"0XfF", 255},
    {"-$10", -16},
    {"$FFFFFFFF", -1},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"12a", std::nullopt},
    {"3 ", std::nullopt},
    {"\t3", std::nullopt},
    {"\xEF\xBC\x93", std::nullopt}, // full-width 3
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"--1", std::nullopt},
    {"1.5", std::nullopt},
};
} // namespace

TEST(StrToInt, FollowsThePlatformRule) {
  for (const auto &c : cases)
    EXPECT_EQ(parseint(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt, RaisesTheMessageWithTheText) {
  try {
    strtoint("", ArgText::cp932);
    FAIL() << "no error";
  } catch (const AppError &e) {
    EXPECT_STREQ(e.what(), "'' は整数ではありません");
    EXPECT_EQ(e.argkind(), ArgText::cp932);
  }
  try {
    strtoint("x1", ArgText::utf8);
    FAIL() << "no error";
  } catch (const AppError &e) {
    EXPECT_EQ(e.format(), "'%s' は整数ではありません");
    EXPECT_EQ(e.arg(), "x1");
  }
  EXPECT_EQ(strtoint(" 12", ArgText::cp932), 12);
}
