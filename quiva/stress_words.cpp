/*
 * Loads two word lists from a sectioned text file and answers membership queries on them. Parsing
 * fills the list chosen by the latest header, then sorts both, which the binary search behind
 * Leans and KeepsStress depends on. Loading is all or nothing: a failure leaves both lists empty,
 * even if they held words before.
 */
#include "quiva/stress_words.h"

#include <algorithm>

#include "platform/cp1252_literal.h"
#include "platform/data_file.h"
#include "platform/file_contents.h"
#include "quiva/quiva_chars.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

constexpr std::string_view kLeaningHeader = "[ÁTONAS]"_cp;
constexpr std::string_view kStressedHeader = "[TÔNICAS]"_cp;

bool Listed(const std::vector<std::string>& list, std::string_view word) {
  return std::binary_search(list.begin(), list.end(), word, std::less<>());
}

bool HasBlank(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

void StressWords::Clear() {
  leaning_.clear();
  stressed_.clear();
}

bool StressWords::LoadStressWords(const std::string& fileName) {
  Clear();
  const auto contents = ReadDataFile(fileName, kMaxTextDataBytes);
  return contents && ParseStressWords(*contents);
}

bool StressWords::ParseStressWords(std::string_view contents) {
  Clear();
  std::vector<std::string>* section = nullptr;
  bool sawLeaning = false, sawStressed = false, malformed = false;
  ForEachLine(contents, [&](std::string_view line) {
    line = TrimBlanks(line);
    // The callback cannot end the walk over the lines, so after the first malformed line it skips
    // the rest here.
    if (line.empty() || line.front() == ';' || malformed) return;
    if (line == kLeaningHeader) {
      // A header that appears again resumes its list, and the sections may come in either order.
      section = &leaning_;
      sawLeaning = true;
    } else if (line == kStressedHeader) {
      section = &stressed_;
      sawStressed = true;
    } else if (!section || HasBlank(line) || line.front() == '[') {
      malformed = true;
    } else if (section->size() < kCapacity) {
      // Stored in upper case whatever the file uses, because queries are compared byte for byte.
      section->push_back(UpperCase(line.substr(0, kWordCapacity)));
    }
  });
  if (malformed || !sawLeaning || !sawStressed) {
    Clear();
    return false;
  }
  // Must follow the last insertion: the lookups give wrong answers on an unsorted list.
  std::sort(leaning_.begin(), leaning_.end());
  std::sort(stressed_.begin(), stressed_.end());
  return true;
}

bool StressWords::Leans(std::string_view upperWord) const { return Listed(leaning_, upperWord); }

bool StressWords::KeepsStress(std::string_view upperWord) const {
  return Listed(stressed_, upperWord);
}

std::string StressWordsFileFor(std::string_view rulesFile) {
  const size_t slash = rulesFile.find_last_of('/');
  const size_t dot = rulesFile.find_last_of('.');
  // A dot counts only after the last slash: "voices.v1/rules" has no extension and becomes
  // "voices.v1/rules.ton", while "voices/rules.txt" becomes "voices/rules.ton".
  const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(hasExtension ? rulesFile.substr(0, dot) : rulesFile) + ".ton";
}

}  // namespace zb::quiva
