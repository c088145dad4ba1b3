/*
 * Turns the letters of a word into phoneme and pause items by rules that look at the neighbouring
 * letters; LookupException separately swaps a listed word for another written form. Loading files
 * each rule under its first match character, then builds one index per character. ApplyRules walks
 * the word from left to right, and FindRule gives it the first indexed candidate whose letters and
 * both contexts fit. Candidates are positions in the rule lists, so lists and indexes are emptied
 * and filled together.
 */
#include "quiva/letter_rules.h"

#include <algorithm>

#include "platform/data_file.h"
#include "platform/file_contents.h"
#include "quiva/quiva_chars.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

// The part of `line` from `from` up to `terminator` (or the end), and where
// the next part starts (npos when the terminator is missing).
std::string_view PartUntil(std::string_view line, size_t& from, char terminator) {
  // Once a terminator was missing, `from` stays npos and all later parts of the line come out
  // empty.
  if (from == std::string_view::npos || from > line.size()) {
    from = std::string_view::npos;
    return {};
  }
  const size_t end = line.find(terminator, from);
  std::string_view part = line.substr(from, end == std::string_view::npos ? line.npos : end - from);
  from = end == std::string_view::npos ? end : end + 1;
  return part;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool MatchLetters(const Rule& rule, std::string_view word, size_t p) {
  if (p + rule.match.size() > word.size()) return false;
  // Only the word's side is folded, so a rule's letters must be in upper case to fit.
  for (size_t i = 0; i < rule.match.size(); ++i)
    if (UpperAscii(word[p + i]) != rule.match[i]) return false;
  return true;
}

bool IsUpperS(char c) { return c == 'S' || c == 's'; }

// q is a 0-based index; q == word.size() is past the end.
bool MatchRightContext(const Rule& rule, std::string_view word, size_t p) {
  // "%", "*" and "[" test without moving q, so the next symbol sees the same letter. "[" also fits
  // at the end of the word, where "*" fails.
  size_t q = p + rule.match.size();
  auto at = [&](size_t i) { return i < word.size() ? word[i] : '\0'; };
  for (char symbol : rule.right) {
    const bool inside = q < word.size();
    const char c = at(q);
    switch (symbol) {
      case '#': if (!inside || !IsVowel(c)) return false; ++q; break;
      case '%': if (inside) return false; break;
      case '&': if (!inside || !IsSonorant(c)) return false; ++q; break;
      case '*':
        if (!inside || !IsConsonant(c) || UpperAscii(c) == 'L' || UpperAscii(c) == 'R') return false;
        break;
      case '+': if (!inside || !IsFrontVowel(c)) return false; ++q; break;
      case '[':
        if (inside && (!IsConsonant(c) || UpperAscii(c) == 'H')) return false;
        break;
      // An optional S that cannot fail: the context "\%" fits at the end of the word and before a
      // single final S.
      case '\\': if (inside && IsUpperS(c)) ++q; break;
      default: if (!inside || UpperAscii(c) != symbol) return false; ++q; break;
    }
  }
  return true;
}

// q counts letters from 1; q == 0 is before the start of the word.
bool MatchLeftContext(const Rule& rule, std::string_view word, size_t p) {
  // The context is read backwards from the match. With p = 3 the letter before is word[2], the
  // third, so q starts at 3. Each --q follows a check that q is at least 1, so it cannot wrap.
  size_t q = p;  // the 1-based position of the letter before the match
  for (auto it = rule.left.rbegin(); it != rule.left.rend(); ++it) {
    const bool inside = q >= 1;
    const char c = inside ? word[q - 1] : '\0';
    switch (*it) {
      case '#': if (!inside || !IsVowel(c)) return false; --q; break;
      case '%': if (inside) return false; break;
      case ']': if (!inside || !IsBackVowel(c)) return false; --q; break;
      case '_':
        if (inside) {
          if (!IsVowel(c)) return false;
          --q;
        }
        break;
      case '|': {
        const char u = UpperAscii(c);
        if (!inside || (u != 'N' && u != 'R' && u != 'S')) return false;
        --q;
        break;
      }
      default: if (!inside || UpperAscii(c) != *it) return false; --q; break;
    }
  }
  return true;
}

}  // namespace

Rule LetterRules::ParseRule(std::string_view line) {
  Rule rule;
  size_t from = 0;
  rule.left = PartUntil(line, from, '(').substr(0, kContextCapacity);
  rule.match = PartUntil(line, from, ')').substr(0, kContextCapacity);
  rule.right = PartUntil(line, from, '=').substr(0, kContextCapacity);
  rule.output = PartUntil(line, from, '|').substr(0, kOutputCapacity);
  // Of the 20 characters kept, only the first 11 become items, so a long output can end in a
  // shortened name. The view points into rule.output, which must not change during the loop.
  std::string_view written = std::string_view(rule.output).substr(0, kOutputUsed);
  while (true) {
    const size_t ampersand = written.find('&');
    Item item;
    if (ParseRuleOutput(written.substr(0, ampersand), item)) rule.items.push_back(std::move(item));
    if (ampersand == std::string_view::npos) break;
    written.remove_prefix(ampersand + 1);
  }
  return rule;
}

void LetterRules::FreeRules() {
  for (auto& list : rules_) list.clear();
  for (auto& index : index_) index.Clear();
}

