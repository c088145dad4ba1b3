#include "tradutor/wave_image.h"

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

// RIFF chunks are padded to an even size.
bool SkipChunk(std::FILE* file, uint32_t size) {
  return std::fseek(file, static_cast<long>(size) + (size & 1), SEEK_CUR) == 0;
}

}  // namespace

void WriteVoiceWaveHeader(uint8_t* image, uint32_t dataLength) {
  std::memcpy(image, "RIFF", 4);
  Put32(image + 4, dataLength + 36);
  std::memcpy(image + 8, "WAVEfmt ", 8);
  Put32(image + 16, 16);
  Put16(image + 20, 1);  // PCM
  Put16(image + 22, 1);  // mono
  Put32(image + 24, kVoiceSampleRate);
  Put32(image + 28, kVoiceSampleRate);  // bytes per second
  Put16(image + 32, 1);                 // block align
  Put16(image + 34, 8);                 // bits per sample
  std::memcpy(image + 36, "data", 4);
  Put32(image + 40, dataLength);
}

int64_t FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

uint32_t FindWaveData(std::FILE* file) {
  int64_t size = FileSize(file);
  uint8_t header[12];
  if (size < 0 || std::fread(header, 1, 12, file) != 12 || std::memcmp(header, "RIFF", 4) != 0)
    return 0;
  uint8_t chunk[8];
  if (std::fread(chunk, 1, 8, file) != 8 || !SameIdIgnoringCase(chunk, "fmt ") ||
      !SkipChunk(file, Get32(chunk + 4)))
    return 0;
  while (std::fread(chunk, 1, 8, file) == 8) {
    uint32_t chunkSize = Get32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) {
      int64_t left = size - std::ftell(file);
      if (left <= 0) return 0;
      return chunkSize < left ? chunkSize : static_cast<uint32_t>(left);
    }
    if (!SkipChunk(file, chunkSize)) return 0;
  }
  return 0;
}

}  // namespace zb
