#pragma once
// Word transcription: every word with its prosody code becomes its word item,
// its phoneme items (exceptions, stressed vowel, letter rules) and its end
// item; punctuation becomes pause items; word-final r and s are linked to a
// next word that begins with a vowel.
#include <string>
#include <string_view>
#include <vector>

#include "quiva/item.h"

namespace zb::quiva {

class LetterRules;
class StressWords;

// 1-based position of the stressed vowel by the written-stress rules, 0 when
// the word has no vowel.
int FindStressedVowel(std::string_view word);
// Words of fewer than three letters (but those the list keeps stressed: the
// pronouns, verbs and interjections eu, tu, vi, ir, oi...) and the short
// function words the list names, which lean on the next word (por, com,
// que, lhe, nos, mas...); the names of spelled consonants (bê, sê, dê...)
// are stressed all the same.
bool IsUnstressedWord(std::string_view upperWord, const StressWords& stressWords);
void LinkWordFinals(std::vector<Item>& items);

// `words` are word items as the prosody stage gives them.
std::vector<Item> TranscribeWords(const std::vector<Item>& words, const LetterRules& rules,
                                  const StressWords& stressWords);

}  // namespace zb::quiva
