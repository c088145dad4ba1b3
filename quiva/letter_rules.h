#pragma once
// Letter-to-phoneme rules and whole-word exceptions: the rules file rewrites
// the letters of an upper-case word, in context, into phoneme items; the
// exceptions file replaces whole words by another written form first.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quiva/rule.h"
#include "quiva/rule_index.h"

namespace zb::quiva {

struct WordException {
  std::string word;
  std::string replacement;
};

class LetterRules {
 public:
  static constexpr size_t kContextCapacity = 5;
  static constexpr size_t kOutputCapacity = 20;
  static constexpr size_t kOutputUsed = 11;  // characters of an output that are written
  static constexpr size_t kExceptionCapacity = 15000;
  static constexpr size_t kExceptionLineCapacity = 255;
  // Far above any real rules file; further rules are skipped, so that no
  // file makes the table grow without bound.
  static constexpr size_t kRuleCapacity = 20000;

  // Empties the exceptions, then loads the rules and, only when that
  // worked, the exceptions. False when either file cannot be read.
  bool LoadRulesAndExceptions(const std::string& rulesFile, const std::string& exceptionsFile);
  bool LoadRules(const std::string& fileName);
  bool LoadExceptions(const std::string& fileName);
  // The same from a file's contents.
  void ParseRules(std::string_view contents);
  void ParseExceptions(std::string_view contents);
  static Rule ParseRule(std::string_view line);
  void FreeRules();

  // The word, or its replacement when it (or the word less final S and M
  // letters, which are added back) is an exception.
  std::string LookupException(std::string_view word) const;
  // Appends the word's phoneme and pause items and its end item;
  // `stressPosition` is the 1-based stressed letter (below 1: no stress):
  // the first item written from that letter on carries the stress.
  void ApplyRules(std::string_view word, int stressPosition, std::vector<Item>& items) const;

  size_t RuleCount() const;
  size_t ExceptionCount() const { return exceptions_.size(); }

 private:
  const Rule* FindRule(std::string_view word, size_t p) const;

  // The rules of each first match character 32..255, in file order. Rules
  // with an empty match are set aside: they would match without reading a
  // letter.
  std::array<std::vector<Rule>, 256> rules_;
  std::array<RuleIndex, 256> index_;  // per first match character
  std::vector<WordException> exceptions_;  // sorted by word, byte order
};

}  // namespace zb::quiva
