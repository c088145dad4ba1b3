#pragma once
// Which rules of a letter can match, given the letter before it. A rule
// whose left context ends in a plain letter can only match right after that
// letter, so it is listed only under it; every other rule is listed under
// every letter. Each list keeps the rules file's order, so the first rule
// that matches is the same one a scan of the whole list would find; the
// index only skips rules whose left context cannot match. Files with many
// rules for one letter that differ by the letter before it (the endings of
// stressed vowels) then cost little more than a file without them.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "quiva/rule.h"

namespace zb::quiva {

class RuleIndex {
 public:
  // Indexes `rules`, the rules of one first match character in file order.
  void Build(const std::vector<Rule>& rules);
  void Clear();
  // Positions in that list of the rules worth trying when the letter before
  // the match is `previous` (upper case), or -1 at the start of a word.
  std::span<const uint32_t> Candidates(int previous) const;

 private:
  std::array<uint8_t, 256> listOf_{};             // 0: rules that name no letter
  std::vector<std::vector<uint32_t>> lists_{{}};  // always at least list 0
};

}  // namespace zb::quiva
