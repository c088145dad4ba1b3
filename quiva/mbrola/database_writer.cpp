/*
 * Serialises diphone records into the bytes of one database file. EncodeDatabase sorts the
 * records, checks them all while adding up the frames, and only then writes header, info, index,
 * frame kinds and samples through the little-endian Put helpers. The index, kinds and samples
 * loops must walk the records in the same order, because a frame number is the only link between
 * them.
 */
#include "quiva/mbrola/database_writer.h"

#include <algorithm>

#include "quiva/mbrola/database_format.h"

namespace zb::mbrola {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutName(std::vector<uint8_t>& out, const std::string& name) {
  // The caller has limited names to 7 characters, so at least one zero always ends the field.
  for (int i = 0; i < kPhoneNameBytes; ++i) out.push_back(i < int(name.size()) ? uint8_t(name[i]) : 0);
}

}  // namespace

std::vector<uint8_t> EncodeDatabase(int sampleRate, int period, const std::string& info,
                                    std::vector<DiphoneRecord> records) {
  // The reader refuses an unsorted index and searches it by halves, so this order must match its
  // NameLess.
  std::sort(records.begin(), records.end(), [](const DiphoneRecord& a, const DiphoneRecord& b) {
    return a.left != b.left ? a.left < b.left : a.right < b.right;
  });
  uint32_t frameCount = 0;
  for (const DiphoneRecord& r : records) {
    const size_t frames = r.samples.size() / size_t(period);
    if (r.left.empty() || r.right.empty() || r.left.size() >= size_t(kPhoneNameBytes) ||
        r.right.size() >= size_t(kPhoneNameBytes) || r.samples.size() % size_t(period) != 0 ||
        frames == 0 || frames > 65535 || r.voiced.size() != frames || r.boundary < 0 ||
        size_t(r.boundary) > frames) {
      return {};
    }
    frameCount += uint32_t(frames);
  }
  std::vector<uint8_t> out(kDatabaseMagic, kDatabaseMagic + sizeof(kDatabaseMagic));
  PutU32(out, kDatabaseVersion);
  PutU32(out, uint32_t(sampleRate));
  PutU32(out, uint32_t(period));
  PutU32(out, uint32_t(records.size()));
  PutU32(out, frameCount);
  // Cut to the longest info the reader accepts.
  const std::string text = info.substr(0, kMaxInfoBytes);
  PutU32(out, uint32_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  uint32_t first = 0;
  for (const DiphoneRecord& r : records) {
    const uint32_t frames = uint32_t(r.samples.size() / size_t(period));
    PutName(out, r.left);
    PutName(out, r.right);
    // Running sum of the frames before this record: records of 3 and 5 frames start at 0 and 3.
    PutU32(out, first);
    PutU16(out, uint16_t(frames));
    PutU16(out, uint16_t(r.boundary));
    first += frames;
  }
  for (const DiphoneRecord& r : records) {
    for (bool v : r.voiced) out.push_back(v ? 1 : 0);
  }
  for (const DiphoneRecord& r : records) {
    for (int16_t s : r.samples) PutU16(out, uint16_t(s));
  }
  return out;
}

}  // namespace zb::mbrola
