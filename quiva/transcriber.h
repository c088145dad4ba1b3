#pragma once
// Word transcription: every coded word ("CCC|word") becomes its marker, its
// phoneme items (exceptions, stressed vowel, letter rules) and its end item;
// punctuation becomes pause items; word-final r and s are linked to a next
// word that begins with a vowel.
#include <string>
#include <string_view>
#include <vector>

namespace zb::quiva {

class LetterRules;

// 1-based position of the stressed vowel by the written-stress rules, 0 when
// the word has no vowel.
int FindStressedVowel(std::string_view word);
// Words of fewer than three letters (but the pronouns, verbs and
// interjections eu, tu, vi, ir, oi...) and the short function words that lean
// on the next word (por, com, que, lhe, nos, mas...); the
// names of spelled consonants (bê, sê, dê...) are stressed all the same.
bool IsUnstressedWord(std::string_view upperWord);
void AddPauseItem(char c, std::vector<std::string>& items);
void LinkWordFinals(std::vector<std::string>& items);

std::vector<std::string> TranscribeWords(const std::vector<std::string>& coded,
                                         const LetterRules& rules);

// The phonemes of transcribed items on one line, blank-separated, the stress
// marked with "'" and no markers, pauses or linking marks: for comparing
// pronunciations word by word.
std::string JoinPhonemeItems(const std::vector<std::string>& items);

}  // namespace zb::quiva
