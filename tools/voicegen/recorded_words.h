#pragma once
// What each recorded sound of the letters folder says: the character sounds
// "_0" .. "_255", the number and calendar words, and the signal words of the
// line editor. Texts are UTF-8 Portuguese, read by the synthesiser.
#include <cstddef>
#include <string>
#include <vector>

namespace zb::voicegen {

struct RecordedWord {
  std::string fileName;  // without ".wav"
  std::string text;      // UTF-8; empty for a neutral tick (control codes)
  // When not empty: the sound is word number `word` (0-based) of this
  // phoneme phrase, cut out of it, instead of `text` spoken alone. Used for
  // the unstressed connectives, which a lone word would stress ("e" alone is
  // the letter name, an open stressed e).
  std::string phrase;
  size_t word = 0;
};

std::vector<RecordedWord> CharacterSounds();
std::vector<RecordedWord> NumberAndCalendarWords();
std::vector<RecordedWord> SignalWords();

}  // namespace zb::voicegen
