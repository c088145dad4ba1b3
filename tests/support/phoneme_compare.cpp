#include "tests/support/phoneme_compare.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zb::voicebench {
namespace {

bool IsVowelToken(std::string_view t) {
  return !t.empty() && std::string_view("a6eEiIoOuU").find(t[0]) != std::string_view::npos;
}

// Shared last steps: unstressed i and u next to a vowel are glides (both
// sides: hiatus and glide are free variants there), lh is l + glide, then
// syllables and stress.
Pronunciation Finish(std::vector<std::string> tokens, int stressToken) {
  std::vector<std::string> out;
  int outStress = -1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string t = tokens[i];
    const bool stressed = static_cast<int>(i) == stressToken;
    const bool afterVowel = !out.empty() && IsVowelToken(out.back());
    const bool beforeVowel = i + 1 < tokens.size() && IsVowelToken(tokens[i + 1]);
    if (!stressed && (t == "i" || t == "u") && (afterVowel || beforeVowel)) t = t == "i" ? "j" : "w";
    if (stressed) outStress = static_cast<int>(out.size());
    if (t == "L") {
      out.push_back("l");
      t = "j";
    }
    out.push_back(t);
  }
  Pronunciation p;
  int syllable = -1;
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsVowelToken(out[i])) ++syllable;
    if (static_cast<int>(i) == outStress) p.stressedSyllable = std::max(syllable, 0);
  }
  p.phonemes = std::move(out);
  return p;
}

// espeak-ng writes the second half of a falling diphthong after i or u as I
// or U ("fuI", "kuId'adU", and the vowelled l of "f'asiU"): before no vowel
// and no nasal mark it is the glide. The general rule in Finish would take
// the unstressed i or u before it for the glide instead.
bool FallingGlide(std::string_view m, size_t i, const std::vector<std::string>& tokens) {
  if (tokens.empty() || (tokens.back() != "i" && tokens.back() != "u")) return false;
  if (tokens.back()[0] == (m[i] == 'I' ? 'i' : 'u') || (i > 0 && m[i - 1] == ';')) return false;  // "duU", "aI;U"
  size_t next = i + 1;
  while (next < m.size() && (m[next] == ';' || m[next] == ':')) ++next;
  return next >= m.size() || std::string_view("a&eEiIoOuUyN~").find(m[next]) == std::string_view::npos;
}

}  // namespace

Pronunciation FromOurPhonemeText(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMulti{{
      {"tch", "tS"}, {"dj", "dZ"}, {"lh", "L"}, {"nh", "J"}, {"rr", "x"}, {"ks", "k s"},
      {"x", "S"}, {"j", "Z"}, {"y", "j"}, {"r", "*"}, {"w", "w"}, {"l", "l"}}};
  std::vector<std::string> tokens;
  int stressToken = -1;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '[' || c == ']' || c == '/' || c == ' ') { ++i; continue; }
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    if (std::string_view("aeiou").find(lower) != std::string_view::npos) {
      if (c != lower && stressToken < 0) stressToken = static_cast<int>(tokens.size());
      std::string v(1, lower);
      const char mark = i + 1 < text.size() ? text[i + 1] : 0;
      if (mark == '^') v = lower == 'a' ? "6" : std::string(1, lower);
      else if (mark == '~') v = (lower == 'a' ? "6" : std::string(1, lower)) + "~";
      else if (lower == 'e') v = "E";
      else if (lower == 'o') v = "O";
      tokens.push_back(v);
      i += (mark == '^' || mark == '~') ? 2 : 1;
      continue;
    }
    bool matched = false;
    for (const auto& [ours, common] : kMulti) {
      if (text.substr(i).starts_with(ours)) {
        if (common == "k s") { tokens.push_back("k"); tokens.push_back("s"); }
        else tokens.emplace_back(common);
        i += ours.size();
        matched = true;
        break;
      }
    }
    if (!matched) { tokens.emplace_back(1, lower); ++i; }
  }
  // A coda r (no vowel after it) is its own phoneme.
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i] == "*" && (i + 1 == tokens.size() || !IsVowelToken(tokens[i + 1]))) tokens[i] = "r";
  return Finish(tokens, stressToken);
}

