/*
 * Adds sounds to a buffer that already holds samples, clamping each sum so that loud passages do
 * not wrap around. Both classes keep their position between MixInto calls, so a sound runs on from
 * one buffer to the next. They take no lock themselves.
 */
#include "platform/square_tone.h"

#include <algorithm>

namespace zb {
namespace {

// Tone loudness: a quarter of full scale, so speech stays clear beside it.
constexpr int32_t kLevel16 = 8192;
// The same quarter for 8-bit samples, which swing 128 around their middle.
constexpr int32_t kLevel8 = 32;

}  // namespace

void SquareTone::Start(uint32_t frequencyHz, uint64_t durationFrames, uint32_t sampleRate) {
  frequencyHz_ = frequencyHz;
  sampleRate_ = std::max<uint32_t>(sampleRate, 1);
  endless_ = durationFrames == 0;
  framesLeft_ = durationFrames;
  phase_ = 0;
}

void SquareTone::Rescale(uint32_t newSampleRate) {
  newSampleRate = std::max<uint32_t>(newSampleRate, 1);
  // Must use the old rate before it is replaced: 2205 frames at 22050 become 4410 at 44100, still
  // 100 ms.
  framesLeft_ = framesLeft_ * newSampleRate / sampleRate_;
  phase_ = 0;
  sampleRate_ = newSampleRate;
}

// +1 in the first half of each period, -1 in the second.
int32_t SquareTone::NextLevel() {
  // At rate 8000 and 1000 Hz the phase runs 0, 1000 to 7000: four frames up, four down. The
  // remainder is carried over, so uneven periods do not drift.
  const uint64_t period = sampleRate_;  // phase runs 0 .. rate in steps of frequency
  const int32_t level = phase_ * 2 < period ? 1 : -1;
  phase_ = (phase_ + frequencyHz_) % period;
  return level;
}

void SquareTone::MixInto(uint8_t* samples, size_t length, const AudioFormat& format) {
  const size_t bytesPerSample = format.bitsPerSample / 8;
  const size_t frameBytes = bytesPerSample * std::max<uint16_t>(format.channels, 1);
  if (frameBytes == 0) return;
  // An incomplete frame at the end is left untouched, and a tone that runs out leaves the rest of
  // the buffer as it was.
  for (size_t at = 0; at + frameBytes <= length && Active(); at += frameBytes) {
    const int32_t level = NextLevel();
    for (size_t c = 0; c < format.channels; ++c) {
      uint8_t* s = samples + at + c * bytesPerSample;
      if (bytesPerSample == 1) {
        *s = static_cast<uint8_t>(std::clamp(*s + level * kLevel8, 0, 255));
      } else {
        // The cast to 16 bits restores the sign of the two joined little-endian bytes.
        const int32_t old = static_cast<int16_t>(s[0] | (s[1] << 8));
        const int32_t mixed = std::clamp(old + level * kLevel16, -32768, 32767);
        s[0] = static_cast<uint8_t>(mixed);
        s[1] = static_cast<uint8_t>(mixed >> 8);
      }
    }
    if (!endless_ && --framesLeft_ == 0) Stop();
  }
}

void LoopingSound::Start(const uint8_t* samples, size_t length, uint32_t sampleRate) {
  // Copies the block, so the caller need not keep it.
  samples_.assign(samples, samples + length);
  sampleRate_ = std::max<uint32_t>(sampleRate, 1);
  position_ = 0;
}

void LoopingSound::MixInto(uint8_t* out, size_t length, const AudioFormat& format) {
  const size_t bytesPerSample = format.bitsPerSample / 8;
  const size_t frameBytes = bytesPerSample * std::max<uint16_t>(format.channels, 1);
  if (frameBytes == 0 || samples_.empty()) return;
  const uint64_t deviceRate = std::max<uint32_t>(format.sampleRate, 1);
  const uint64_t loopLength = samples_.size() * deviceRate;
  position_ %= loopLength;  // the device's rate may have changed
  for (size_t at = 0; at + frameBytes <= length; at += frameBytes) {
    // 128 is silence in unsigned samples. With samples at 8000 on a device at 16000, the position
    // advances half a sample per frame, so each is heard twice.
    const int32_t level = samples_[position_ / deviceRate] - 128;
    position_ = (position_ + sampleRate_) % loopLength;
    for (size_t c = 0; c < format.channels; ++c) {
      uint8_t* s = out + at + c * bytesPerSample;
      if (bytesPerSample == 1) {
        *s = static_cast<uint8_t>(std::clamp(*s + level, 0, 255));
      } else {
        const int32_t old = static_cast<int16_t>(s[0] | (s[1] << 8));
        const int32_t mixed = std::clamp(old + level * 256, -32768, 32767);
        s[0] = static_cast<uint8_t>(mixed);
        s[1] = static_cast<uint8_t>(mixed >> 8);
      }
    }
  }
}

}  // namespace zb
