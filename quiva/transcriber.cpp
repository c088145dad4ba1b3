#include "quiva/transcriber.h"

#include "quiva/letter_rules.h"
#include "quiva/quiva_chars.h"
#include "quiva/stress_words.h"
#include "quiva/text_normalizer.h"

namespace zb::quiva {
namespace {

bool IsAccented(char c) {
  switch (static_cast<uint8_t>(c)) {
    case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE9: case 0xEA: case 0xED:
    case 0xF3: case 0xF4: case 0xF5: case 0xFA:  // à á â ã é ê í ó ô õ ú
      return true;
    default:
      return false;
  }
}

bool IsTilde(char c) { return Byte(c) == 0xE3 || Byte(c) == 0xF5; }  // ã õ

bool IsPlainVowel(char c) {
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'w': case 'y':
      return true;
    default:
      return static_cast<uint8_t>(c) == 0xFC;  // ü
  }
}

bool IsAEO(char c) { return c == 'a' || c == 'e' || c == 'o'; }
bool IsGQ(char c) { return c == 'g' || c == 'q'; }

enum class State { Start, VowelEnd, Penult, PenultIU, UBefore, PenultU, UEnd, IEnd, IAfterU,
                   ConsonantEnd, MEnd, NEnd };

bool IsPauseCharacter(char c) {
  switch (c) {
    case ' ': case '!': case '(': case ')': case ',': case '.': case ':': case ';': case '?':
      return true;
    default:
      return false;
  }
}

// The suffix -zinho, -zinha (plural too) takes the stress of the word it is
// added to, whose accent stays written (irmãozinho, cafézinho): 1-based
// position of its i, or 0 for another ending.
int DiminutiveStress(std::string_view word) {
  std::string_view stem = word;
  if (stem.ends_with('s')) stem.remove_suffix(1);
  if (!stem.ends_with("zinho") && !stem.ends_with("zinha")) return 0;
  return static_cast<int>(stem.size()) - 3;
}

// Whether the letter after 1-based position k is n, m or r followed by a
// consonant or h: the vowel at k then ends its syllable with that consonant.
bool ClosedSyllable(std::string_view word, int k) {
  const size_t next = static_cast<size_t>(k);
  if (next + 1 >= word.size()) return false;
  if (word[next] != 'n' && word[next] != 'm' && word[next] != 'r') return false;
  const char after = word[next + 1];
  return !IsPlainVowel(after) && !IsAccented(after);
}

// A word of two letters is unstressed unless an accent marks it: the acute,
// circumflex or tilde of a stressed monosyllable (já, lá, só, pé, há, lã), of a
// spelled consonant's name (bê, cê, dê: "CD" is two stressed words) or of the
// second syllable of aí. The grave accent of às marks a contraction, not a
// stress, and the lone verb é leans on its neighbours and links with the word
// before it ("nós é" [z]).
bool HasWrittenStress(std::string_view upperWord) {
  if (upperWord.size() != 2) return false;
  for (char c : LowerCase(upperWord))
    if (IsAccented(c) && Byte(c) != 0xE0) return true;
  return false;
}

// The u of ou is always a glide (found, Lourdes): ou is one vowel sound.
bool IsOuGlide(std::string_view word, int k) {
  return word[k - 1] == 'u' && k > 1 && word[k - 2] == 'o';
}

// A y after a consonant at the end of a word (Sony, Jeremy, Naimy) is an
// unstressed final i, as in the English names it spells; after a vowel it
// closes a diphthong (Disney), and between vowels it is a consonant (Maya),
// as a w is (Iowa, Ottawa).
bool IsFinalVowelY(std::string_view word, int k) {
  return word[k - 1] == 'y' && k == static_cast<int>(word.size()) && k > 1 &&
         !IsPlainVowel(word[k - 2]) && !IsAccented(word[k - 2]);
}

bool IsConsonantYOrW(std::string_view word, int k) {
  return (word[k - 1] == 'y' || word[k - 1] == 'w') && k > 1 && IsPlainVowel(word[k - 2]);
}

// The u of au, eu before final consonants that no Portuguese word ends in
// closes a falling diphthong (Faust, Freud, Renault, Rimbaud); before a lone
// final l, r or z the u is a vowel of its own, as the accent rules of sair
// and juiz have it (Raul, Seul).
bool IsForeignDiphthongGlide(std::string_view word, int k) {
  if (word[k - 1] != 'u' || k < 2 || (word[k - 2] != 'a' && word[k - 2] != 'e')) return false;
  std::string_view rest = word.substr(static_cast<size_t>(k));
  if (rest.size() > 1 && rest.ends_with('s')) rest.remove_suffix(1);
  if (rest.empty()) return false;
  return !(rest.size() == 1 && (rest[0] == 'l' || rest[0] == 'r' || rest[0] == 'z'));
}

// The vowel at 1-based position k, or the one before it when k is the w or
// y of a falling diphthong (town, Lloyd, Boyd): the glide is never
// stressed.
int VowelOrItsGlide(std::string_view word, int k) {
  const char c = word[k - 1];
  if ((c == 'w' || c == 'y') && k > 1 && IsAEO(word[k - 2])) return k - 1;
  if (IsOuGlide(word, k) || IsForeignDiphthongGlide(word, k)) return k - 1;
  return k;
}

// A function word that ends a sentence has no word after it to lean on and
// takes its own stress, as in "com quê?", "por quê.", "ou não?"; an
// enclitic pronoun after a hyphen (diga-me) still leans on its verb.
bool EndsSentence(const std::vector<Item>& words, size_t i) {
  if (i + 1 >= words.size()) return false;
  const std::string_view next = words[i + 1].text;
  if (next.empty() || (next.front() != '.' && next.front() != '?' && next.front() != '!'))
    return false;
  return i == 0 || words[i - 1].text != "-";
}

// A next word whose first phoneme is an unstressed vowel takes the final r
// or s of the word before; a stressed one (alto) does not.
bool OpensWithLinkingVowel(const Item& first) {
  if (!first.Is(ItemKind::Phoneme) || first.stressed || first.text.empty()) return false;
  const char c = first.text.front();
  return IsPlainVowel(c) && Byte(c) != 0xFC;
}

// A function word that takes its own stress is read as its stressed form:
// the unaccented final e of a word of two or more letters is the closed
// [e] of quê; the conjunction e is a stressed [i].
void StressFunctionWord(std::string& upperWord) {
  if (upperWord == "E") upperWord = "I";
  else if (upperWord.ends_with('E')) upperWord.back() = '\xCA';  // Ê
}

}  // namespace

