/*
 * Turns a byte source into a format record followed by a run of sample pieces, all through one
 * staging buffer that the caller owns. ReadHeaders has to succeed first, because it sets the byte
 * count that ReadPiece then draws down. Each piece overwrites the one before it, so a piece must
 * be used up before the next is read.
 */
#include "audio/wave_file_reader.h"

#include <algorithm>

namespace zb {

size_t NextPieceSize(uint64_t remaining) {
  constexpr uint64_t kSplitPiece = 65278;  // leaves at least 257 bytes for the last piece
  if (remaining <= kPieceCapacity) return static_cast<size_t>(remaining);
  // With 65535 bytes left, a full piece would leave 1 byte over; the split gives 65278 and then
  // 257.
  if (remaining <= kPieceCapacity + 255) return kSplitPiece;
  return kPieceCapacity;
}

WaveFileReader::WaveFileReader(ByteSource& source, uint8_t* staging, size_t stagingSize)
    : source_(source), staging_(staging), stagingSize_(stagingSize) {}

bool WaveFileReader::ReadExactly(uint8_t* buffer, size_t count) {
  return source_.Read(buffer, count) == count;
}

// Discards `count` bytes by reading them through the staging buffer.
bool WaveFileReader::SkipBytes(uint64_t count) {
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, stagingSize_));
    if (!ReadExactly(staging_, n)) return false;
    count -= n;
  }
  return true;
}

bool WaveFileReader::ReadHeaders() {
  uint8_t header[kRiffHeaderSize];
  if (!ReadExactly(header, kRiffHeaderSize) || !ChunkIdIs(header, "RIFF")) return false;
  uint8_t chunk[kChunkHeaderSize];
  if (!ReadExactly(chunk, kChunkHeaderSize) || !ChunkIdIs(chunk, "fmt ")) return false;
  const uint32_t formatSize = ReadLe32(chunk + 4);
  if (formatSize > stagingSize_ || !ReadExactly(staging_, formatSize)) return false;
  format_ = FormatFromRecord(staging_, formatSize);
  for (;;) {
    if (!ReadExactly(chunk, kChunkHeaderSize)) return false;
    const uint32_t chunkSize = ReadLe32(chunk + 4);
    if (ChunkIdIs(chunk, "data")) {
      remaining_ = chunkSize;
      return true;
    }
    if (!SkipBytes(chunkSize)) return false;
  }
}

size_t WaveFileReader::ReadPiece() {
  const size_t wanted = std::min(NextPieceSize(remaining_), stagingSize_);
  if (wanted == 0) return 0;
  const size_t got = source_.Read(staging_, wanted);
  // Only the bytes that arrived are subtracted, so a failed read returns 0 with remaining_ still
  // above 0. That is how the caller tells a cut-off stream from a finished one.
  remaining_ -= got;
  return got;
}

}  // namespace zb