void LetterRules::ParseRules(std::string_view contents) {
  FreeRules();
  size_t count = 0;
  ForEachLine(contents, [&](std::string_view line) {
    if (!line.empty() && line.front() == ';') return;
    if (count >= kRuleCapacity) return;
    Rule rule = ParseRule(line);
    const auto first = static_cast<uint8_t>(rule.match.empty() ? 0 : rule.match.front());
    // ApplyRules moves on by the length of the match, so a rule with an empty one would hold it at
    // the same letter forever.
    if (first < 32) return;
    rules_[first].push_back(std::move(rule));
    ++count;
  });
  for (size_t first = 0; first < rules_.size(); ++first) index_[first].Build(rules_[first]);
}

bool LetterRules::LoadRules(const std::string& fileName) {
  FreeRules();
  const auto contents = ReadDataFile(fileName, kMaxTextDataBytes);
  if (!contents) return false;
  ParseRules(*contents);
  return true;
}

void LetterRules::ParseExceptions(std::string_view contents) {
  exceptions_.clear();
  ForEachLine(contents, [&](std::string_view line) {
    if (exceptions_.size() >= kExceptionCapacity) return;
    line = line.substr(0, kExceptionLineCapacity);
    if (line.empty()) return;
    const std::string upper = UpperCase(line);
    const std::string_view text = upper;
    const size_t equals = text.find('=');
    WordException entry;
    if (equals == std::string_view::npos) {
      entry.word = upper + "|";
    } else {
      entry.word = text.substr(0, equals);
      const std::string_view rest = text.substr(equals + 1);
      entry.replacement = rest.substr(0, rest.find('|'));
    }
    exceptions_.push_back(std::move(entry));
  });
  // The lookup's binary search needs this order. Because the sort is stable, a repeated word keeps
  // its first entry in front, and that is the one found.
  std::stable_sort(exceptions_.begin(), exceptions_.end(),
                   [](const WordException& a, const WordException& b) { return a.word < b.word; });
}

bool LetterRules::LoadExceptions(const std::string& fileName) {
  exceptions_.clear();
  const auto contents = ReadDataFile(fileName, kMaxTextDataBytes);
  if (!contents) return false;
  ParseExceptions(*contents);
  return true;
}

bool LetterRules::LoadRulesAndExceptions(const std::string& rulesFile,
                                         const std::string& exceptionsFile) {
  // LoadExceptions does not run when the rules fail to load, so the old exceptions must go here.
  exceptions_.clear();
  return LoadRules(rulesFile) && LoadExceptions(exceptionsFile);
}

size_t LetterRules::RuleCount() const {
  size_t count = 0;
  for (const auto& list : rules_) count += list.size();
  return count;
}

std::string LetterRules::LookupException(std::string_view word) const {
  std::string suffix;
  std::string_view rest = word;
  while (true) {
    // The longest listed form wins. With only "CASA" listed, replaced by "KAZA", the word "CASAS"
    // misses, loses its S, is found and gives "KAZAS".
    auto found = std::lower_bound(
        exceptions_.begin(), exceptions_.end(), rest,
        [](const WordException& entry, std::string_view key) { return entry.word < key; });
    if (found != exceptions_.end() && found->word == rest) return found->replacement + suffix;
    if (rest.empty() || (rest.back() != 'S' && rest.back() != 'M')) break;
    suffix.insert(suffix.begin(), rest.back());
    rest.remove_suffix(1);
    // Without this stop, a word of only S and M letters could match an entry whose word is empty.
    if (rest.empty()) break;
  }
  return std::string(word);
}

const Rule* LetterRules::FindRule(std::string_view word, size_t p) const {
  // The cast keeps accented letters inside the table: '\xC7' is 199, not a negative index. Unlike
  // its neighbours this letter is not folded, so the word must come in upper case.
  const auto first = static_cast<uint8_t>(word[p]);
  const int previous = p == 0 ? -1 : static_cast<uint8_t>(UpperAscii(word[p - 1]));
  const int next =
      p + 1 < word.size() ? static_cast<uint8_t>(UpperAscii(word[p + 1])) : RuleIndex::kWordEnd;
  for (const RuleIndex::Candidate& candidate : index_[first].Candidates(previous)) {
    if (!candidate.Fits(next)) continue;
    const Rule& rule = rules_[first][candidate.rule];
    if (MatchLetters(rule, word, p) && MatchLeftContext(rule, word, p) &&
        MatchRightContext(rule, word, p))
      return &rule;
  }
  return nullptr;
}

void LetterRules::ApplyRules(std::string_view word, int stressPosition,
                             std::vector<Item>& items) const {
  bool stressPlaced = stressPosition < 1;
  size_t p = 0;
  while (p < word.size()) {
    const Rule* rule = FindRule(word, p);
    if (!rule) {
      ++p;
      continue;
    }
    for (const Item& item : rule->items) {
      items.push_back(item);
      // p + 1 is the 1-based start of the match. With the stress on letter 4, a rule covering
      // letters 3 and 4 stays unmarked, and the first item of a later rule takes the stress.
      if (!stressPlaced && static_cast<int>(p) + 1 >= stressPosition) {
        items.back().stressed = true;
        stressPlaced = true;
      }
    }
    p += rule->match.size();
  }
  items.push_back(Item::End());
}

}  // namespace zb::quiva