int FindStressedVowel(std::string_view upperWord) {
  const std::string word = LowerCase(upperWord);
  const int n = static_cast<int>(word.size());
  const int diminutive = DiminutiveStress(word);
  bool anyVowel = false;
  for (int k = n; k >= 1; --k) {
    if (IsAccented(word[k - 1])) {
      if (diminutive) return diminutive;
      // A tilde marks a nasal vowel; an acute or circumflex accent before it
      // is the stress (órgão, bênção, Cristóvão).
      if (IsTilde(word[k - 1]))
        for (int j = k - 1; j >= 1; --j)
          if (IsAccented(word[j - 1]) && !IsTilde(word[j - 1])) return j;
      return k;
    }
    anyVowel = anyVowel || IsPlainVowel(word[k - 1]);
  }
  if (!anyVowel) return 0;

  State state = State::Start;
  int r = 0;
  for (int k = n; k >= 1; --k) {
    const char c = word[k - 1];
    switch (state) {
      case State::Start:
        if (IsAEO(c)) { r = k; state = State::VowelEnd; }
        else if (c == 'u') { r = k; state = State::UEnd; }
        else if (c == 'i') { r = k; state = State::IEnd; }
        else if (IsFinalVowelY(word, k)) { r = k; state = State::VowelEnd; }
        else if (c == 's') {}
        else if (c == 'm') state = State::MEnd;
        else if (c == 'n') state = State::NEnd;
        else state = State::ConsonantEnd;
        break;
      case State::VowelEnd:
        if (c == 'u') state = State::UBefore;
        // An i after a vowel closes a falling diphthong (areia, praia,
        // feio): its vowel takes the stress, not the glide.
        else if (c == 'i' && k > 1 && IsAEO(word[k - 2])) return k - 1;
        // and so does a sounded u before it (cuia, aleluia; in guia the u is silent)
        else if (c == 'i' && k > 2 && word[k - 2] == 'u' && !IsGQ(word[k - 3])) return k - 1;
        else if (IsConsonantYOrW(word, k)) state = State::Penult;
        else if (IsPlainVowel(c)) return k;
        else state = State::Penult;
        break;
      case State::Penult:
        if (IsAEO(c)) return k;
        if (c == 'i' || c == 'u' || c == 'y') { r = k; state = State::PenultIU; }
        break;
      case State::PenultIU:
        // An i or u after a vowel, closed by n, m or r before a consonant
        // (ainda, saindo, sairmos, concluirmos) or followed by nh (rainha),
        // is a vowel of its own, left unaccented by the spelling, and takes
        // the stress.
        // The u of au and ou stays a glide there (Kaunda, Lourdes).
        if ((IsAEO(c) || c == 'u') && ClosedSyllable(word, r) &&
            !(word[r - 1] == 'u' && (c == 'a' || c == 'o')))
          return r;
        if (IsAEO(c)) return k;
        if (c == 'u') state = State::PenultU;
        else return r;
        break;
      case State::UBefore:
        if (IsGQ(c)) { r = k + 2; state = State::Penult; }
        else return k + 1;
        break;
      case State::PenultU:
        return IsGQ(c) ? k + 2 : k + 1;
      case State::UEnd:
        return (IsAEO(c) || c == 'i') ? k : r;
      case State::IEnd:
        // the vowel before a final -i, -is is the stressed one (reais, atuais)
        if (IsAEO(c)) return k;
        else if (c == 'u') state = State::IAfterU;
        else return r;
        break;
      case State::IAfterU:
        return IsGQ(c) ? k + 2 : k + 1;
      case State::ConsonantEnd:
        if (IsPlainVowel(c)) return VowelOrItsGlide(word, k);
        break;
      // -ens is the plural of -em and -en (homens, hifens), stressed like
      // -em on the syllable before; an unaccented final -en is read so too,
      // since an oxytone would be written -ém (Allen, Helen), and so is a
      // name in -son (Nelson, Wilson, Anderson), as Brazilians say it.
      case State::NEnd:
        if (c == 'e' || (c == 'o' && k > 1 && word[k - 2] == 's' && k + 1 == n)) {
          r = k;
          state = State::VowelEnd;
        }
        else if (IsPlainVowel(c)) return VowelOrItsGlide(word, k);
        else state = State::ConsonantEnd;
        break;
      case State::MEnd:
        if (c == 'i' || c == 'o' || c == 'u') return k;
        if (c == 'a' || c == 'e') { r = k; state = State::VowelEnd; }
        else state = State::Start;
        break;
    }
  }
  if (r != 0) return r;
  // A word whose only vowel is a y or w (try, gym): that letter.
  for (int k = n; k >= 1; --k)
    if (IsPlainVowel(word[k - 1])) return k;
  return 0;
}

