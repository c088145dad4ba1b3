#pragma once
// The short words whose stress the word's length does not give: the
// function words of three letters or more that lean on the next word
// (por, com, que...), and the two-letter words that keep a stress of their
// own (eu, vi, oi...). Read from the language file beside the rules.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zb::quiva {

class StressWords {
 public:
  // Far above any real list; further words are skipped.
  static constexpr size_t kCapacity = 1000;
  static constexpr size_t kWordCapacity = 32;

  // False when the file cannot be read or is malformed (see Parse); the
  // lists are then empty.
  bool LoadStressWords(const std::string& fileName);
  // Both sections must be there; every other line is a comment (";"),
  // empty, or one word without blanks. False, with empty lists, otherwise.
  bool ParseStressWords(std::string_view contents);

  // Upper-case words, compared exactly.
  bool Leans(std::string_view upperWord) const;
  bool KeepsStress(std::string_view upperWord) const;
  size_t size() const { return leaning_.size() + stressed_.size(); }

 private:
  void Clear();

  std::vector<std::string> leaning_;   // sorted, byte order
  std::vector<std::string> stressed_;  // sorted, byte order
};

// The stress word list that goes with a rules file: the same folder and
// base name, extension ".ton".
std::string StressWordsFileFor(std::string_view rulesFile);

}  // namespace zb::quiva
