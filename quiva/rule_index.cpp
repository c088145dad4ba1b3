#include "quiva/rule_index.h"

#include <string_view>

namespace zb::quiva {
namespace {

// The symbols of a left context that stand for a class of letters or an
// edge; any other character must equal the letter.
bool IsLeftSymbol(char c) { return std::string_view("#%]_|").find(c) != std::string_view::npos; }

// The same for a right context.
bool IsRightSymbol(char c) { return std::string_view("#%&*+[\\").find(c) != std::string_view::npos; }

// The letter the rule needs right before its match, or -1 when it has none.
int NamedLetter(const Rule& rule) {
  if (rule.left.empty() || IsLeftSymbol(rule.left.back())) return -1;
  return static_cast<uint8_t>(rule.left.back());
}

// What the rule needs right after the first letter of its match.
int NextKey(const Rule& rule) {
  if (rule.match.size() >= 2) return static_cast<uint8_t>(rule.match[1]);
  if (rule.right.empty()) return RuleIndex::kAnyNext;
  const char first = rule.right.front();
  if (first == '%') return RuleIndex::kWordEnd;
  if (IsRightSymbol(first)) return RuleIndex::kAnyNext;
  return static_cast<uint8_t>(first);
}

}  // namespace

// Only an index with lists of named letters has marks to erase: the rules
// tables clear all 256 indexes on every load, most of them empty.
void RuleIndex::Clear() {
  if (lists_.size() > 1) listOf_.fill(0);
  lists_.resize(1);
  lists_[0].clear();
}

void RuleIndex::Build(const std::vector<Rule>& rules) {
  Clear();
  for (const Rule& rule : rules) {
    const int letter = NamedLetter(rule);
    if (letter >= 0 && listOf_[letter] == 0) {
      listOf_[letter] = static_cast<uint8_t>(lists_.size());
      lists_.emplace_back();
    }
    if (lists_.size() > 255) break;  // cannot happen: at most 255 letters are named
  }
  for (uint32_t i = 0; i < rules.size(); ++i) {
    const Candidate candidate{i, NextKey(rules[i])};
    const int letter = NamedLetter(rules[i]);
    if (letter >= 0) {
      lists_[listOf_[letter]].push_back(candidate);
    } else {
      for (auto& list : lists_) list.push_back(candidate);
    }
  }
}

std::span<const RuleIndex::Candidate> RuleIndex::Candidates(int previous) const {
  if (previous < 0 || previous > 255) return lists_[0];
  return lists_[listOf_[previous]];
}

}  // namespace zb::quiva
