#pragma once
// Sounds mixed into an audio buffer on the second stream: a square-wave
// tone (the beep) and a looped block of samples (braille mode's tones).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"

namespace zb {

class SquareTone {
 public:
  // `durationFrames` 0: plays until stopped.
  void Start(uint32_t frequencyHz, uint64_t durationFrames, uint32_t sampleRate);
  void Stop() { frequencyHz_ = 0; }
  bool Active() const { return frequencyHz_ != 0; }
  // Keeps the tone's remaining time when the device's rate changes.
  void Rescale(uint32_t newSampleRate);
  // Adds the tone to `length` bytes of samples in `format`.
  void MixInto(uint8_t* samples, size_t length, const AudioFormat& format);

 private:
  int32_t NextLevel();

  uint32_t frequencyHz_ = 0;
  uint32_t sampleRate_ = 1;
  bool endless_ = false;
  uint64_t framesLeft_ = 0;
  uint64_t phase_ = 0;  // position in the period, in frequency-scaled frames
};

// 8-bit unsigned mono samples played over and over at their own rate,
// whatever the device's rate (nearest sample).
class LoopingSound {
 public:
  void Start(const uint8_t* samples, size_t length, uint32_t sampleRate);
  void Stop() { samples_.clear(); }
  bool Active() const { return !samples_.empty(); }
  void MixInto(uint8_t* out, size_t length, const AudioFormat& format);

 private:
  std::vector<uint8_t> samples_;
  uint32_t sampleRate_ = 1;
  uint64_t position_ = 0;  // in samples x device rate
};

}  // namespace zb
