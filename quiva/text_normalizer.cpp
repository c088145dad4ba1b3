/*
 * Rewrites text as speakable words in one pass from left to right. NormalizeText picks a branch by
 * the character at its position and hands digits to ReadNumber and letters to ReadWordToken, which
 * take the position by reference and move it past what they read. The abbreviation table is the
 * only state; reading leaves it unchanged, and loading replaces it.
 */
#include "quiva/text_normalizer.h"

#include "platform/cp1252_literal.h"
#include "platform/data_file.h"
#include "platform/file_contents.h"
#include "quiva/quiva_chars.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

constexpr char kMasculineOrdinal = static_cast<char>(0xBA);  // º
constexpr char kFeminineOrdinal = static_cast<char>(0xAA);   // ª
// The smallest value with fifteen digits. ReadNumber takes no further digit once it is reached, so
// its value stays below ten times this and fits in 64 bits.
constexpr uint64_t kFifteenDigits = 100'000'000'000'000ULL;

bool IsKeptPunctuation(char c) {
  switch (c) {
    case ' ': case '!': case '(': case ')': case ',': case '.': case ':': case ';': case '?':
      return true;
    default:
      return false;
  }
}

bool DigitAt(std::string_view text, size_t i) { return i < text.size() && IsDigit(text[i]); }

// A "." that separates thousands: exactly three digits follow it.
bool ThousandsSeparatorAt(std::string_view text, size_t i) {
  // "1.234" passes, but "1.23" and "1.2345" do not, so their dots are left to be read as decimal
  // points.
  return text[i] == '.' && DigitAt(text, i + 1) && DigitAt(text, i + 2) && DigitAt(text, i + 3) &&
         !DigitAt(text, i + 4);
}

bool StartsAt(std::string_view text, size_t i, std::string_view part) {
  // Needs i to be at most the text's size, since substr throws beyond it; i equal to the size just
  // compares with an empty rest.
  return text.substr(i).starts_with(part);
}

}  // namespace

bool TextNormalizer::LoadAbbreviations(const std::string& fileName) {
  abbreviations_.clear();
  const auto contents = ReadDataFile(fileName, kMaxTextDataBytes);
  if (!contents) return false;
  ParseAbbreviations(*contents);
  return true;
}

void TextNormalizer::ParseAbbreviations(std::string_view contents) {
  abbreviations_.clear();
  ForEachLine(contents, [&](std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') return;
    if (abbreviations_.size() >= kAbbreviationCapacity) return;
    const size_t equals = line.find('=');
    Abbreviation entry;
    if (equals == std::string_view::npos) {
      // A line without "=" still takes a place in the table, but its key stays empty and so
      // matches no word of letters.
      entry.expansion = line.substr(0, kExpansionCapacity);
    } else {
      entry.key = UpperCase(TrimBlanks(line.substr(0, equals)));
      // The length limit is applied before trimming, so blanks after the "=" count towards it.
      entry.expansion = TrimBlanks(line.substr(equals + 1, kExpansionCapacity));
    }
    abbreviations_.push_back(std::move(entry));
  });
}

// The view points into the table and is valid only until the abbreviations are parsed or loaded
// again. An empty result means either no entry or an entry with an empty expansion.
std::string_view TextNormalizer::LookupAbbreviation(std::string_view word) const {
  const std::string key = UpperCase(word);
  for (const Abbreviation& entry : abbreviations_)
    if (entry.key == key) return entry.expansion;
  return {};
}

std::string TextNormalizer::ReadWordToken(std::string_view text, size_t& p) const {
  const size_t start = p;
  bool allConsonants = true;
  while (p < text.size() && IsLetter(text[p])) {
    if (!IsConsonant(text[p])) allConsonants = false;
    ++p;
    // A hyphen is taken only right after a letter, so a compound stays one token and a second
    // hyphen in a row ends it. Hyphens do not affect the consonant test.
    if (p < text.size() && text[p] == '-') ++p;
  }
  const std::string_view word = text.substr(start, p - start);
  if (!allConsonants || word.empty()) return std::string(word);
  // A known abbreviation such as "Dr." must come back unspelled, or the caller's lookup would
  // receive letter names instead of the key.
  if (p < text.size() && text[p] == '.' && !LookupAbbreviation(word).empty())
    return std::string(word);
  // Each letter name is a word of its own, with its own stress ("CPF" is
  // " sê pê éfe"): run together, the names would be read as one long word
  // with one stress and the inner names' vowels reduced.
  std::string spelled(SymbolName(word.front()));
  for (char c : word.substr(1)) {
    spelled += ' ';
    spelled += TrimBlanks(SymbolName(c));
  }
  return spelled;
}

