#pragma once
// WAV images of the built-in voice: a 44-byte RIFF header, then unsigned
// 8-bit mono samples at 11 025 per second.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zb {

constexpr size_t kWaveImageHeaderSize = 44;
constexpr uint32_t kVoiceSampleRate = 11025;

// Fills the 44-byte header of an image from the header template (8-bit mono
// at 11 025 Hz, block align 1) with the given sizes and format.
void MakeWaveHeader(uint8_t* image, uint32_t dataLength, uint32_t sampleRate,
                    uint16_t bitsPerSample, uint16_t channels);

// The header of an 8-bit mono 11 025 Hz image of `dataLength` sample bytes.
inline void WriteVoiceWaveHeader(uint8_t* image, uint32_t dataLength) {
  MakeWaveHeader(image, dataLength, kVoiceSampleRate, 8, 1);
}

// The sample data of a RIFF WAV file's bytes: "RIFF" header, a "fmt "
// chunk first (any case), then chunks up to "data". The samples are cut to
// what the file really holds; empty when the file is not such a WAV file.
std::string_view WaveSamples(std::string_view file);

// File size in bytes, or -1; leaves the position at the start.
int64_t FileSize(std::FILE* file);

}  // namespace zb
