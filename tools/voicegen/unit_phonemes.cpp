#include "tools/voicegen/unit_phonemes.h"

#include <array>
#include <utility>

namespace zb::voicegen {
namespace {

// Consonants of our alphabet, longest first so digraphs win.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kConsonants{{
    {"TCH", "tS"}, {"DJ", "dZ"}, {"LH", "l^"}, {"NH", "n^"}, {"RR", "x"}, {"KS", "ks"},
    {"KW", "kw"}, {"GW", "gw"}, {"NN", "n"},  {"P", "p"},   {"B", "b"},  {"T", "t"},
    {"D", "d"},   {"K", "k"},   {"G", "g"},   {"F", "f"},   {"V", "v"},  {"S", "s"},
    {"Z", "z"},   {"X", "S"},   {"J", "Z"},   {"M", "m"},   {"N", "n"},  {"L", "l"},
    {"R", "*"},   {"C", "k"},
}};

enum Quality { kPlain, kClosed, kNasal };

// Vowel by quality: plain (a is open, e and o are open), closed, nasal.
std::string_view VowelPhoneme(char v, Quality q) {
  static constexpr std::string_view kTable[5][3] = {
      {"a", "&", "&~"}, {"E", "e", "e~"}, {"i", "i", "i~"}, {"O", "o", "o~"}, {"u", "u", "u~"}};
  const std::string_view vowels = "AEIOU";
  return kTable[vowels.find(v)][q];
}

// A vowel followed by a glide (Y or W) is one diphthong.
std::string Diphthong(char v, char glide, Quality q) {
  if (q == kNasal && v == 'A' && glide == 'W') return "&U~";
  if (q == kNasal) return std::string(VowelPhoneme(v, q)) + "j";
  const std::string_view core = VowelPhoneme(v, q);
  if (glide == 'Y') return std::string(core) + (v == 'I' ? "" : "I");
  if (v == 'O' || (v == 'E' && q == kClosed)) return std::string(core) + (v == 'O' ? "w" : "U");
  return std::string(core) + (v == 'U' ? "" : "U");
}

bool IsVowel(char c) { return std::string_view("AEIOU").find(c) != std::string_view::npos; }

}  // namespace

std::string UnitToEspeakPhonemes(std::string_view name) {
  if (name.empty() || name[0] != '$') return "";
  name.remove_prefix(1);
  Quality quality = kPlain;
  if (name.size() > 4 && name.ends_with("CIRC")) { quality = kClosed; name.remove_suffix(4); }
  else if (name.size() > 3 && name.ends_with("TIL")) { quality = kNasal; name.remove_suffix(3); }
  // Units of one consonant stand alone at a syllable's end: "$R" is the coda r.
  if (name == "R") return "r";
  if (name == "W") return "U";
  if (name == "Y") return "I";
  std::string out;
  bool stressed = false;
  size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    if (IsVowel(c)) {
      const bool glide = i + 1 < name.size() && (name[i + 1] == 'Y' || name[i + 1] == 'W');
      if (!stressed) { out += "'"; stressed = true; }
      out += glide ? Diphthong(c, name[i + 1], quality) : std::string(VowelPhoneme(c, quality));
      i += glide ? 2 : 1;
      continue;
    }
    // An r after the vowel closes the syllable: the coda r, not the tap.
    if (c == 'R' && stressed && name.substr(i) == "R") { out += "r"; ++i; continue; }
    bool matched = false;
    for (const auto& [letters, phoneme] : kConsonants) {
      if (name.substr(i).starts_with(letters)) {
        out += phoneme;
        i += letters.size();
        matched = true;
        break;
      }
    }
    if (!matched) {
      if (c == 'Y') { out += "j"; ++i; continue; }
      if (c == 'W') { out += "w"; ++i; continue; }
      return "";
    }
  }
  return out;
}

std::vector<std::string> SinglePhoneUnits() {
  std::vector<std::string> units = {"$NN", "$W", "$Y"};
  for (const char* v : {"A", "E", "I", "O", "U"}) {
    units.push_back(std::string("$") + v);
    units.push_back(std::string("$") + v + "CIRC");
    units.push_back(std::string("$") + v + "TIL");
  }
  for (const auto& [letters, phoneme] : kConsonants)
    if (letters != "NN" && letters != "C") units.push_back("$" + std::string(letters));
  return units;
}

}  // namespace zb::voicegen
