/*
 * Checks the conversions between UTF-8 and the cp1252 code page in both directions, for whole
 * strings and for single code points. Input that has no form in the code page, or is not valid
 * UTF-8, must still convert, with question marks in its place.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(TextEncoding, PortugueseLettersRoundTrip) {
  const std::string utf8 = "áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇ ºª";
  const std::string cp1252 = Utf8ToCp1252(utf8);
  ASSERT_EQ(cp1252.size(), 29u);
  EXPECT_EQ(static_cast<unsigned char>(cp1252[3]), 227);  // ã
  EXPECT_EQ(static_cast<unsigned char>(cp1252[12]), 231);  // ç
  EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
}

// Includes the zero byte and the five bytes that cp1252 leaves unassigned, such as 0x81: each
// needs a code point of its own that maps back to it.
TEST(TextEncoding, EveryByteRoundTrips) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextEncoding, HighControlRange) {
  EXPECT_EQ(Cp1252ToCodePoint(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToCodePoint(0x9C), U'\u0153');
  EXPECT_EQ(CodePointToCp1252(U'\u2026'), 0x85);
  EXPECT_EQ(CodePointToCp1252(U'\u20AC'), 0x80);
  EXPECT_EQ(CodePointToCp1252(U'\u0100'), 0);  // no form in the code page
}

TEST(TextEncoding, UnmappableAndMalformedBecomeQuestionMarks) {
  struct Case {
    // A well-formed character without a form gives one mark however many bytes it has; malformed
    // input gives one mark per bad byte, and a valid byte after it is kept, as the "x" is.
    std::string utf8, cp1252;
  } cases[] = {
      {"a\xE2\x82\xAC", "a\x80"},      // euro sign
      {"\xE4\xB8\xAD", "?"},           // CJK: no form
      {"\xF0\x9F\x98\x80!", "?!"},     // emoji, four bytes
      {"\xC3", "?"},                   // truncated at the end
      {"\xC3x", "?x"},                 // bad continuation
      {"\xC0\xAF", "??"},              // overlong
      {"\xED\xA0\x80", "???"},         // surrogate
      {"\xFF\xFE", "??"},              // never valid
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

}  // namespace
}  // namespace zb
