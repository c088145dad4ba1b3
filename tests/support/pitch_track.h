#pragma once
// The pitch targets of a text's phoneme lines and how far they fall in a
// statement or rise in a question: measured by the Quiva benchmark and
// checked by the tests with the same reading.
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "quiva/quiva_engine.h"

namespace zb::quiva {

// Pitch targets (hertz) of a text's voiced phonemes, in order, and which of
// them sit on stressed phonemes: the 80 % targets, and the first of two
// targets on one phoneme (a last vowel that is stressed and carries the
// final tone too).
struct PitchTrack {
  std::vector<int> hertz;
  std::vector<bool> stressed;
};

inline PitchTrack TrackPitch(QuivaEngine& engine, const std::string& text) {
  PitchTrack track;
  for (const std::string& line : engine.PhonemeLines(text)) {
    if (line.empty() || line[0] == ';' || line[0] == '_') continue;
    std::istringstream fields(line);
    std::string name;
    int ms = 0, position = 0, hertz = 0;
    fields >> name >> ms;
    std::vector<std::pair<int, int>> targets;
    while (fields >> position >> hertz) targets.emplace_back(position, hertz);
    for (size_t i = 0; i < targets.size(); ++i) {
      track.hertz.push_back(targets[i].second);
      track.stressed.push_back(targets[i].first == 80 || (i == 0 && targets.size() == 2));
    }
  }
  return track;
}

// From the first stressed target to the last target, in percent of the base
// pitch; nothing when no target is stressed.
inline std::optional<double> StatementFall(const PitchTrack& track, double basePitch) {
  const auto first = std::find(track.stressed.begin(), track.stressed.end(), true);
  if (first == track.stressed.end()) return std::nullopt;
  const int from = track.hertz[size_t(first - track.stressed.begin())];
  return 100.0 * (from - track.hertz.back()) / basePitch;
}

// From the last stressed target to the last target, in percent of the
// former; nothing when no target is stressed.
inline std::optional<double> QuestionRise(const PitchTrack& track) {
  const auto last = std::find(track.stressed.rbegin(), track.stressed.rend(), true);
  if (last == track.stressed.rend()) return std::nullopt;
  const int from = track.hertz[size_t(track.stressed.rend() - last - 1)];
  return 100.0 * (track.hertz.back() - from) / from;
}

}  // namespace zb::quiva
