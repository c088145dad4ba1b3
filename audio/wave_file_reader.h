#pragma once
// Reads a WAV stream: the headers up to the first "data" chunk, then the
// samples in pieces that fit the staging buffer. Never trusts a size: chunks
// are skipped through the buffer, a too-long format record is refused, and a
// data size past the end of the stream just ends in a short read.
#include <cstddef>
#include <cstdint>

#include "audio/byte_source.h"
#include "audio/wave_format.h"

namespace zb {

// Bytes of sample data read or played at once.
constexpr size_t kPieceCapacity = 65534;

// The size of the next piece of `remaining` data bytes. A remainder just above
// one full piece is split 65278 + rest, so no last piece is shorter than 256
// bytes unless the whole data is.
size_t NextPieceSize(uint64_t remaining);

class WaveFileReader {
 public:
  // `staging` holds `stagingSize` bytes (at least 16); pieces are read into it.
  WaveFileReader(ByteSource& source, uint8_t* staging, size_t stagingSize);

  // False when the stream is not a readable WAV stream.
  bool ReadHeaders();
  const WaveFormatRecord& format() const { return format_; }
  uint64_t remaining() const { return remaining_; }
  // Reads the next piece into the staging buffer; returns the bytes read
  // (0: nothing left to read, or the read failed).
  size_t ReadPiece();

 private:
  bool ReadExactly(uint8_t* buffer, size_t count);
  bool SkipBytes(uint64_t count);

  ByteSource& source_;
  uint8_t* staging_;
  size_t stagingSize_;
  WaveFormatRecord format_;
  uint64_t remaining_ = 0;
};

}  // namespace zb
