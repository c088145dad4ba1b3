#pragma once
// WAV images of the built-in voice: a 44-byte RIFF header, then unsigned
// 8-bit mono samples at 11 025 per second.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "audio/riff.h"  // MakeWaveHeader, WaveSamples

namespace zb {

constexpr uint32_t kVoiceSampleRate = 11025;

// The header of an 8-bit mono 11 025 Hz image of `dataLength` sample bytes.
inline void WriteVoiceWaveHeader(uint8_t* image, uint32_t dataLength) {
  MakeWaveHeader(image, dataLength, kVoiceSampleRate, 8, 1);
}

// File size in bytes, or -1; leaves the position at the start.
int64_t FileSize(std::FILE* file);

}  // namespace zb
