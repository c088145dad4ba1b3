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

}  // namespace zb::mbrola
