// The recorded words are made from the form they take in the sentences that
// play them: the connectives unstressed and closed, as espeak-ng itself
// analyses the phrase the recording is cut from.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/voicegen/espeak_voice.h"
#include "tools/voicegen/recorded_words.h"

namespace zb::voicegen {
namespace {

std::vector<std::string> Words(const std::string& phonemes) {
  std::istringstream in(phonemes);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The phonemes of what a recording says: the cut word of its phrase, or its
// text read alone.
std::string SpokenPhonemes(EspeakVoice& voice, const RecordedWord& w) {
  if (w.phrase.empty()) return voice.SpokenPhonemes(w.text);
  const std::vector<std::string> words = Words(voice.SpokenPhonemes(w.phrase));
  return w.word < words.size() ? words[w.word] : "";
}

std::map<std::string, RecordedWord> AllRecordedWords() {
  std::map<std::string, RecordedWord> all;
  for (const auto& table : {CharacterSounds(), NumberAndCalendarWords(), SignalWords()})
    for (const RecordedWord& w : table) all[w.fileName] = w;
  return all;
}

TEST(RecordedWords, ConnectivesAreUnstressedAndClosed) {
  EspeakVoice voice(170, 40);
  ASSERT_TRUE(voice.ok());
  const auto all = AllRecordedWords();
  // "vinte e um", "cento e dez", "dois mil e cinco": [i]; "primeiro de maio": [dZi].
  EXPECT_EQ(SpokenPhonemes(voice, all.at("_e")), "i");
  EXPECT_EQ(SpokenPhonemes(voice, all.at("_de")), "dZi");
  // The letter e keeps its name, the stressed open vowel (the letter "é"
  // read alone would be spelled as "e agudo"); so do E and the other vowels.
  for (const char* name : {"_69", "_101"}) EXPECT_EQ(SpokenPhonemes(voice, all.at(name)), "'E") << name;
  EXPECT_EQ(SpokenPhonemes(voice, all.at("_97")), "'a");
  EXPECT_EQ(SpokenPhonemes(voice, all.at("_111")), "'O");
  // Every word a number is made of is a stressed word of its own.
  for (const char* name : {"_um", "_dois", "_cento", "_vinte", "_mil", "_dezeset", "_uma", "_primeir"})
    EXPECT_NE(SpokenPhonemes(voice, all.at(name)).find('\''), std::string::npos) << name;
}

TEST(RecordedWords, CutWordComesFromItsPhrase) {
  EspeakVoice voice(170, 40);
  ASSERT_TRUE(voice.ok());
  const std::vector<int16_t> phrase = voice.Synthesize("[[d'Es i d'Es]]");
  const std::vector<int16_t> word = voice.SynthesizeWordOf("[[d'Es i d'Es]]", 1);
  ASSERT_FALSE(word.empty());
  EXPECT_LT(word.size(), phrase.size() / 2);
  EXPECT_TRUE(voice.SynthesizeWordOf("[[d'Es i d'Es]]", 3).empty());
}

}  // namespace
}  // namespace zb::voicegen
