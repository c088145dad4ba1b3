#include "tradutor/letter_rules.h"

#include <algorithm>

#include "platform/error_lines.h"
#include "tradutor/accent_table.h"
#include "platform/char_classes.h"
#include "tradutor/text_file.h"

namespace zb {
namespace {

constexpr char kFirstChainChar = 32;  // blank
constexpr char kLastChainChar = 95;   // "_"

std::string_view Cut(std::string_view text, size_t max) { return text.substr(0, max); }

// "left(center)right=output|rest"; fields missing from the line stay empty.
LetterRule ParseRuleLine(std::string_view line) {
  LetterRule rule;
  size_t open = line.find('(');
  if (open == std::string_view::npos) return rule;
  rule.left = Cut(line.substr(0, open), LetterRules::kRuleFieldMax);
  std::string_view rest = line.substr(open + 1);
  size_t close = rest.find(')');
  rule.center = Cut(rest.substr(0, close), LetterRules::kRuleFieldMax);
  if (close == std::string_view::npos) return rule;
  rest = rest.substr(close + 1);
  size_t equals = rest.find('=');
  rule.right = Cut(rest.substr(0, equals), LetterRules::kRuleFieldMax);
  if (equals == std::string_view::npos) return rule;
  rest = rest.substr(equals + 1);
  rule.output = Cut(rest.substr(0, rest.find('|')), LetterRules::kRuleOutputMax);
  return rule;
}

void AppendUnknown(std::string& out) {
  out += ' ';
  out += LetterRules::kUnknownMarker;
  out += ' ';
}

bool LetterAt(std::string_view text, size_t i) {
  return i < text.size() && chars::IsRuleLetter(text[i]);
}

}  // namespace

// A file that is there but cannot be used, or holds lines that are not
// rules, is said once on standard error; the rules that could be read are
// kept.
bool LetterRules::LoadLetterRules(const std::string& path) {
  FreeLetterRules();
  FileRead read = ReadRegularFile(path, kMaxTextDataBytes);
  if (!read.contents) {
    if (read.problem != FileProblem::Missing) {
      WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, kMaxTextDataBytes));
    }
    return false;
  }
  SkippedLines skipped = LoadLetterRulesFromText(*read.contents);
  if (skipped.count > 0) {
    WriteErrorLineOnce(path + ": damaged rule file: " + std::to_string(skipped.count) +
                       " lines are not rules (the first is line " +
                       std::to_string(skipped.firstLine) + ")");
  }
  return true;
}

// A line whose center is empty or begins outside the 64 chains is skipped:
// it could only become a rule that matches without consuming anything.
LetterRules::SkippedLines LetterRules::LoadLetterRulesFromText(std::string_view contents) {
  FreeLetterRules();
  SkippedLines skipped;
  size_t lineNumber = 0;
  ForEachLine(contents, [&](std::string_view line) {
    ++lineNumber;
    LetterRule rule = ParseRuleLine(line);
    char first = rule.center.empty() ? '\0' : rule.center.front();
    if (first < kFirstChainChar || first > kLastChainChar) {
      if (line.find_first_not_of(" \t") != std::string_view::npos && skipped.count++ == 0) {
        skipped.firstLine = lineNumber;
      }
      return;
    }
    LetterRuleHeads[first - kFirstChainChar].push_back(std::move(rule));
  });
  return skipped;
}

void LetterRules::FreeLetterRules() {
  for (auto& chain : LetterRuleHeads) chain.clear();
}

const std::vector<LetterRule>& LetterRules::RuleChain(char first) const {
  static const std::vector<LetterRule> kNone;
  if (first < kFirstChainChar || first > kLastChainChar) return kNone;
  return LetterRuleHeads[first - kFirstChainChar];
}

size_t LetterRules::RuleCount() const {
  size_t count = 0;
  for (const auto& chain : LetterRuleHeads) count += chain.size();
  return count;
}

bool LetterRules::LoadWordExceptions(const std::string& path) {
  WordExceptionTable.clear();
  FileRead read = ReadRegularFile(path, kMaxTextDataBytes);
  if (!read.contents) {
    if (read.problem != FileProblem::Missing) {
      WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, kMaxTextDataBytes));
    }
    return false;
  }
  LoadWordExceptionsFromText(*read.contents);
  return true;
}

