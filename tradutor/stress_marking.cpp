// Marks the stressed vowel of a word by upper-casing it. The word is scanned
// from its last character towards the first through a small state machine
// (Portuguese stress falls on the second-last syllable unless the ending says
// otherwise).
#include <algorithm>
#include <cstring>

#include "platform/char_classes.h"
#include "tradutor/letter_rules.h"

namespace zb {
namespace {

enum class Action { Go, StressHere, StressNext, Decide3, Decide6 };

struct StressRow {
  int state;
  const char* characters;  // nullptr: any vowel
  Action action;
  int next;
};

constexpr StressRow kStressTable[] = {
    {0, "aeo", Action::Go, 5},     {0, "iu", Action::Go, 3},
    {0, "lnrxz", Action::Go, 1},   {0, "m", Action::Go, 2},
    {0, "s", Action::Go, 4},       {1, nullptr, Action::StressHere, 0},
    {2, "ae", Action::Go, 5},      {2, "iu", Action::Go, 3},
    {2, "o", Action::StressHere, 0}, {3, nullptr, Action::Decide3, 0},
    {4, "aeo", Action::Go, 5},     {4, "iu", Action::Go, 3},
    {5, "aeo", Action::StressHere, 0}, {5, "iu", Action::Go, 6},
    {6, nullptr, Action::Decide6, 0},
};

const StressRow* FindRow(int state, char c) {
  for (const auto& row : kStressTable) {
    if (row.state != state) continue;
    if (row.action == Action::Decide3 || row.action == Action::Decide6) return &row;
    bool matches = row.characters ? (c != '\0' && std::strchr(row.characters, c) != nullptr)
                                  : chars::IsVowel(c);
    if (matches) return &row;
  }
  return nullptr;
}

char At(const std::string& word, size_t i) { return i < word.size() ? word[i] : '\0'; }

// "u" after g or q is silent ("aqui", "guerra"): it never takes the stress.
bool IsSilentU(const std::string& word, size_t i) {
  return word[i] == 'u' && i > 0 && chars::IsGOrQ(word[i - 1]);
}

// State 3: the word ends in i or u (or i/u plus a consonant); the character
// before it takes the stress when it is a vowel that is sounded. The silent u
// of gu/qu is tested on the character itself, as state 6 does: testing the
// character before it would stress the silent u of "aqui" (aqUi) and the
// glide of "uruguai" (uruguaI) instead of aquI and uruguAi.
// The diaeresis of gü/qü ("pingu\"im", "tranqu\"ilo") belongs to a u that is
// a glide: the vowel after it takes the stress, as after a silent u.
bool IsGlideDiaeresis(const std::string& word, size_t i) {
  return word[i] == '"' && i >= 2 && word[i - 1] == 'u' && chars::IsGOrQ(word[i - 2]);
}

bool StressHereAfterFinalIOrU(const std::string& word, size_t i) {
  return !chars::IsConsonant(word[i]) && !IsSilentU(word, i) && !IsGlideDiaeresis(word, i);
}

// "que", "gue", "quem" at the end: the u is silent, so the ending is one
// syllable and the stress belongs to the vowel before it, not to the u.
bool BeginsSilentUEnding(const std::string& word, size_t i) {
  char after = At(word, i + 2);
  return chars::IsGOrQ(word[i]) && At(word, i + 1) == 'u' && (after == 'e' || after == 'i');
}

// State 6: p (at i) stands before i or u (q), which stands before r1 and r2.
bool StressNextInState6(const std::string& word, size_t i) {
  if (chars::IsConsonant(word[i]) || IsSilentU(word, i) || IsGlideDiaeresis(word, i)) return true;
  char r1 = At(word, i + 2);
  char r2 = At(word, i + 3);
  if (r1 == '\0' || std::strchr("lmnrz", r1) == nullptr) return false;
  bool nhOrRr = (r1 == 'n' && r2 == 'h') || (r1 == 'r' && r2 == 'r');
  return nhOrRr || (chars::IsConsonant(r2) && r2 != 'h');
}

}  // namespace

void LetterRules::MarkStressedVowel(RuleWord& ruleWord) {
  std::string& word = ruleWord.text;
  // Words are read in lower case, so an upper-case vowel comes from an
  // exception whose replacement marks its own stress ("nelson=nE'lson"):
  // marking it again would give the word two stressed syllables.
  if (ruleWord.explicitAccent || std::any_of(word.begin(), word.end(), [](char c) {
        return chars::IsVowel(c) && c == chars::ToUpper(c);
      }))
    return;
  const int32_t vowelCount = ruleWord.vowelCount;
  bool oneVowelEndingInL = vowelCount == 1 && !word.empty() && word.back() == 'l';
  if (vowelCount < 2 && !oneVowelEndingInL) return;
  int state = 0;
  for (size_t i = word.size(); i-- > 0;) {
    const StressRow* row = FindRow(state, word[i]);
    if (!row) continue;
    Action action = row->action;
    if (action == Action::Decide3)
      action = StressHereAfterFinalIOrU(word, i) ? Action::StressHere : Action::StressNext;
    if (action == Action::Decide6 && BeginsSilentUEnding(word, i)) {
      // Marking the silent u would leave the word with no stress at all
      // (ataqUe): look for the vowel before the ending instead.
      state = 1;
      continue;
    }
    if (action == Action::Decide6)
      action = StressNextInState6(word, i) ? Action::StressNext : Action::StressHere;
    if (action == Action::Go) {
      state = row->next;
      continue;
    }
    size_t target = action == Action::StressHere ? i : i + 1;
    if (target < word.size()) word[target] = chars::ToUpper(word[target]);
    return;
  }
  // State 6 left at the first letter: the word begins with the i or u of its
  // second-last syllable ("isso", "uva", "item"), which takes the stress; the
  // table has no character before it to decide on.
  if (state == 6 && !word.empty() && chars::IsVowel(word[0])) word[0] = chars::ToUpper(word[0]);
}

}  // namespace zb
