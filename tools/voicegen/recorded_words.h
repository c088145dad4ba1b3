#pragma once
// What each recorded sound of the letters folder says: the character sounds
// "_0" .. "_255", the number and calendar words, and the signal words of the
// line editor. Texts are UTF-8 Portuguese, read by the synthesiser.
#include <string>
#include <vector>

namespace zb::voicegen {

struct RecordedWord {
  std::string fileName;  // without ".wav"
  std::string text;      // UTF-8; empty for a neutral tick (control codes)
};

std::vector<RecordedWord> CharacterSounds();
std::vector<RecordedWord> NumberAndCalendarWords();
std::vector<RecordedWord> SignalWords();

}  // namespace zb::voicegen
