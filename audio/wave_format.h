#pragma once
// The format fields the player uses and its in-memory image parser; the
// byte-level RIFF helpers are in riff.h.
#include <cstddef>
#include <cstdint>

#include "audio/riff.h"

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