std::string TextNormalizer::ReadNumber(std::string_view text, size_t& p) const {
  // A run of digits and hyphens with a hyphen in it is a code, read digit by
  // digit: "123-45".
  size_t end = p;
  bool hyphen = false;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '-')) {
    hyphen = hyphen || text[end] == '-';
    ++end;
  }
  // One hyphen anywhere in the run is enough, even at its end: "12-" is read as two digits and
  // "traço".
  if (hyphen) {
    std::string words;
    for (; p < end; ++p) {
      words += ' ';
      words += text[p] == '-' ? "traço"_cp : CardinalWords(text[p] - '0');
    }
    return words;
  }

  std::string leading;
  // Speaks each leading zero, as the numeric value would lose it: "007" gives "zero zero " and
  // leaves 7. The last digit is kept, so a plain "0" goes to CardinalWords.
  while (p + 1 < text.size() && text[p] == '0' && IsDigit(text[p + 1])) {
    leading += "zero ";
    ++p;
  }

  uint64_t value = 0;
  for (size_t q = p; q < text.size();) {
    if (IsDigit(text[q])) {
      if (value >= kFifteenDigits) break;
      value = value * 10 + static_cast<uint64_t>(text[q] - '0');
      // Only digits move p; a separator moves just q. In "1.234,5" the value grows from 1 to 1234
      // and p stops at the comma, which NormalizeText then reads as a decimal.
      p = ++q;
    } else if (ThousandsSeparatorAt(text, q)) {
      ++q;
    } else {
      break;
    }
  }

  if (p >= text.size() || text[p] == ' ') return leading + CardinalWords(value);
  struct Suffix {
    std::string_view text;
    Gender gender;
    bool plural;
  };
  static constexpr Suffix kSuffixes[] = {
      {std::string_view(&kMasculineOrdinal, 1), Gender::Masculine, false},
      {std::string_view(&kFeminineOrdinal, 1), Gender::Feminine, false},
      {"o.", Gender::Masculine, false},
      {"a.", Gender::Feminine, false},
      {"os.", Gender::Masculine, true},
      {"as.", Gender::Feminine, true},
  };
  // The suffixes cannot be mistaken for one another, so their order is free. The abbreviated forms
  // need their dot: "2a." is an ordinal, while "2a" falls through to the cardinal and leaves the
  // "a" as a word.
  for (const Suffix& suffix : kSuffixes) {
    if (!StartsAt(text, p, suffix.text)) continue;
    p += suffix.text.size();
    std::string words = OrdinalWords(value, suffix.gender);
    if (suffix.plural) words += 's';
    // Ordinals leave out the spoken leading zeros, unlike both cardinal returns.
    return words;
  }
  return leading + CardinalWords(value);
}

std::string TextNormalizer::NormalizeText(std::string_view input) const {
  // A lone character is said by its name, as the name table writes it: the
  // capital of "N com til" is not spelled again (the exceptions read a lone
  // N as its letter name).
  if (input.size() == 1) return std::string(SymbolName(input[0]));
  const std::string_view text = input;
  std::string r;
  r.reserve(text.size() * 2);
  size_t p = 0;
  const size_t n = text.size();
  // Each branch moves p forward by at least one character, which is what ends the loop.
  while (p < n) {
    const char c = text[p];
    // A hyphen between blanks is a dash and becomes a pause; one right before a digit is a minus
    // sign. In "10-5" neither applies, because ReadNumber has already taken the whole run as a
    // code.
    if (c == '-' && p >= 1 && p + 1 < n && text[p - 1] == ' ' && text[p + 1] == ' ') {
      r += ',';
      ++p;
    } else if (c == '-' && p + 1 < n && IsDigit(text[p + 1])) {
      r += "menos ";
      ++p;
    } else if (IsDigit(c)) {
      r += ReadNumber(text, p);
      r += ' ';
      // Repeats, so "1.2.3" is read with "ponto" twice. Each part goes through ReadNumber, which
      // keeps the zero of "3,05" audible.
      while (p + 1 < n && (text[p] == ',' || text[p] == '.') && IsDigit(text[p + 1])) {
        r += text[p] == ',' ? "vírgula "_cp : "ponto ";
        ++p;
        r += ReadNumber(text, p);
        r += ' ';
      }
    } else if (IsLetter(c)) {
      const std::string word = ReadWordToken(text, p);
      const std::string_view expansion =
          p + 1 < n && text[p] == '.' && text[p + 1] == ' ' ? LookupAbbreviation(word)
                                                            : std::string_view();
      if (!expansion.empty()) {
        r += expansion;
        // Drops the abbreviation's dot, which would otherwise be read as the end of a sentence;
        // the blank after it is copied on the next turn.
        ++p;
      } else {
        r += word;
      }
    } else if (StartsAt(text, p, "...")) {
      // Must be tested before the single dot, or the first of the three, having no blank after it,
      // would be spoken as "ponto".
      r += "... ";
      p += 3;
    } else if (c == '.' && p + 1 < n && text[p + 1] != ' ') {
      // A dot inside a token, as in "site.com", is spoken; one before a blank or at the end of the
      // text stays as punctuation.
      r += " ponto ";
      ++p;
    } else if (IsKeptPunctuation(c)) {
      r += c;
      ++p;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      ++p;
    } else {
      r += ' ';
      r += SymbolName(c);
      r += ' ';
      ++p;
    }
  }
  return r;
}

}  // namespace zb::quiva
