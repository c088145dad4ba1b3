#pragma once
// The character sets and the upper and lower case of the Quiva engine, on
// code page 1252 bytes (accented letters are single bytes here).
#include <cstdint>
#include <string>
#include <string_view>

namespace zb::quiva {

constexpr uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

// Letters of Portuguese text: A-Z, a-z and the accented letters
// À Á Â Ã Ç É Ê Ì Í Ñ Ó Ô Õ Ù Ú Ü in both cases.
constexpr bool IsLetter(char c) {
  const uint8_t b = Byte(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
  const uint8_t capital = b >= 0xE0 ? static_cast<uint8_t>(b - 32) : b;
  switch (capital) {
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC7: case 0xC9: case 0xCA:
    case 0xCC: case 0xCD: case 0xD1: case 0xD3: case 0xD4: case 0xD5: case 0xD9:
    case 0xDA: case 0xDC:
      return true;
    default:
      return false;
  }
}

constexpr bool IsConsonant(char c) {
  const uint8_t b = Byte(c);
  const uint8_t u = (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b;
  if (u >= 'B' && u <= 'Z') return u != 'E' && u != 'I' && u != 'O' && u != 'U';
  return b == 0xC7 || b == 0xD1 || b == 0xE7 || b == 0xF1;  // Ç Ñ ç ñ
}

// A E I O U À Á Â Ã É Ê Ì Í Ó Ô Õ Ù Ú Ü, both cases.
constexpr bool IsVowel(char c) {
  const uint8_t b = Byte(c);
  const uint8_t u = (b >= 'a' && b <= 'z') || b >= 0xE0 ? static_cast<uint8_t>(b - 32) : b;
  switch (u) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC9: case 0xCA: case 0xCC:
    case 0xCD: case 0xD3: case 0xD4: case 0xD5: case 0xD9: case 0xDA: case 0xDC:
      return true;
    default:
      return false;
  }
}

// A O Á Â Ó Ô, both cases.
constexpr bool IsBackVowel(char c) {
  const uint8_t b = Byte(c);
  const uint8_t u = (b >= 'a' && b <= 'z') || b >= 0xE0 ? static_cast<uint8_t>(b - 32) : b;
  return u == 'A' || u == 'O' || u == 0xC1 || u == 0xC2 || u == 0xD3 || u == 0xD4;
}

// E I É Í, both cases.
constexpr bool IsFrontVowel(char c) {
  const uint8_t b = Byte(c);
  const uint8_t u = (b >= 'a' && b <= 'z') || b >= 0xE0 ? static_cast<uint8_t>(b - 32) : b;
  return u == 'E' || u == 'I' || u == 0xC9 || u == 0xCD;
}

// L M N R Z, both cases.
constexpr bool IsSonorant(char c) {
  const uint8_t b = Byte(c);
  const uint8_t u = (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b;
  return u == 'L' || u == 'M' || u == 'N' || u == 'R' || u == 'Z';
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code page's upper case: a-z, the small accented letters 224-254
// (not ÷) and š œ ž ÿ.
constexpr char ToUpper(char c) {
  const uint8_t b = Byte(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 0xE0 && b != 0xF7 && b != 0xFF) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

constexpr char ToLower(char c) {
  const uint8_t b = Byte(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

inline std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToUpper(c);
  return result;
}

inline std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToLower(c);
  return result;
}

// Blanks only (the files' "surrounding blanks").
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Blanks, tabs and other control characters.
inline std::string_view TrimBlanksAndControls(std::string_view text) {
  auto blank = [](char c) { return Byte(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace zb::quiva
