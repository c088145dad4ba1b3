// Rewrites one word with the context rules. Positions are 1-based: position
// 0 and size() + 1 are the word boundaries and hold no character.
#include "platform/char_classes.h"
#include "tradutor/letter_rules.h"

namespace zb {
namespace {

// Gives the matcher its 1-based positions. Reading outside the word yields 0 instead of failing,
// so the context symbols can look past either end. It keeps a reference, so the word must outlive
// the view.
class WordView {
 public:
  explicit WordView(const std::string& word) : word_(word) {}
  size_t length() const { return word_.size(); }
  bool Inside(size_t pos) const { return pos >= 1 && pos <= word_.size(); }
  // The character at a position, or 0 at and beyond the boundaries.
  char At(size_t pos) const { return Inside(pos) ? word_[pos - 1] : '\0'; }
  char LowerAt(size_t pos) const { return chars::ToLower(At(pos)); }
  bool VowelOrMarkAt(size_t pos) const {
    return chars::IsVowel(At(pos)) || chars::IsAccentMark(At(pos));
  }

 private:
  const std::string& word_;
};

bool OneOf(char c, const char* set) {
  // The 0 read at a boundary belongs to no set; strchr would find it as the terminator.
  for (; c != '\0' && *set; ++set)
    if (*set == c) return true;
  return false;
}

// One left-context symbol at the cursor; moves the cursor left on a match.
bool MatchLeft(const WordView& w, char symbol, size_t& cursor) {
  switch (symbol) {
    case '%':
      return cursor == 0;
    case '#': {
      // Takes the whole run of vowels and marks, at least one, and gives nothing back: a vowel
      // written to the left of "#" in a pattern can therefore not match.
      if (!w.VowelOrMarkAt(cursor)) return false;
      while (w.VowelOrMarkAt(cursor)) --cursor;
      return true;
    }
    case ']':
      if (chars::IsOpenVowel(w.At(cursor))) return --cursor, true;
      // An accent mark stands after its vowel, so going left the mark is met first and both are
      // stepped over together.
      if (chars::IsAccentMark(w.At(cursor)) && chars::IsOpenVowel(w.At(cursor - 1)))
        return cursor -= 2, true;
      return false;
    case '_':
      // The word start also counts, and the cursor stays at 0, so a "%" further left in the
      // pattern still holds.
      if (cursor == 0) return true;
      if (chars::IsVowel(w.At(cursor))) return --cursor, true;
      if (chars::IsAccentMark(w.At(cursor)) && chars::IsVowel(w.At(cursor - 1)))
        return cursor -= 2, true;
      return false;
    case '|':
      if (OneOf(w.LowerAt(cursor), "nrs")) return --cursor, true;
      return false;
    default:
      // Letters in a pattern must be upper case, since the word's character is raised before it is
      // compared.
      if (!w.Inside(cursor) || chars::ToUpper(w.At(cursor)) != symbol) return false;
      return --cursor, true;
  }
}

// One right-context symbol at the cursor; moves the cursor right on a match.
bool MatchRight(const WordView& w, char symbol, size_t& cursor) {
  switch (symbol) {
    case '%':
      return cursor == w.length() + 1;
    case '#': {
      if (!w.VowelOrMarkAt(cursor)) return false;
      while (w.VowelOrMarkAt(cursor)) ++cursor;
      return true;
    }
    case '&':
      if (OneOf(w.LowerAt(cursor), "lmnrz")) return ++cursor, true;
      return false;
    case '*':
      // Only looks at the character; the next symbol of the pattern tests the same one again.
      return chars::IsConsonant(w.At(cursor)) && !OneOf(w.LowerAt(cursor), "rl");
    case '+':
      if (!chars::IsFrontVowel(w.At(cursor))) return false;
      ++cursor;
      if (chars::IsAccentMark(w.At(cursor))) ++cursor;
      return true;
    case '[':
      // Like "*", this leaves the cursor where it is, whether at the word end or at a consonant.
      return cursor == w.length() + 1 ||
             (chars::IsConsonant(w.At(cursor)) && w.LowerAt(cursor) != 'h');
    case '\\':
      // An optional "s" that cannot fail: "\%" accepts both a bare word end and a final "s".
      if (w.LowerAt(cursor) == 's') ++cursor;
      return true;
    default:
      if (!w.Inside(cursor) || chars::ToUpper(w.At(cursor)) != symbol) return false;
      return ++cursor, true;
  }
}

void UpperCaseFirstVowel(std::string& piece) {
  for (char& c : piece) {
    if (chars::IsVowel(c)) {
      c = chars::ToUpper(c);
      return;
    }
  }
}

}  // namespace

bool LetterRules::LeftContextMatches(std::string_view pattern, const RuleWord& word,
                                     size_t position) {
  WordView w(word.text);
  // The pattern is read from its last symbol, the one next to the center. For "%A" at position 2
  // of "asa", "A" takes position 1 and "%" then finds the cursor at 0.
  size_t cursor = position - 1;
  for (size_t i = pattern.size(); i-- > 0;)
    if (!MatchLeft(w, pattern[i], cursor)) return false;
  return true;
}

bool LetterRules::RightContextMatches(std::string_view pattern, const RuleWord& word,
                                      size_t position) {
  WordView w(word.text);
  size_t cursor = position;
  for (char symbol : pattern)
    if (!MatchRight(w, symbol, cursor)) return false;
  return true;
}

bool LetterRules::RuleMatches(const LetterRule& rule, const RuleWord& word, size_t position) {
  WordView w(word.text);
  for (size_t i = 0; i < rule.center.size(); ++i) {
    // A center that would run past the last character does not match.
    if (!w.Inside(position + i) || chars::ToUpper(w.At(position + i)) != rule.center[i])
      return false;
  }
  return LeftContextMatches(rule.left, word, position) &&
         RightContextMatches(rule.right, word, position + rule.center.size());
}

void LetterRules::ApplyLetterRules(const RuleWord& word, std::string& out) const {
  out += '[';
  size_t length = word.text.size();
  size_t position = 1;
  while (position <= length) {
    char original = word.text[position - 1];
    char c = chars::ToUpper(original);
    // Without a matching rule the character itself is written, so "k" gives " /_K", and the
    // position still moves on by one.
    std::string piece = {' ', '/', '_', c};
    size_t advance = 1;
    // A byte above 127 may be negative as a plain char; the unsigned code keeps it out of the 64
    // chains.
    auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 95) {
      // The first match in file order wins, so a special rule has to stand before the general one
      // for the same letter.
      for (const LetterRule& rule : LetterRuleHeads[code - 32]) {
        if (!RuleMatches(rule, word, position)) continue;
        piece = rule.output;
        advance = rule.center.size();
        break;
      }
    }
    // A vowel already in upper case carries the stress, which is passed on to the first vowel of
    // the output. The vowel test is needed because marks and digits also equal their own upper
    // case.
    if (chars::IsVowel(original) && original == c) UpperCaseFirstVowel(piece);
    out += piece;
    position += advance;
    // Tested after the advance, so the slash stands between pieces and not after the last one.
    if (position <= length) out += '/';
  }
  out += ']';
}

}  // namespace zb

