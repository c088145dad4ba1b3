#pragma once
// A sound sink that gathers every image's samples and writes them as one
// WAV file (8-bit mono, 11 025 Hz) at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "tradutor/sound_sink.h"

namespace zb::say {

class WavFileSink : public SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override;
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
  bool Write(const std::string& path) const;
  size_t sampleCount() const { return samples_.size(); }

 private:
  std::vector<uint8_t> samples_;
};

}  // namespace zb::say