bool IsUnstressedWord(std::string_view w, const StressWords& stressWords) {
  if (w.size() < 3) return !stressWords.KeepsStress(w) && !HasWrittenStress(w);
  return stressWords.Leans(w);
}

void LinkWordFinals(std::vector<Item>& items) {
  const size_t n = items.size();
  for (size_t m = 3; m + 1 < n;) {
    if (!items[m].Is(ItemKind::Word)) {
      ++m;
      continue;
    }
    Item& last = items[m - 2];
    if (OpensWithLinkingVowel(items[m + 1]) && last.Is(ItemKind::Phoneme) && !last.stressed &&
        !last.syllableStart) {
      if (last.text == "r2") last.text = "r";
      else if (last.text == "s2") last.text = "z";
    }
    m += 2;
  }
}

std::vector<Item> TranscribeWords(const std::vector<Item>& words, const LetterRules& rules,
                                  const StressWords& stressWords) {
  std::vector<Item> items;
  items.reserve(words.size() * 8 + 1);
  for (size_t i = 0; i < words.size(); ++i) {
    items.push_back(words[i]);
    const std::string word = UpperCase(words[i].text);
    Item pause;
    if (word.empty()) {
      items.push_back(Item::NamedPause("__"));
      items.push_back(Item::End());
    } else if (IsPauseCharacter(word.front())) {
      if (PauseOfPunctuation(word.front(), pause)) items.push_back(std::move(pause));
    } else {
      std::string spoken = rules.LookupException(word);
      bool unstressed = IsUnstressedWord(spoken, stressWords);
      if (unstressed && EndsSentence(words, i)) {
        StressFunctionWord(spoken);
        unstressed = false;
      }
      const int stress = unstressed ? 0 : FindStressedVowel(spoken);
      rules.ApplyRules(spoken, stress, items);
    }
  }
  items.push_back(Item::NamedPause("__"));
  LinkWordFinals(items);
  return items;
}

}  // namespace zb::quiva
