#include "quiva/rule_index.h"

#include <string_view>

namespace zb::quiva {
namespace {

// The symbols of a left context that stand for a class of letters or an
// edge; any other character must equal the letter.
bool IsContextSymbol(char c) { return std::string_view("#%]_|").find(c) != std::string_view::npos; }

// The letter the rule needs right before its match, or -1 when it has none.
int NamedLetter(const Rule& rule) {
  if (rule.left.empty() || IsContextSymbol(rule.left.back())) return -1;
  return static_cast<uint8_t>(rule.left.back());
}

}  // namespace

void RuleIndex::Clear() {
  listOf_.fill(0);
  lists_.assign(1, {});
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
    const int letter = NamedLetter(rules[i]);
    if (letter >= 0) {
      lists_[listOf_[letter]].push_back(i);
    } else {
      for (auto& list : lists_) list.push_back(i);
    }
  }
}

std::span<const uint32_t> RuleIndex::Candidates(int previous) const {
  if (previous < 0 || previous > 255) return lists_[0];
  return lists_[listOf_[previous]];
}

}  // namespace zb::quiva