// Lines are cut to 252 bytes. A line without "=" takes a place among the
// 15 000 but can never match, so it is not stored. A line that begins with
// "=" is stored with an empty word: peeling "s" and "m" off a word such as
// "ss" reaches the empty word, which it then replaces. Equal words keep their
// file order, and the search finds the first of them.
void LetterRules::LoadWordExceptionsFromText(std::string_view contents) {
  WordExceptionTable.clear();
  size_t taken = 0;
  ForEachLine(contents, [&](std::string_view line) {
    if (line.empty() || taken >= kMaxExceptions) return;
    ++taken;
    line = Cut(line, kExceptionLineMax);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    std::string_view alias = line.substr(equals + 1);
    WordExceptionTable.push_back({std::string(line.substr(0, equals)),
                                  std::string(alias.substr(0, alias.find('|')))});
  });
  std::stable_sort(WordExceptionTable.begin(), WordExceptionTable.end(),
                   [](const palavra_alias& a, const palavra_alias& b) { return a.word < b.word; });
}

std::string LetterRules::PrepareText(std::string_view text) {
  std::string prepared;
  prepared.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool letterNear = (i > 0 && LetterAt(text, i - 1)) || LetterAt(text, i + 1);
    if ((c == 'W' || c == 'w') && letterNear) c = 'u';
    if ((c == 'Y' || c == 'y') && letterNear) c = 'i';
    if (c == '\'' && i > 0 && (text[i - 1] == 'd' || text[i - 1] == 'D')) continue;
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32) {
      AppendUnknown(prepared);
    } else if (byte >= 128) {
      std::string_view replacement = AccentTable(byte);
      if (replacement.empty())
        AppendUnknown(prepared);
      else
        prepared += replacement;
    } else {
      prepared += c;
    }
  }
  return prepared;
}

// A run of word characters longer than the word buffer is cut into words of
// at most 256 characters; the rest is read as the next word.
bool LetterRules::NextRuleWord(std::string_view prepared, size_t& position, RuleWord& word) {
  while (position < prepared.size() && prepared[position] == ' ') ++position;
  if (position >= prepared.size()) return false;
  // A fresh word that keeps the text's room from the last one.
  std::string room = std::move(word.text);
  room.clear();
  word = RuleWord{std::move(room)};
  char first = chars::ToLower(prepared[position]);
  if (!chars::IsRuleLetter(first)) {
    word.text += first;
    ++position;
    return true;
  }
  while (position < prepared.size() && word.text.size() < kRuleWordMax &&
         chars::IsWordCharacter(prepared[position])) {
    char c = chars::ToLower(prepared[position++]);
    word.text += c;
    if (chars::IsVowel(c)) ++word.vowelCount;
    if (position < prepared.size() && chars::IsAccentMark(prepared[position]) &&
        prepared[position] != '"')
      word.explicitAccent = true;
  }
  return true;
}

const std::string* LetterRules::FindException(std::string_view word) const {
  auto it = std::lower_bound(
      WordExceptionTable.begin(), WordExceptionTable.end(), word,
      [](const palavra_alias& entry, std::string_view w) { return entry.word < w; });
  if (it == WordExceptionTable.end() || it->word != word) return nullptr;
  return &it->alias;
}

// "casas" finds the entry for "casa" and keeps its "s". The word is read in
// place: only a found entry rewrites it.
void LetterRules::LookupWordException(RuleWord& ruleWord) const {
  std::string_view word = ruleWord.text;
  const std::string* found = FindException(word);
  while (!found && !word.empty() && (word.back() == 's' || word.back() == 'm')) {
    word.remove_suffix(1);
    found = FindException(word);
  }
  if (found) ruleWord.text.replace(0, word.size(), *found);
}

// A word replaced by nothing (an empty exception) counts as spelled, so it
// writes no group at all rather than an empty "[]" that would add a pause.
bool LetterRules::IsSpelledWord(const RuleWord& word) {
  const std::string& text = word.text;
  if (!text.empty() && text.front() == kUnknownMarker) return true;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return chars::IsConsonant(c) || chars::IsPunctuation(c); });
}

void LetterRules::SpellRuleWord(const RuleWord& word, std::string& out) {
  for (char c : word.text) {
    out += "[ /_";
    out += c;
    out += ']';
  }
}

std::string LetterRules::TextToPhonemes(std::string_view text) const {
  std::string result;
  std::string prepared = PrepareText(text);
  size_t position = 0;
  RuleWord word;
  while (NextRuleWord(prepared, position, word)) {
    LookupWordException(word);
    MarkStressedVowel(word);
    if (IsSpelledWord(word))
      SpellRuleWord(word, result);
    else
      ApplyLetterRules(word, result);
  }
  return result;
}

}  // namespace zb
