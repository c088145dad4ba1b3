#pragma once
// espeak-ng as the source of the diphones: Brazilian Portuguese phoneme
// input in one of its voice variants (a female one for br4) at a constant
// pitch, with the start of every phoneme, resampled to the database's rate
// with its band ending below `bandEndHz`. One per process (the library keeps
// global state).
#include <cstdint>
#include <string>
#include <vector>

namespace zb::mbrola {

struct RenderedPhone {
  std::string name;  // espeak-ng's mnemonic
  double start = 0;  // in output samples
};

struct Rendering {
  std::vector<int16_t> samples;  // at the output rate
  std::vector<RenderedPhone> phones;
};

class EspeakRenderer {
 public:
  EspeakRenderer(const std::string& voice, int pitchHz, int wordsPerMinute, int outputRate,
                 int bandEndHz);
  bool ok() const { return ok_; }
  // `phonemes` is espeak-ng phoneme input without the [[ ]].
  Rendering Render(const std::string& phonemes);

 private:
  bool ok_ = false;
  int inputRate_ = 0;
  int outputRate_ = 0;
  int bandEndHz_ = 0;
};

}  // namespace zb::mbrola
