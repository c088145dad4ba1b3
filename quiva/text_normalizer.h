#pragma once
// Text normalisation: digits become Portuguese number words (cardinals,
// ordinals, decimals, negatives, digit-by-digit codes), symbols and lone
// characters their spoken names, words of consonants only are spelled, and
// abbreviations from the abbreviations file are expanded. Code page 1252.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb::quiva {

enum class Gender { Masculine, Feminine };

// The spoken name of a character ("#" is "sustenido", "ã" "A com til"), or
// empty for the codes without one.
std::string_view SymbolName(char c);

// "000" gives nothing and "100" "cem". `innerJoin`, when given, is set when
// the hundreds were joined to the rest with " e " ("duzentos e cinqüenta").
std::string TripletWords(char h, char t, char u, bool* innerJoin = nullptr);
// Group `group` (0 = trillions .. 4 = units) of a 15-digit text, with its
// scale word.
std::string TripletWithScale(std::string_view digits, int group, bool* innerJoin = nullptr);
std::string CardinalWords(uint64_t value);
std::string OrdinalWords(uint64_t value, Gender gender);

struct Abbreviation {
  std::string key;        // upper case, no surrounding blanks
  std::string expansion;  // at most 999 characters
};

class TextNormalizer {
 public:
  static constexpr size_t kAbbreviationCapacity = 2000;
  static constexpr size_t kExpansionCapacity = 999;

  // False when the file is missing or unreadable. Lines past the table's
  // capacity are skipped.
  bool LoadAbbreviations(const std::string& fileName);
  // The same from a file's contents.
  void ParseAbbreviations(std::string_view contents);
  // The expansion of the first entry whose key is the word in upper case.
  std::string_view LookupAbbreviation(std::string_view word) const;

  std::string NormalizeText(std::string_view text) const;

  // Reads a number (or a code of digits and hyphens) at `position` and
  // advances past it.
  std::string ReadNumber(std::string_view text, size_t& position) const;
  // Reads a word (letters and the hyphens after them) and advances past it.
  std::string ReadWordToken(std::string_view text, size_t& position) const;

  const std::vector<Abbreviation>& abbreviations() const { return abbreviations_; }

 private:
  std::vector<Abbreviation> abbreviations_;
};

}  // namespace zb::quiva
