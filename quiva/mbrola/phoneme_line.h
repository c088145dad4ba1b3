#pragma once
// One line of MBROLA's phoneme format, parsed:
//   name duration_ms [position_percent pitch_hz]...
// Fields are separated by blanks or tabs; a pair may also be written
// "(position,pitch)". ";" begins a comment, ";;" a command (T=ratio for
// durations, F=ratio for pitch), and a line holding only "#" flushes.
#include <string>
#include <string_view>
#include <vector>

namespace zb::mbrola {

struct PitchPoint {
  double position = 0;  // percent of the phone, 0..100
  double hertz = 0;
};

struct PhonemeLine {
  enum class Kind { kNothing, kPhone, kFlush, kDurationRatio, kPitchRatio, kError };
  Kind kind = Kind::kNothing;
  std::string name;
  double durationMs = 0;
  std::vector<PitchPoint> pitch;
  double ratio = 1;  // of kDurationRatio and kPitchRatio
};

// Bounds of one line: longer names, durations or more points are errors.
inline constexpr size_t kMaxPhoneName = 31;
inline constexpr double kMaxDurationMs = 60000;
inline constexpr double kMaxPitchHz = 4000;
inline constexpr size_t kMaxPitchPoints = 256;

PhonemeLine ParsePhonemeLine(std::string_view line);

// The length of the phones of phoneme lines written in pieces, as a
// synthesiser renders them: each complete phone line's duration times the
// duration ratio in force; a flush line closes a section. An unfinished line
// is kept (up to kMaxPendingLine bytes) until its line end arrives.
class PhoneDurations {
 public:
  static constexpr size_t kMaxPendingLine = 8192;

  void Add(std::string_view text);
  void Clear() { *this = PhoneDurations(); }
  double flushedMs() const { return flushedMs_; }
  double sectionMs() const { return sectionMs_; }  // since the last flush
  double totalMs() const { return flushedMs_ + sectionMs_; }
  bool midLine() const { return !partialLine_.empty(); }

 private:
  std::string partialLine_;
  double sectionMs_ = 0, flushedMs_ = 0, durationRatio_ = 1;
};

}  // namespace zb::mbrola
