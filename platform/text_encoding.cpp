/*
 * Converts text between code page 1252 and UTF-8 through single code points. One direction maps a
 * byte to its code point and appends that as UTF-8; the other decodes a sequence and searches the
 * table of high bytes for its byte. The two decoding loops share one strict decoder and differ
 * only in what they do with malformed bytes and characters that have no code page form. No state
 * is kept between calls.
 */
#include "platform/text_encoding.h"

#include <array>

namespace zb {
namespace {

// Code points of the bytes 0x80..0x9F. The five bytes that code page 1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of
// the same value, as Windows' own conversion does, so every byte round-trips.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};


// Decodes one UTF-8 sequence at `pos`, advancing it. Overlong forms,
// surrogates, values above U+10FFFF and truncated sequences give nothing and
// advance by one byte.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& cp) {
  // Needs pos < text.size(); both callers' loop conditions ensure it.
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  int extra;
  char32_t minimum;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, minimum = 0x80, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, minimum = 0x800, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, minimum = 0x10000, cp = lead & 0x07;
  } else {
    ++pos;
    return false;
  }
  // pos + extra is the index of the last byte needed: E2 82 at the end of a text has extra = 2 but
  // only index 1, so it is refused before any read past the end.
  if (pos + extra >= text.size()) {
    ++pos;
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC, the euro sign.
    cp = (cp << 6) | (next & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += extra + 1;
  return true;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// Outside the table's range, byte and code point are equal. U+0080 is neither in the table nor
// passed through, so it gives 0. A result of 0 is also the right answer for U+0000, so callers
// must tell that case apart themselves.
unsigned char CodePointToCp1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<unsigned char>(codePoint);
  }
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 2);
  for (char c : cp1252) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, pos, cp)) {
      out += '?';
    } else if (cp == 0) {
      // A real NUL is kept here, since the 0 from CodePointToCp1252 would turn it into '?'.
      out += '\0';
    } else {
      unsigned char byte = CodePointToCp1252(cp);
      out += byte != 0 ? static_cast<char>(byte) : '?';
    }
  }
  return out;
}

std::string InputToCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    char32_t cp = 0;
    if (!DecodeUtf8(bytes, pos, cp)) {
      // The decoder advanced by one byte only, so a lone E9 is copied as it is and decoding
      // restarts at the byte after it.
      out += bytes[start];
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (const unsigned char byte = CodePointToCp1252(cp); byte != 0) {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace zb
