/*
 * Finds the playback fields and the samples of a WAV image without copying the samples.
 * ParseWaveImage checks the fixed head, has FormatFromRecord decode the format record, then walks
 * the chunks to the data. The view points into the image, so the image must outlive it.
 */
#include "audio/wave_format.h"

#include <algorithm>
#include <cstring>

namespace zb {

WaveFormatRecord FormatFromRecord(const uint8_t* record, size_t size) {
  // The zeroed copy lets a short record be read at fixed offsets: with 14 bytes, bitsPerSample
  // becomes 0.
  uint8_t fields[kFormatFieldsSize] = {};
  std::memcpy(fields, record, std::min(size, kFormatFieldsSize));
  WaveFormatRecord format;
  format.channels = ReadLe16(fields + 2);
  format.sampleRate = ReadLe32(fields + 4);
  format.bitsPerSample = ReadLe16(fields + 14);
  return format;
}

bool ParseWaveImage(const uint8_t* image, size_t size, WaveImageView& view) {
  constexpr size_t kFormatStart = kRiffHeaderSize + kChunkHeaderSize;
  if (image == nullptr || size < kFormatStart) return false;
  if (!ChunkIdIs(image, "RIFF") || !ChunkIdIs(image + kRiffHeaderSize, "fmt ")) return false;
  const uint64_t formatSize = ReadLe32(image + kRiffHeaderSize + 4);
  if (formatSize > size - kFormatStart) return false;
  // The format is stored before the data is found, so a false result can still leave it changed.
  view.format = FormatFromRecord(image + kFormatStart, static_cast<size_t>(formatSize));
  // 64-bit offsets: a chunk size near 4 GiB must not wrap around.
  uint64_t offset = kFormatStart + formatSize;
  while (offset + kChunkHeaderSize <= size) {
    const uint8_t* header = image + offset;
    const uint64_t chunkSize = ReadLe32(header + 4);
    offset += kChunkHeaderSize;
    if (ChunkIdIs(header, "data")) {
      view.data = image + offset;
      view.dataLength = static_cast<size_t>(std::min<uint64_t>(chunkSize, size - offset));
      return true;
    }
    offset += chunkSize;
  }
  return false;
}

}  // namespace zb
