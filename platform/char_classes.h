#pragma once
// The fixed character classes of the letter rules (ASCII bytes; accented
// letters have already been split into a base letter and an accent mark).
namespace zb::chars {

constexpr bool IsVowel(char c) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u':
      return true;
    default:
      return false;
  }
}

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every ASCII letter that is not a vowel (so h, k, w, y are consonants).
constexpr bool IsConsonant(char c) { return IsAsciiLetter(c) && !IsVowel(c); }
constexpr bool IsLetter(char c) { return IsAsciiLetter(c); }

// Diaeresis, acute, circumflex, grave, tilde.
constexpr bool IsAccentMark(char c) {
  return c == '"' || c == '\'' || c == '^' || c == '`' || c == '~';
}

constexpr bool IsWordCharacter(char c) { return IsLetter(c) || IsAccentMark(c); }

constexpr bool IsPunctuation(char c) {
  return c == ' ' || c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

constexpr bool IsFrontVowel(char c) { return c == 'E' || c == 'I' || c == 'e' || c == 'i'; }
constexpr bool IsOpenVowel(char c) { return c == 'A' || c == 'O' || c == 'a' || c == 'o'; }
constexpr bool IsGOrQ(char c) { return c == 'g' || c == 'q'; }

constexpr char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace zb::chars
