/*
 * Pins down which typed texts count as a 32-bit number and which bytes are trimmed from the ends
 * of an answer.
 */
#include "game/typed_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zb {
namespace {

struct NumberCase {
  std::string text;
  // Empty means the text is refused, which differs from a valid 0.
  std::optional<int32_t> expected;
};

// Decimal text may carry one sign and must fit in 32 bits. Hexadecimal text starts with $, x or 0x
// in either case, takes no sign and is read as a bit pattern, so $FFFFFFFF is -1.
TEST(ParseTypedNumber, AcceptsAndRejects) {
  const NumberCase cases[] = {
      {"12", 12},
      {"+12", 12},
      {"-5", -5},
      {"0", 0},
      {"-0", 0},
      {"000000000000000012", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$10", 16},
      {"x10", 16},
      {"X1f", 31},
      {"0x7FFFFFFF", 2147483647},
      {"0XaBc", 0xABC},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$00000001", 1},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"1 2", std::nullopt},
      {"3000000000", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"--5", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$123456789", std::nullopt},  // nine hexadecimal digits
      {"-$10", std::nullopt},
      {"+0x10", std::nullopt},
      {"$G", std::nullopt},
      {"$-1", std::nullopt},
      {"0x0x1", std::nullopt},
      {"?", std::nullopt},
      {"\xB9", std::nullopt},  // superscript one
      {std::string("1\0", 2), std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ParseTypedNumber(c.text), c.expected) << "\"" << c.text << "\"";
  }
}

TEST(TrimAnswer, RemovesBlanksAndControlCodesAtBothEnds) {
  EXPECT_EQ(TrimAnswer(" 12 "), "12");
  // Trimming stops at the first byte above 32 from each end, so the 127 shields the blank and the
  // 31 before it.
  EXPECT_EQ(TrimAnswer("\t\x01 12\x1F \x7F"), "12\x1F \x7F");  // 127 is above 32
  // The literal is split because \xA012 would be read as one escape.
  EXPECT_EQ(TrimAnswer("\xA0" "12"), "\xA0" "12");  // byte 160 is not a blank here
  EXPECT_EQ(TrimAnswer("    "), "");
  EXPECT_EQ(TrimAnswer("1 2"), "1 2");
}

}  // namespace
}  // namespace zb
