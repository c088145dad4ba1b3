// Feeds arbitrary bytes to the WAV stream reader: headers, chunk skipping and
// pieces must stay inside the staging buffer whatever the sizes claim.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/byte_source.h"
#include "audio/wave_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> staging(zb::kPieceCapacity);
  zb::MemoryByteSource source(data, size);
  zb::WaveFileReader reader(source, staging.data(), staging.size());
  if (!reader.ReadHeaders()) return 0;
  while (reader.remaining() > 0 && reader.ReadPiece() > 0) {
  }
  return 0;
}
