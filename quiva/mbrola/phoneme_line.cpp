/*
 * Reads phoneme text line by line and adds up how long its phones last. ParsePhonemeLine trims a
 * line and sorts it into a comment, a command, a flush or a phone with pitch points; malformed
 * input gives an error result, not an exception. PhoneDurations::Add rebuilds lines from text that
 * arrives in pieces and feeds each finished one to that parser.
 */
#include "quiva/mbrola/phoneme_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zb::mbrola {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == ',';
}

// Splits on blanks, tabs and the pair punctuation "(", "," and ")".
std::vector<std::string_view> Fields(std::string_view line) {
  // The fields are views into the line and hold no copy, so they must not outlive it. "a 100
  // (0,120)" gives a, 100, 0 and 120.
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool Number(std::string_view text, double& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be used up, so "12ms" is refused. The finite test is needed because
  // from_chars also accepts "inf" and "nan".
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && IsSeparator(text.back()) && text.back() != ')') text.remove_suffix(1);
  return text;
}

PhonemeLine Error() {
  PhonemeLine result;
  result.kind = PhonemeLine::Kind::kError;
  return result;
}

// ";; T=1.5" scales the durations that follow, ";; F=0.8" the pitch; any
// other ";;" line is a command we do not know and is ignored.
PhonemeLine Command(std::string_view text) {
  std::vector<std::string_view> fields = Fields(text);
  PhonemeLine result;
  // Spaces around the sign split the command: ";; T = 1.5" has three fields and is ignored.
  if (fields.size() != 1 || fields[0].size() < 3 || fields[0][1] != '=') return result;
  double ratio = 0;
  if (!Number(fields[0].substr(2), ratio) || ratio <= 0 || ratio > 100) return Error();
  if (fields[0][0] == 'T') result.kind = PhonemeLine::Kind::kDurationRatio;
  if (fields[0][0] == 'F') result.kind = PhonemeLine::Kind::kPitchRatio;
  result.ratio = ratio;
  return result;
}

}  // namespace

PhonemeLine ParsePhonemeLine(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return {};
  // Must come before the test for a single ';', which would take commands for comments.
  if (line.starts_with(";;")) return Command(line.substr(2));
  if (line.front() == ';') return {};
  PhonemeLine result;
  if (line == "#") {
    result.kind = PhonemeLine::Kind::kFlush;
    return result;
  }

  std::vector<std::string_view> fields = Fields(line);
  // A name, a duration and whole pairs always make an even count: two pitch points give 2 + 4 = 6
  // fields.
  if (fields.size() < 2 || fields.size() % 2 != 0) return Error();
  if (fields[0].size() > kMaxPhoneName || (fields.size() - 2) / 2 > kMaxPitchPoints) return Error();
  result.kind = PhonemeLine::Kind::kPhone;
  result.name = std::string(fields[0]);
  if (!Number(fields[1], result.durationMs) || result.durationMs < 0 ||
      result.durationMs > kMaxDurationMs) {
    return Error();
  }
  for (size_t i = 2; i < fields.size(); i += 2) {
    PitchPoint point;
    if (!Number(fields[i], point.position) || !Number(fields[i + 1], point.hertz) ||
        point.hertz <= 0 || point.hertz > kMaxPitchHz) {
      return Error();
    }
    // A position outside the phone is moved to its edge, 120 to 100, while a bad pitch rejects the
    // line.
    point.position = std::clamp(point.position, 0.0, 100.0);
    result.pitch.push_back(point);
  }
  return result;
}

void PhoneDurations::Add(std::string_view text) {
  for (char c : text) {
    if (c == '\r') continue;  // a CR LF line end is a line end
    if (c != '\n') {
      // Characters beyond the limit are dropped, which bounds memory when no line end comes.
      if (partialLine_.size() < kMaxPendingLine) partialLine_ += c;
      continue;
    }
    const PhonemeLine line = ParsePhonemeLine(partialLine_);
    partialLine_.clear();
    // After ";; T=1.5", a phone of 100 ms adds 150. A new ratio affects only later phones and is
    // kept across a flush.
    if (line.kind == PhonemeLine::Kind::kPhone) sectionMs_ += line.durationMs * durationRatio_;
    if (line.kind == PhonemeLine::Kind::kDurationRatio) durationRatio_ = line.ratio;
    if (line.kind == PhonemeLine::Kind::kFlush) {
      flushedMs_ += sectionMs_;
      sectionMs_ = 0;
    }
  }
}

}  // namespace zb::mbrola
