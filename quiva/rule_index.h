#pragma once
// Which rules of a letter can match, given the letters around it. A rule
// whose left context ends in a plain letter can only match right after that
// letter, so it is listed only under it; every other rule is listed under
// every letter. Each list keeps the rules file's order, so the first rule
// that matches is the same one a scan of the whole list would find; the
// index only skips rules whose left context cannot match. Files with many
// rules for one letter that differ by the letter before it (the endings of
// stressed vowels) then cost little more than a file without them.
//
// Each listed rule also carries what it needs right after the match's first
// letter: its second match letter, or, for a one-letter match, a plain
// letter or the word's end opening its right context. Most rules of a vowel
// differ there, and one comparison of that key turns them away before any
// of their text is read.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "quiva/rule.h"

namespace zb::quiva {

class RuleIndex {
 public:
  // The key of what follows the match's first letter: a character (upper
  // case), the end of the word, or anything at all.
  static constexpr int kWordEnd = 256;
  static constexpr int kAnyNext = -1;

  struct Candidate {
    uint32_t rule;  // position in the letter's rules
    int32_t next;   // the key the rule needs after its first letter
    bool Fits(int nextKey) const { return next == kAnyNext || next == nextKey; }
  };

  // Indexes `rules`, the rules of one first match character in file order.
  void Build(const std::vector<Rule>& rules);
  void Clear();
  // The rules worth trying when the letter before the match is `previous`
  // (upper case), or -1 at the start of a word.
  std::span<const Candidate> Candidates(int previous) const;

 private:
  std::array<uint8_t, 256> listOf_{};              // 0: rules that name no letter
  std::vector<std::vector<Candidate>> lists_{{}};  // always at least list 0
};

}  // namespace zb::quiva
