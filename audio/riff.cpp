/*
 * Reads and writes little-endian fields one byte at a time, so host byte order and alignment play
 * no part. MakeWaveHeader uses the writers to lay out a header, and WaveSamples uses the readers
 * to walk a file's chunks to its samples. The field helpers check no bounds, so a caller must
 * first know that the bytes are there.
 */
#include "audio/riff.h"

#include <algorithm>
#include <cstring>

namespace zb {

uint16_t ReadLe16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadLe32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteLe16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

void WriteLe32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool ChunkIdIs(const uint8_t* bytes, const char (&id)[5]) {
  auto lower = [](uint8_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  for (int i = 0; i < 4; ++i)
    if (lower(bytes[i]) != lower(static_cast<uint8_t>(id[i]))) return false;
  return true;
}

void MakeWaveHeader(uint8_t* image, uint32_t dataLength, uint32_t sampleRate,
                    uint16_t bitsPerSample, uint16_t channels) {
  const uint16_t blockAlign = WaveBlockAlign(bitsPerSample, channels);
  std::memcpy(image, "RIFFxxxxWAVEfmt ", 16);
  // The RIFF size leaves out its own 8-byte head: 1000 sample bytes give 1036, which is 44 + 1000
  // - 8.
  WriteLe32(image + 4, dataLength + 36);
  WriteLe32(image + 16, 16);  // format record size
  WriteLe16(image + 20, 1);   // PCM
  WriteLe16(image + 22, channels);
  WriteLe32(image + 24, sampleRate);
  // Bytes per second: 16-bit stereo has a block of 4, so 11025 Hz gives 44100.
  WriteLe32(image + 28, sampleRate * blockAlign);
  WriteLe16(image + 32, blockAlign);
  WriteLe16(image + 34, bitsPerSample);
  std::memcpy(image + 36, "data", 4);
  WriteLe32(image + 40, dataLength);
}

std::string_view WaveSamples(std::string_view file) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  const uint64_t size = file.size();
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0) return {};
  uint64_t at = 12;
  // Each chunk: an 8-byte head, then its size padded to even. Positions are
  // 64-bit, so no chunk size can wrap them.
  auto skipChunk = [&](uint32_t chunkSize) { at += 8 + uint64_t{chunkSize} + (chunkSize & 1); };
  if (at + 8 > size || !ChunkIdIs(bytes + at, "fmt ")) return {};
  // A 16-byte format record moves the position from 12 to 36.
  skipChunk(ReadLe32(bytes + at + 4));
  while (at + 8 <= size) {
    const uint32_t chunkSize = ReadLe32(bytes + at + 4);
    if (std::memcmp(bytes + at, "data", 4) == 0) {
      const uint64_t first = at + 8;
      // The loop condition keeps `first` within the file, so the subtraction cannot wrap.
      return file.substr(first, std::min<uint64_t>(chunkSize, size - first));
    }
    skipChunk(chunkSize);
  }
  return {};
}

}  // namespace zb
