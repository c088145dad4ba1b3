#pragma once
// Every character class the program tests bytes of code page 1252 text
// against. Where two parts of the program split text differently, each set is
// kept under the name of what it is for, so the difference is visible here.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb::chars {

constexpr bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// --- Text as the speaking operations and the line editor split it ---

// A letter of a spoken word: A-Z, a-z and every byte from 128 up (accented
// letters and whatever else the upper half holds).
constexpr bool IsSpokenLetter(uint8_t c) { return IsAsciiLetter(c) || c >= 128; }
// What a run of words spoken in one piece is made of: letters and blanks.
constexpr bool IsSpokenWordRunCharacter(uint8_t c) { return IsSpokenLetter(c) || c == ' '; }

// The line editor's F1 spells a word made only of these (an abbreviation)
// and speaks any other. W and Y are not among them, so "www" is spoken.
constexpr bool IsAbbreviationConsonant(uint8_t c) {
  switch (c) {
    case 'B': case 'C': case 'D': case 'F': case 'G': case 'H': case 'J': case 'K': case 'L':
    case 'M': case 'N': case 'P': case 'Q': case 'R': case 'S': case 'T': case 'V': case 'X':
    case 'Z':
    case 'b': case 'c': case 'd': case 'f': case 'g': case 'h': case 'j': case 'k': case 'l':
    case 'm': case 'n': case 'p': case 'q': case 'r': case 's': case 't': case 'v': case 'x':
    case 'z':
      return true;
    default:
      return false;
  }
}

// --- The screen as screen review splits it ---

// A character of a word read by review: A-Z, a-z, 0-9 and the accented
// letters à á â ã ç é ê í ñ ó ô õ ú in both cases.
constexpr bool IsReviewWordChar(uint8_t c) {
  if (IsAsciiLetter(c) || IsDigit(c)) return true;
  const uint8_t lower = c >= 0xC0 && c <= 0xDE ? static_cast<uint8_t>(c + 32) : c;
  switch (lower) {
    case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE7: case 0xE9: case 0xEA:
    case 0xED: case 0xF1: case 0xF3: case 0xF4: case 0xF5: case 0xFA:
      return true;
    default:
      return false;
  }
}
// Review spells a word made only of these (W and Y count here).
constexpr bool IsReviewConsonant(uint8_t c) {
  return IsAbbreviationConsonant(c) || c == 'W' || c == 'Y' || c == 'w' || c == 'y';
}
// Bytes that end a field besides a change of colour: ! : ? | and the
// line-drawing range 176-223.
constexpr bool IsFieldDelimiter(uint8_t c) {
  return c == '!' || c == ':' || c == '?' || c == '|' || (c >= 176 && c <= 223);
}

// --- Words as the letter rules see them: ASCII letters only, accented
// letters having been split into a base letter and an accent mark ---

constexpr bool IsVowel(uint8_t c) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u':
      return true;
    default:
      return false;
  }
}

// Every ASCII letter that is not a vowel (so h, k, w, y are consonants).
constexpr bool IsConsonant(uint8_t c) { return IsAsciiLetter(c) && !IsVowel(c); }
constexpr bool IsRuleLetter(uint8_t c) { return IsAsciiLetter(c); }

// Diaeresis, acute, circumflex, grave, tilde.
constexpr bool IsAccentMark(uint8_t c) {
  return c == '"' || c == '\'' || c == '^' || c == '`' || c == '~';
}

constexpr bool IsWordCharacter(uint8_t c) { return IsRuleLetter(c) || IsAccentMark(c); }

constexpr bool IsPunctuation(uint8_t c) {
  return c == ' ' || c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

constexpr bool IsFrontVowel(uint8_t c) { return c == 'E' || c == 'I' || c == 'e' || c == 'i'; }
constexpr bool IsOpenVowel(uint8_t c) { return c == 'A' || c == 'O' || c == 'a' || c == 'o'; }
constexpr bool IsGOrQ(uint8_t c) { return c == 'g' || c == 'q'; }

// The diphone voice splits words at these (lower case only: an upper-case
// letter there is a stressed vowel).
constexpr bool IsSplitConsonant(uint8_t c) {
  switch (c) {
    case 'b': case 'c': case 'd': case 'f': case 'g': case 'j': case 'k': case 'l': case 'm':
    case 'n': case 'p': case 'q': case 'r': case 's': case 't': case 'v': case 'x': case 'z':
      return true;
    default:
      return false;
  }
}

constexpr char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The text with a-z made capitals and every other byte as it was (names of
// units and files; the speaking operations have their own upper case).
inline std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpper(c);
  return upper;
}

}  // namespace zb::chars
