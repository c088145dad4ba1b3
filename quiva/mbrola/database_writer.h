#pragma once
// Writes a diphone database in our layout (database_format.h).
#include <cstdint>
#include <string>
#include <vector>

namespace zb::mbrola {

struct DiphoneRecord {
  std::string left, right;
  std::vector<int16_t> samples;  // whole frames of `period` samples
  std::vector<bool> voiced;      // one flag per frame
  int boundary = 0;              // frames of the left phone
};

// The file's bytes; records are sorted by names here. Empty when a record
// does not fit the layout (names over 7 characters, partial frames, more
// than 65 535 frames).
std::vector<uint8_t> EncodeDatabase(int sampleRate, int period, const std::string& info,
                                    std::vector<DiphoneRecord> records);

}  // namespace zb::mbrola
