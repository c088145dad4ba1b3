#include "tradutor/wave_image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zb {
namespace {

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Get32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool SameIdIgnoringCase(const uint8_t* id, const char* expected) {
  for (int i = 0; i < 4; ++i)
    if (std::tolower(id[i]) != std::tolower(static_cast<unsigned char>(expected[i]))) return false;
  return true;
}

// The header every in-memory sound starts from: 8-bit mono at 11025 Hz, with
// unknown (all ones) sizes until MakeWaveHeader sets them.
constexpr uint8_t kWaveHeaderTemplate[kWaveImageHeaderSize] = {
    'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E',
    'f', 'm', 't', ' ', 16, 0, 0, 0,     // format record size
    1, 0, 1, 0,                          // PCM, 1 channel
    0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,  // 11025 Hz, 11025 bytes/s
    1, 0, 8, 0,                          // block align 1, 8 bits
    'd', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

// The block alignment stays 1: every image built from the template is
// 8-bit mono.
void MakeWaveHeader(uint8_t* image, uint32_t dataLength, uint32_t sampleRate,
                    uint16_t bitsPerSample, uint16_t channels) {
  std::memcpy(image, kWaveHeaderTemplate, kWaveImageHeaderSize);
  Put32(image + 4, dataLength + 36);
  Put16(image + 22, channels);
  Put32(image + 24, sampleRate);
  Put32(image + 28, sampleRate * channels * (bitsPerSample / 8));
  Put16(image + 34, bitsPerSample);
  Put32(image + 40, dataLength);
}

int64_t FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

std::string_view WaveSamples(std::string_view file) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  const uint64_t size = file.size();
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0) return {};
  uint64_t at = 12;
  // Each chunk: an 8-byte head, then its size padded to even. Positions are
  // 64-bit, so no chunk size can wrap them.
  auto skipChunk = [&](uint32_t chunkSize) { at += 8 + uint64_t{chunkSize} + (chunkSize & 1); };
  if (at + 8 > size || !SameIdIgnoringCase(bytes + at, "fmt ")) return {};
  skipChunk(Get32(bytes + at + 4));
  while (at + 8 <= size) {
    const uint32_t chunkSize = Get32(bytes + at + 4);
    if (std::memcmp(bytes + at, "data", 4) == 0) {
      const uint64_t first = at + 8;
      return file.substr(first, std::min<uint64_t>(chunkSize, size - first));
    }
    skipChunk(chunkSize);
  }
  return {};
}

}  // namespace zb
