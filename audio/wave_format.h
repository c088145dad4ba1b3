#pragma once
// Reading the RIFF/WAV layout: the format fields the player uses, chunk ids
// compared without regard to letter case, and the in-memory image parser.
#include <cstddef>
#include <cstdint>

namespace zb {

// The three fields of a WAV format record that playback uses.
struct WaveFormatRecord {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;       // samples per second
  uint16_t bitsPerSample = 0;
  bool operator==(const WaveFormatRecord&) const = default;
};

// Bytes before a format record's fields end: tag, channels, rate, average
// rate, block alignment, bits.
constexpr size_t kFormatFieldsSize = 16;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kRiffHeaderSize = 12;

uint16_t ReadLe16(const uint8_t* bytes);
uint32_t ReadLe32(const uint8_t* bytes);
// True when the four bytes spell `id` ignoring ASCII letter case.
bool ChunkIdIs(const uint8_t* bytes, const char (&id)[5]);
// The fields of a format record of `size` bytes; fields beyond `size` read as 0.
WaveFormatRecord FormatFromRecord(const uint8_t* record, size_t size);

struct WaveImageView {
  WaveFormatRecord format;
  const uint8_t* data = nullptr;
  size_t dataLength = 0;  // bytes; cut to what the image holds
};

// Parses an image of `size` bytes: "RIFF" at 0, "fmt " at 12, the format
// record at 20, then chunks until the first "data". False when any of these
// is missing; a data size past the end of the image is cut to the image.
bool ParseWaveImage(const uint8_t* image, size_t size, WaveImageView& view);

}  // namespace zb
