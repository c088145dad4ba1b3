#include "engines/espeak_voices.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zb {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

int Rank(const helper::VoiceEntry& voice) {
  const std::string language = Lower(voice.language);
  if (language == "pt-br") return 0;
  if (language == "pt" || language == "pt-pt") return 1;
  return 2;
}

struct PitchPoint {
  int32_t hertz;
  int32_t espeak;
};

// espeak-ng's pitch setting against the median pitch its Brazilian voice
// speaks a sentence at (measured): the setting that gives a hertz is read
// off by straight lines between the points, so the mapping is monotonic.
// Its voice reaches about 77 to 180 Hz; a TOM beyond gets the end's setting.
// The setting is never 0, which would keep espeak-ng's default.
constexpr PitchPoint kPitchTable[] = {{77, 1},   {83, 10},  {87, 20},  {94, 30},
                                      {103, 40}, {111, 50}, {122, 60}, {133, 70},
                                      {146, 80}, {163, 90}, {179, 100}};

constexpr int32_t kDefaultWordsPerMinute = 175;
constexpr int32_t kSlowestWordsPerMinute = 80;
constexpr int32_t kFastestWordsPerMinute = 450;
// espeak-ng speeds up past 450 words per minute (it shortens its sound as a
// whole); 525 is three times its default.
constexpr int32_t kFastestSapi5WordsPerMinute = 525;

}  // namespace

std::vector<helper::VoiceEntry> OrderEspeakVoices(std::vector<helper::VoiceEntry> voices) {
  std::stable_sort(voices.begin(), voices.end(),
                   [](const helper::VoiceEntry& a, const helper::VoiceEntry& b) {
                     const int rankA = Rank(a), rankB = Rank(b);
                     if (rankA != rankB) return rankA < rankB;
                     if (a.language != b.language) return a.language < b.language;
                     return a.identifier < b.identifier;
                   });
  return voices;
}

size_t VoiceIndex(int32_t voice, size_t count) {
  if (voice < 1 || static_cast<size_t>(voice) > count) return 0;
  return static_cast<size_t>(voice) - 1;
}

int32_t EspeakPitchFromHertz(int32_t hertz) {
  if (hertz <= kPitchTable[0].hertz) return kPitchTable[0].espeak;
  for (size_t i = 1; i < std::size(kPitchTable); ++i) {
    const PitchPoint low = kPitchTable[i - 1], high = kPitchTable[i];
    if (hertz <= high.hertz) {
      return low.espeak + (hertz - low.hertz) * (high.espeak - low.espeak) / (high.hertz - low.hertz);
    }
  }
  return kPitchTable[std::size(kPitchTable) - 1].espeak;
}

int32_t WordsPerMinuteFromSapi5Rate(int32_t rate) {
  rate = std::clamp(rate, -10, 10);
  const double wpm = kDefaultWordsPerMinute * std::pow(3.0, rate / 10.0);
  return std::clamp(static_cast<int32_t>(std::lround(wpm)), kSlowestWordsPerMinute,
                    kFastestSapi5WordsPerMinute);
}

int32_t EspeakWordsPerMinute(int32_t speed) {
  if (speed == 0) return 0;
  return std::clamp(speed, kSlowestWordsPerMinute, kFastestWordsPerMinute);
}

}  // namespace zb
