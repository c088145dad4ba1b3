// Portuguese number words: three-digit groups with their scale words, joined
// with "e". The tables are code page 1252 (the scale words carry ã and õ).
#include <array>
#include <string>

#include "platform/text_encoding.h"
#include "tradutor/number_speaker.h"

namespace zb {
namespace {

struct NumberWordTables {
  std::array<std::string, 10> unitWords{"zero", "um",   "dois", "tres", "quatro",
                                        "cinco", "seis", "sete", "oito", "nove"};
  std::array<std::string, 10> teenWords{"dez",    "onze",      "doze",      "treze",   "quatorze",
                                        "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
  // Indexed by the tens digit; 0 and 1 unused.
  std::array<std::string, 10> tenWords{"",         "",          "vinte",   "trinta",  "quarenta",
                                       "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
  // Indexed by the hundreds digit; 0 unused.
  std::array<std::string, 10> hundredWords{"",           "cento",      "duzentos",  "trezentos",
                                           "quatrocentos", "quinhentos", "seiscentos",
                                           "setecentos",   "oitocentos", "novecentos"};
  std::array<std::string, 5> scaleSingular;
  std::array<std::string, 5> scalePlural;

  NumberWordTables() {
    const char* singular[] = {"trilhão ", "bilhão ", "milhão ", "mil ", ""};
    const char* plural[] = {"trilhões ", "bilhões ", "milhões ", "mil ", ""};
    for (size_t i = 0; i < 5; ++i) {
      scaleSingular[i] = Utf8ToCp1252(singular[i]);
      scalePlural[i] = Utf8ToCp1252(plural[i]);
    }
  }
};

const NumberWordTables& Tables() {
  static const NumberWordTables tables;
  return tables;
}

int Digit(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

}  // namespace

std::string NumberSpeaker::GroupToWords(std::string_view group, bool* hundredJoined) {
  if (hundredJoined) *hundredJoined = false;
  std::string padded(group.substr(0, 3));
  padded.insert(0, 3 - padded.size(), '0');
  if (padded == "000") return {};
  if (padded == "100") return "cem";
  const auto& t = Tables();
  int h = Digit(padded[0]), tens = Digit(padded[1]), u = Digit(padded[2]);
  std::string words;
  if (h != 0) {
    words = t.hundredWords[h];
    if (tens == 0 && u == 0) return words;
    words += " e ";
    if (hundredJoined) *hundredJoined = true;
  }
  if (tens == 1) return words + t.teenWords[u];
  if (tens != 0) {
    words += t.tenWords[tens];
    if (u == 0) return words;
    words += " e ";
  }
  if (u > 0) words += t.unitWords[u];
  return words;
}

std::string NumberSpeaker::GroupWithScale(std::string_view digits15, int32_t group,
                                          bool* hundredJoined) {
  if (group < 0 || group > 4 || digits15.size() < static_cast<size_t>(3 * group + 3)) {
    if (hundredJoined) *hundredJoined = false;
    return {};
  }
  std::string_view digits = digits15.substr(3 * group, 3);
  std::string words = GroupToWords(digits, hundredJoined);
  const auto& t = Tables();
  if (digits != "000" && !t.scaleSingular[group].empty())
    words += " " + (digits == "001" ? t.scaleSingular[group] : t.scalePlural[group]);
  return words;
}

// "e" goes before the last group only when an earlier group was spoken and
// the last group does not itself join a hundred with "e": a Brazilian says
// "mil e quinhentos", "mil e vinte e um", but "mil duzentos e cinquenta".
std::string NumberSpeaker::NumberToWords(int32_t value) {
  if (value <= 0) return Tables().unitWords[0];
  std::string digits = std::string(14, '0') + std::to_string(value);
  digits = digits.substr(digits.size() - 15);
  std::array<std::string, 5> groups;
  std::array<bool, 5> hundredJoined{};
  int last = 0;
  for (int i = 0; i < 5; ++i) {
    bool joined = false;
    groups[i] = GroupWithScale(digits, i, &joined);
    hundredJoined[i] = joined;
    if (!groups[i].empty()) last = i;
  }
  std::string result, joiner;
  for (int i = 0; i <= last; ++i) {
    if (groups[i].empty()) continue;
    if (i == last && !hundredJoined[i]) result += joiner;
    result += groups[i];
    joiner = "e ";
  }
  if (result.starts_with("um mil") && !result.starts_with("um milh")) result.erase(0, 3);
  return result;
}

}  // namespace zb
