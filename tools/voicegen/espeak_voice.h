#pragma once
// The espeak-ng library as a sound source: Brazilian Portuguese, synchronous
// mode, 22 050 Hz signed 16-bit samples. One per process (the library keeps
// global state).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb::voicegen {

class EspeakVoice {
 public:
  // `rate` in words per minute; `pitchRange` 0..100 (low is flatter, which
  // joins better).
  EspeakVoice(int rate, int pitchRange);
  bool ok() const { return ok_; }
  // Text is UTF-8; phoneme input is written "[[...]]".
  std::vector<int16_t> Synthesize(std::string_view utf8Text);
  // Synthesises a phrase and keeps only its word number `word` (0-based),
  // from the start of that word to the start of the next. A word is spoken
  // in the phrase as it is in running speech: an unstressed connective stays
  // unstressed, which it never is when spoken alone. Empty when the phrase
  // has no such word.
  std::vector<int16_t> SynthesizeWordOf(std::string_view utf8Phrase, size_t word);

  // The phonemes (mnemonics, with stress marks) espeak-ng speaks for a text
  // or for phoneme input "[[...]]", words separated by blanks.
  std::string SpokenPhonemes(std::string_view utf8Text);

 private:
  bool ok_ = false;
};

}  // namespace zb::voicegen
