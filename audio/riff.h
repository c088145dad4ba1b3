#pragma once
// The RIFF/WAV layout in one place: little-endian fields, the canonical
// 44-byte PCM header written for any format, chunk ids and the walk to the
// sample data of a voice file. The player's own image parser is in
// wave_format.h. No dependencies: the MBROLA libraries link it too.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zb {

constexpr size_t kWaveImageHeaderSize = 44;

uint16_t ReadLe16(const uint8_t* bytes);
uint32_t ReadLe32(const uint8_t* bytes);
void WriteLe16(uint8_t* bytes, uint16_t value);
void WriteLe32(uint8_t* bytes, uint32_t value);

// True when the four bytes spell `id` ignoring ASCII letter case.
bool ChunkIdIs(const uint8_t* bytes, const char (&id)[5]);

// Bytes of one sample frame: every channel's sample, rounded up to whole bytes.
constexpr uint16_t WaveBlockAlign(uint16_t bitsPerSample, uint16_t channels) {
  return static_cast<uint16_t>(channels * ((bitsPerSample + 7) / 8));
}

// Fills the 44-byte header of a PCM image of `dataLength` sample bytes:
// "RIFF", a 16-byte "fmt " record with the format's block alignment and
// byte rate, then the "data" chunk head.
void MakeWaveHeader(uint8_t* image, uint32_t dataLength, uint32_t sampleRate,
                    uint16_t bitsPerSample, uint16_t channels);

// The sample data of a RIFF WAV file's bytes: "RIFF" header, a "fmt "
// chunk first (any case), then chunks (each padded to even) up to "data".
// The samples are cut to what the file really holds; empty when the file is
// not such a WAV file.
std::string_view WaveSamples(std::string_view file);

}  // namespace zb
