#pragma once
// Letter-to-sound rules of the built-in voice: written Portuguese (code page
// 1252) becomes a phoneme text of word groups "[" piece "/" piece ... "]".
// The text is prepared (accented letters become a base letter and an accent
// mark), cut into words, whole words are replaced from an exceptions list,
// the stressed vowel is upper-cased, and each word is rewritten with the
// context rules of a rule file. Words without a vowel are spelled.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

struct LetterRule {
  std::string left;    // left context pattern, at most 5 bytes
  std::string center;  // the characters consumed, 1 to 5 bytes
  std::string right;   // right context pattern, at most 5 bytes
  std::string output;  // phoneme text produced, at most 11 bytes
};

// One line of the exceptions file (the word and its replacement).
struct palavra_alias {
  std::string word;
  std::string alias;
};

// The word being converted, with what reading it found out. Characters
// only; positions 0 and size() + 1 of the rule matcher are its boundaries.
struct RuleWord {
  std::string text;
  int32_t vowelCount = 0;
  bool explicitAccent = false;  // an accent mark other than the diaeresis
};

// The loaded rule file and exceptions list. Converting a text changes
// nothing here: each call keeps its word in a RuleWord of its own.
class LetterRules {
 public:
  static constexpr size_t kRuleFieldMax = 5;
  static constexpr size_t kRuleOutputMax = 11;
  static constexpr size_t kMaxExceptions = 15000;
  static constexpr size_t kExceptionLineMax = 252;
  static constexpr size_t kRuleWordMax = 256;
  static constexpr char kUnknownMarker = '\x01';

  // False when the file cannot be opened or read.
  bool LoadLetterRules(const std::string& path);
  bool LoadWordExceptions(const std::string& path);
  // The same loaders on file contents already in memory.
  // Lines that are not blank and give no rule: how many, and the first.
  struct SkippedLines {
    size_t count = 0;
    size_t firstLine = 0;  // counted from 1
  };
  SkippedLines LoadLetterRulesFromText(std::string_view contents);
  void LoadWordExceptionsFromText(std::string_view contents);
  void FreeLetterRules();

  // The phoneme text of a whole text; never fails.
  std::string TextToPhonemes(std::string_view cp1252Text) const;

  // The steps of TextToPhonemes, public for tests.
  static std::string PrepareText(std::string_view cp1252Text);
  // Reads the next word of `prepared` from `position` into `word`; false at
  // the end of the text.
  static bool NextRuleWord(std::string_view prepared, size_t& position, RuleWord& word);
  void LookupWordException(RuleWord& word) const;
  static void MarkStressedVowel(RuleWord& word);
  static bool IsSpelledWord(const RuleWord& word);
  static void SpellRuleWord(const RuleWord& word, std::string& out);
  void ApplyLetterRules(const RuleWord& word, std::string& out) const;

  size_t RuleCount() const;
  size_t ExceptionCount() const { return WordExceptionTable.size(); }
  // The rules whose center begins with `first` (32 .. 95), in file order.
  const std::vector<LetterRule>& RuleChain(char first) const;
  // Sorted by word in byte order.
  const std::vector<palavra_alias>& WordExceptions() const { return WordExceptionTable; }

 private:
  const std::string* FindException(std::string_view word) const;
  static bool RuleMatches(const LetterRule& rule, const RuleWord& word, size_t position);
  static bool LeftContextMatches(std::string_view pattern, const RuleWord& word, size_t position);
  static bool RightContextMatches(std::string_view pattern, const RuleWord& word, size_t position);

  // One chain per first center character 32 (blank) .. 95 ("_"), in file order.
  std::array<std::vector<LetterRule>, 64> LetterRuleHeads;
  // Sorted by word in byte order once loaded.
  std::vector<palavra_alias> WordExceptionTable;
};

}  // namespace zb
