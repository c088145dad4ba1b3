/*
 * Reads a collection of sayings, splits it by position and counts the words in it. ReadSayings
 * keeps file order, which SayingsOf relies on to pick alternate entries, and WordCounts yields
 * lower-case words, the form ForeignSpelling expects. Letters are examined in code page 1252,
 * where each is one byte, while words enter and leave as UTF-8.
 */
#include "bench/voice_data/saying_corpus.h"

#include <fstream>
#include <string_view>

#include "platform/text_encoding.h"

namespace zb::voicebench {
namespace {

bool IsLetter(unsigned char c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented letters.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

unsigned char Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xC1 (Á) becomes 0xE1 (á); the range ends at 0xDE because 0xDF (ß) is already lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

}  // namespace

std::vector<std::string> ReadSayings(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> sayings;
  std::string current;
  for (std::string line; std::getline(in, line);) {
    if (line == "%") {
      // Two separators in a row store an empty saying, which takes a position and so moves every
      // later saying to the other half.
      sayings.push_back(current);
      current.clear();
    } else {
      current += line + "\n";
    }
  }
  if (!current.empty()) sayings.push_back(current);
  return sayings;
}

std::vector<std::string> SayingsOf(const std::vector<std::string>& sayings, Half half) {
  std::vector<std::string> out;
  for (size_t i = half == Half::Tuning ? 0 : 1; i < sayings.size(); i += 2) out.push_back(sayings[i]);
  return out;
}

std::map<std::string, int> WordCounts(const std::vector<std::string>& texts) {
  std::map<std::string, int> counts;
  for (const std::string& text : texts) {
    const std::string cp1252 = Utf8ToCp1252(text);
    std::string word;
    auto flush = [&] {
      if (word.size() > 1) ++counts[Cp1252ToUtf8(word)];
      word.clear();
    };
    for (char ch : cp1252) {
      const auto c = static_cast<unsigned char>(ch);
      if (IsLetter(c)) word += static_cast<char>(Lower(c));
      else flush();
    }
    // Counts a word that runs up to the very end of the text.
    flush();
  }
  return counts;
}

bool ForeignSpelling(const std::string& utf8Word) {
  const std::string w = Utf8ToCp1252(utf8Word);
  if (w.empty()) return false;
  auto consonant = [](char c) { return c >= 'a' && c <= 'z' && std::string_view("aeiou").find(c) == std::string_view::npos; };
  bool accented = false;
  for (size_t i = 0; i < w.size(); ++i) {
    const char c = w[i], before = i > 0 ? w[i - 1] : 0, after = i + 1 < w.size() ? w[i + 1] : 0;
    if (static_cast<unsigned char>(c) >= 0xC0) accented = true;
    if (c == 'k' || c == 'w' || c == 'y') return true;
    if (consonant(c) && c == before && c != 'r' && c != 's') return true;
    if (c == 'h' && before != 0 && std::string_view("cln").find(before) == std::string_view::npos) return true;
    // 0xFC is ü, so the spelling "qü" passes too.
    if (c == 'q' && after != 'u' && after != '\xFC') return true;
  }
  const char last = w.back();
  if (consonant(last) && std::string_view("lmnrsxz").find(last) == std::string_view::npos) return true;
  return last == 'n' && !accented;
}

}  // namespace zb::voicebench
