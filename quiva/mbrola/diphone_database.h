#pragma once
// A diphone database in memory (layout in database_format.h): parsed from
// bytes with every count and offset checked, then searched by phone names.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb::mbrola {

struct Diphone {
  std::string left, right;
  uint32_t firstFrame = 0;
  uint16_t frameCount = 0;
  uint16_t boundary = 0;  // frames of the left phone
};

class DiphoneDatabase {
 public:
  // False (and an empty database) when the bytes are not a complete,
  // consistent database.
  bool Parse(std::span<const uint8_t> bytes);
  // Reads a regular file of at most kMaxDiphoneDatabaseBytes and parses it;
  // false with `problem` (when given) saying why not.
  bool LoadFile(const std::string& path, std::string* problem = nullptr);

  int sampleRate() const { return sampleRate_; }
  int period() const { return period_; }
  const std::string& info() const { return info_; }
  const std::vector<Diphone>& diphones() const { return diphones_; }

  // The diphone left-right, or null.
  const Diphone* Find(std::string_view left, std::string_view right) const;

  // One period of samples (period() of them) and its voicing.
  const int16_t* Frame(uint32_t frame) const { return &samples_[size_t(frame) * period_]; }
  bool Voiced(uint32_t frame) const { return (kinds_[frame] & 1) != 0; }

 private:
  int sampleRate_ = 0;
  int period_ = 0;
  std::string info_;
  std::vector<Diphone> diphones_;
  std::vector<uint8_t> kinds_;
  std::unique_ptr<int16_t[]> samples_;

  struct Layout {
    uint32_t rate = 0, period = 0, diphoneCount = 0, frameCount = 0, infoBytes = 0;
    uint64_t samplesAt = 0, total = 0;
  };
  static bool ReadLayout(std::span<const uint8_t> header, Layout& layout);
  bool ParseHead(std::span<const uint8_t> head, const Layout& layout);
  void FixSampleOrder(size_t count);
};

}  // namespace zb::mbrola
