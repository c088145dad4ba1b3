#pragma once
// The espeak-ng library as a sound source: Brazilian Portuguese, synchronous
// mode, 22 050 Hz signed 16-bit samples. One per process (the library keeps
// global state).
#include <cstdint>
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

 private:
  bool ok_ = false;
};

}  // namespace zb::voicegen
