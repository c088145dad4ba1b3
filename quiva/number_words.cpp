// Portuguese number words: cardinals up to 15 digits and ordinals below 2000.
#include <array>

#include "platform/cp1252_literal.h"
#include "quiva/text_normalizer.h"

namespace zb::quiva {
namespace {

constexpr std::array<std::string_view, 10> kCardinalUnits = {
    "zero", "um", "dois", "três"_cp, "quatro", "cinco", "seis", "sete", "oito", "nove"};
constexpr std::array<std::string_view, 10> kCardinalTeens = {
    "dez",      "onze",      "doze",      "treze",   "quatorze",
    "quinze",   "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexed by the tens digit 2..9.
constexpr std::array<std::string_view, 10> kCardinalTens = {
    "",         "",         "vinte",   "trinta",  "quarenta",
    "cinqüenta"_cp, "sessenta", "setenta", "oitenta", "noventa"};
// Indexed by the hundreds digit 1..9.
constexpr std::array<std::string_view, 10> kCardinalHundreds = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Indexed by group, from the trillions at 0 to the plain units at 4, whose empty entry means no
// scale word. The trailing blank separates a scale from the group after it.
constexpr std::array<std::string_view, 5> kScaleOne = {"trilhão "_cp, "bilhão "_cp,
                                                       "milhão "_cp, "mil ", ""};
constexpr std::array<std::string_view, 5> kScaleMany = {"trilhões "_cp, "bilhões "_cp,
                                                        "milhões "_cp, "mil ", ""};

// Indexed by a digit 1..9.
constexpr std::array<std::string_view, 10> kOrdinalUnits = {
    "",       "primeiro", "segundo", "terceiro", "quarto",
    "quinto", "sexto",    "sétimo"_cp, "oitavo", "nono"};
constexpr std::array<std::string_view, 10> kOrdinalTens = {
    "",           "décimo"_cp,        "vigésimo"_cp,   "trigésimo"_cp,
    "quadragésimo"_cp, "quinquagésimo"_cp, "sexagésimo"_cp, "septuagésimo"_cp,
    "octagésimo"_cp,   "nonagésimo"_cp};
constexpr std::array<std::string_view, 10> kOrdinalHundreds = {
    "",
    "centésimo"_cp,
    "ducentésimo"_cp,
    "tricentésimo"_cp,
    "quadrigentésimo"_cp,
    "quingentésimo"_cp,
    "seiscentésimo"_cp,
    "septigentésimo"_cp,
    "octigentésimo"_cp,
    "nongentésimo"_cp};
constexpr std::string_view kOrdinalThousand = "milésimo"_cp;

int Digit(char c) { return c - '0'; }

// Swapping the last letter is enough because each ordinal in the tables ends in "o": "segundo"
// becomes "segunda".
std::string FeminineForm(std::string_view word, Gender gender) {
  std::string form(word);
  if (gender == Gender::Feminine && !form.empty()) form.back() = 'a';
  return form;
}

}  // namespace

// Takes three digit characters and reads them as hundreds, tens and units: '2', '4', '5' gives
// "duzentos e quarenta e cinco". `innerJoin`, which may be null, becomes true only when a hundreds
// word is followed by more, so "045" leaves it false in spite of its own " e ".
std::string TripletWords(char h, char t, char u, bool* innerJoin) {
  if (innerJoin) *innerJoin = false;
  if (h == '0' && t == '0' && u == '0') return {};
  // Exactly 100 has its own word; 101 to 199 take "cento" from the table.
  if (h == '1' && t == '0' && u == '0') return "cem";
  std::string words;
  if (h != '0') {
    words += kCardinalHundreds[Digit(h)];
    if (t == '0' && u == '0') return words;
    words += " e ";
    if (innerJoin) *innerJoin = true;
  }
  if (t == '1') return words += kCardinalTeens[Digit(u)];
  if (t != '0') {
    words += kCardinalTens[Digit(t)];
    if (u == '0') return words;
    words += " e ";
  }
  if (u > '0') words += kCardinalUnits[Digit(u)];
  return words;
}

// `digits` must hold 15 characters and `group` must lie in 0 to 4. In group 3, "002" gives "dois
// mil ", while "000" gives an empty string with no scale.
std::string TripletWithScale(std::string_view digits, int group, bool* innerJoin) {
  const std::string_view triplet = digits.substr(3 * group, 3);
  std::string words = TripletWords(triplet[0], triplet[1], triplet[2], innerJoin);
  if (triplet != "000" && !kScaleOne[group].empty()) {
    words += ' ';
    words += triplet == "001" ? kScaleOne[group] : kScaleMany[group];
  }
  return words;
}

// The last group is joined with "e " unless its hundreds are already joined
// to its tens with " e ": "mil e quinhentos", "mil e vinte e um", but
// "mil duzentos e cinqüenta".
std::string CardinalWords(uint64_t value) {
  if (value == 0) return "zero";
  // Fourteen zeros plus at least one digit make the 15 characters the five groups need: 1500
  // becomes "000000000001500". Digits above the fifteenth are cut off.
  std::string digits = std::string(14, '0') + std::to_string(value);
  digits = digits.substr(digits.size() - 15);
  std::array<std::string, 5> groups;
  std::array<bool, 5> innerJoin{};
  int last = 0;
  for (int i = 0; i < 5; ++i) {
    bool joined = false;
    groups[i] = TripletWithScale(digits, i, &joined);
    innerJoin[i] = joined;
    if (!groups[i].empty()) last = i;
  }
  std::string result;
  std::string_view pending;
  for (int i = 0; i <= last; ++i) {
    // For 1500 the last group is "quinhentos" with no inner join, so the pending "e " goes before
    // it; a value with a single group has nothing pending.
    if (i == last && !groups[i].empty()) {
      if (!innerJoin[i]) result += pending;
    }
    result += groups[i];
    if (!groups[i].empty()) pending = "e ";
  }
  // "um mil e vinte" is shortened to "mil e vinte"; the second test keeps "um milhão" whole, since
  // it begins with the same letters.
  if (result.starts_with("um mil") && !result.starts_with("um milh")) result.erase(0, 3);
  return result;
}

// From 2000 up the cardinal is returned and the gender has no effect.
std::string OrdinalWords(uint64_t value, Gender gender) {
  if (value >= 2000) return CardinalWords(value);
  if (value == 0) return "zero";
  const std::array<const std::array<std::string_view, 10>*, 3> tables = {
      &kOrdinalUnits, &kOrdinalTens, &kOrdinalHundreds};
  std::string built;
  uint64_t rest = value;
  for (int place = 0; place < 4; ++place, rest /= 10) {
    const int digit = static_cast<int>(rest % 10);
    if (digit == 0) continue;
    const std::string_view word = place < 3 ? (*tables[place])[digit] : kOrdinalThousand;
    // Digits come lowest first, so each word goes in front: 21 gives "primeiro ", then "vigésimo
    // primeiro ", whose last blank is trimmed below.
    built = FeminineForm(word, gender) + " " + built;
  }
  while (!built.empty() && built.back() == ' ') built.pop_back();
  return built;
}

}  // namespace zb::quiva
