/*
 * Turns a WaveLayout into the bytes of a WAV file without checking that its parts agree, so a test
 * can declare sizes and ids that contradict the content. SpecOf prepares the usual layout around
 * some samples, Ramp supplies samples whose position can be recognised, and BuildWave writes the
 * result in file order. Chunk makes extra chunks for chunksBeforeData, and PutLe writes the
 * numbers.
 */
#pragma once
// Builds WAV bytes for tests: a RIFF header, a format chunk, any extra chunks
// and a data chunk, each piece adjustable so malformed files are easy to make.
#include <cstdint>
#include <string>
#include <vector>

namespace zb::test {

struct WaveLayout {
  std::string riffId = "RIFF";
  std::string fmtId = "fmt ";
  uint16_t channels = 1;
  uint32_t sampleRate = 11025;
  uint16_t bitsPerSample = 8;
  // Declared size and real length of the format record at once; BuildWave cuts or extends the
  // record to match.
  uint32_t formatSize = 16;
  std::vector<uint8_t> chunksBeforeData;  // raw bytes: id, size, body
  std::string dataId = "data";
  bool overrideDataSize = false;
  // Used only when overrideDataSize is set; otherwise the real length of data is written.
  uint32_t dataSize = 0;
  std::vector<uint8_t> data;
};

// Writes the low byte first: 11025 (0x2B11) in two bytes becomes 0x11, 0x2B.
inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Adds no pad byte after a body of odd length.
inline std::vector<uint8_t> Chunk(const std::string& id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id.begin(), id.end());
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline std::vector<uint8_t> BuildWave(const WaveLayout& layout) {
  std::vector<uint8_t> out(layout.riffId.begin(), layout.riffId.end());
  // The RIFF size is this fixed value whatever the real length, so a reader that depended on it
  // would not find the true end.
  PutLe(out, 0xFFFFFFFF, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  out.insert(out.end(), layout.fmtId.begin(), layout.fmtId.end());
  PutLe(out, layout.formatSize, 4);
  std::vector<uint8_t> record;
  // Format tag 1 means PCM.
  PutLe(record, 1, 2);
  PutLe(record, layout.channels, 2);
  PutLe(record, layout.sampleRate, 4);
  PutLe(record, layout.sampleRate * layout.channels * (layout.bitsPerSample / 8), 4);
  PutLe(record, layout.channels * (layout.bitsPerSample / 8), 2);
  PutLe(record, layout.bitsPerSample, 2);
  // A size of 6 keeps the tag, the channels and the low half of the rate; 18 adds two zero bytes
  // after the full 16.
  record.resize(layout.formatSize, 0);
  out.insert(out.end(), record.begin(), record.end());
  out.insert(out.end(), layout.chunksBeforeData.begin(), layout.chunksBeforeData.end());
  out.insert(out.end(), layout.dataId.begin(), layout.dataId.end());
  PutLe(out, layout.overrideDataSize ? layout.dataSize : static_cast<uint32_t>(layout.data.size()), 4);
  out.insert(out.end(), layout.data.begin(), layout.data.end());
  return out;
}

inline WaveLayout SpecOf(std::vector<uint8_t> data, uint32_t sampleRate = 11025,
                       uint16_t bitsPerSample = 8) {
  WaveLayout layout;
  layout.sampleRate = sampleRate;
  layout.bitsPerSample = bitsPerSample;
  layout.data = std::move(data);
  return layout;
}

// `count` bytes counting up from `first`, wrapping at 256.
inline std::vector<uint8_t> Ramp(size_t count, uint8_t first = 0) {
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(first + i);
  return out;
}

}  // namespace zb::test
