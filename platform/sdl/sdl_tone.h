#pragma once
// A square-wave tone mixed into an audio buffer: the beep and braille tones.
#include <cstddef>
#include <cstdint>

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

}  // namespace zb
