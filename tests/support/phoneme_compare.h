#pragma once
// Puts our phoneme text and espeak-ng's pt-br phoneme mnemonics into one
// common form, so that a word's pronunciation can be compared phoneme for
// phoneme and by its stressed syllable. The mapping (also in
// data/tradutor/README.md):
//   ours  a a^ a~ e e^ e~ i i~ o o^ o~ u u~  y w  p b t d k g f v s z x j m n nh lh l r rr tch dj ks
//   espeak a &  &~ E e  e~ i i~ O o  o~ u u~ j w  p b t d k g f v s z S Z m n n^ l^ l * x  tS  dZ ks
// Allophones that espeak writes and we leave to the recordings are folded:
// a vowel nasalised before m, n or nh plus a vowel is oral; "N" after a vowel
// nasalises it; a coda l after a vowel is w; a tap before a consonant or at
// the end ("*@-", "r") is the coda r; "R" (the tap of a cluster) is the tap;
// an unstressed i or u right after a vowel is a glide.
#include <string>
#include <string_view>
#include <vector>

namespace zb::voicebench {

struct Pronunciation {
  std::vector<std::string> phonemes;
  int stressedSyllable = 0;  // 0-based; 0 when nothing is marked
};

Pronunciation FromOurPhonemeText(std::string_view phonemeText);
Pronunciation FromEspeak(std::string_view mnemonics);

// Open and closed e (and o) count as the same phoneme when `mergeEO`.
bool SamePhonemes(const Pronunciation& a, const Pronunciation& b, bool mergeEO);

}  // namespace zb::voicebench