Pronunciation FromEspeak(std::string_view m) {
  std::vector<std::string> tokens;
  int stressToken = -1;
  bool stressNext = false;
  // A word espeak-ng gives only secondary stresses ("est,a", ",estSiv,Er")
  // is stressed on the last of them: that is its strongest.
  const bool hasPrimary = m.find('\'') != std::string_view::npos;
  const char primary = hasPrimary ? '\'' : ',';
  for (size_t i = 0; i < m.size();) {
    const char c = m[i];
    if (c == primary) {
      if (stressToken < 0 || !hasPrimary) stressNext = true;
      ++i;
      continue;
    }
    if (c == ',' || c == ';' || c == '#' || c == ' ' || c == '-' || c == '_' || c == ':') { ++i; continue; }
    if (c == '@') { ++i; continue; }  // the short vowel espeak puts after a coda tap
    std::string t;
    if (m.substr(i).starts_with("tS")) { t = "tS"; i += 2; }
    else if (m.substr(i).starts_with("dZ")) { t = "dZ"; i += 2; }
    else if (m.substr(i).starts_with("l^")) { t = "L"; i += 2; }
    else if (m.substr(i).starts_with("n^")) { t = "J"; i += 2; }
    else if (c == '&') { t = "6"; ++i; }
    else if (c == 'y') { t = "i"; ++i; }
    else if ((c == 'I' || c == 'U') && FallingGlide(m, i, tokens)) { t = c == 'I' ? "j" : "w"; ++i; }
    else if (c == 'I') { t = "i"; ++i; }
    else if (c == 'U') { t = "u"; ++i; }
    else if (c == 'R') { t = "*"; ++i; }
    else { t = std::string(1, c); ++i; }
    if (i < m.size() && m[i] == '~') { t += "~"; ++i; }
    if (IsVowelToken(t) && stressNext) { stressToken = static_cast<int>(tokens.size()); stressNext = false; }
    tokens.push_back(t);
  }
  std::vector<std::string> out;
  int outStress = -1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string t = tokens[i];
    const std::string next = i + 1 < tokens.size() ? tokens[i + 1] : "";
    const std::string after = i + 2 < tokens.size() ? tokens[i + 2] : "";
    const bool prevVowel = !out.empty() && IsVowelToken(out.back());
    if (t == "N" && prevVowel) {
      // "eIN": a nasal e, with its glide only at the end of the word (a
      // stressed i is a vowel of its own: "a'iNd&").
      const bool iStressed = outStress == static_cast<int>(out.size()) - 1;
      if (out.back() == "i" && !iStressed && out.size() >= 2 && IsVowelToken(out[out.size() - 2])) {
        std::string& v = out[out.size() - 2];
        if (v.back() != '~') v += "~";
        const bool wordEnd = next.empty() || (next == "s" && after.empty());
        if (!wordEnd) out.pop_back();
      } else if (out.back().back() != '~') {
        out.back() += "~";
      }
      continue;
    }
    if ((t == "m" || t == "n") && prevVowel && !next.empty() && !IsVowelToken(next) && next != "j") {
      // A nasal consonant before a consonant only nasalises the vowel ("kom-",
      // "eIm-"): the same as our nasal vowel.
      if (out.back() == "i" && out.size() >= 2 && IsVowelToken(out[out.size() - 2])) out.pop_back();
      if (out.back().back() != '~') out.back() += "~";
      continue;
    }
    if (t == "u~" && !out.empty() && out.back() == "6") {  // "&U~": the nasal diphthong
      out.back() = "6~";
      t = "w";
    }
    if (t.size() == 2 && t[1] == '~' && (next == "m" || next == "n" || next == "J") &&
        (IsVowelToken(after) || after == "j"))
      t.pop_back();  // nasalised only by the consonant that follows
    if (t == "l" && prevVowel && !IsVowelToken(next) && next != "j") t = "w";
    if (t == "*" && !IsVowelToken(next) && next != "j") t = "r";
    if (t == "r" && (IsVowelToken(next) || next == "j")) t = "*";
    if (static_cast<int>(i) == stressToken) outStress = static_cast<int>(out.size());
    out.push_back(t);
  }
  return Finish(out, outStress);
}

bool SamePhonemes(const Pronunciation& a, const Pronunciation& b, bool mergeEO) {
  if (a.phonemes.size() != b.phonemes.size()) return false;
  for (size_t i = 0; i < a.phonemes.size(); ++i) {
    std::string x = a.phonemes[i], y = b.phonemes[i];
    if (mergeEO) {
      for (std::string* s : {&x, &y}) {
        if ((*s)[0] == 'E') (*s)[0] = 'e';
        if ((*s)[0] == 'O') (*s)[0] = 'o';
      }
    }
    if (x != y) return false;
  }
  return true;
}

}  // namespace zb::voicebench
