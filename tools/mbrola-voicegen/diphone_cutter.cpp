#include "tools/mbrola-voicegen/diphone_cutter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::mbrola {
namespace {

// Silence added around every rendering, and kept of it in a diphone with "_".
constexpr double kPaddingMs = 80, kSilenceMs = 40;
// Where in a phone a diphone is cut, as a share of its length: stops inside
// their closure, before the burst.
constexpr double kCentre = 0.5, kStopCut = 0.35;

bool IsVowel(const PhoneSpec& p) { return p.kind == PhoneClass::kVowel; }

// t and d before y are the affricates [tʃ] and [dʒ].
std::string EspeakName(const PhoneSpec& p, const PhoneSpec& next) {
  if (std::string_view(next.name) == "y") {
    if (std::string_view(p.name) == "t") return "tS";
    if (std::string_view(p.name) == "d") return "dZ";
  }
  return p.espeak;
}

double CutShare(const PhoneSpec& p) { return p.kind == PhoneClass::kStop ? kStopCut : kCentre; }

}  // namespace

Carrier MakeCarrier(const PhoneSpec& first, const PhoneSpec& second) {
  Carrier c;
  const bool firstSilent = first.kind == PhoneClass::kSilence;
  const bool secondSilent = second.kind == PhoneClass::kSilence;
  // The stress goes on the pair's first vowel, so that vowels are full and
  // of one kind in every diphone; with no vowel, on the carrier's "a".
  const bool stressFirst = IsVowel(first);
  const bool stressSecond = !stressFirst && IsVowel(second);
  const bool stressCarrier = !stressFirst && !stressSecond;
  auto add = [&](const std::string& name, bool stressed) {
    if (stressed) c.phonemes += "'";
    c.phonemes += name;
    c.sequence.push_back(name);
  };
  if (!firstSilent) {
    add("t", false);
    add("a", stressCarrier);
    c.firstIndex = int(c.sequence.size());
    add(EspeakName(first, second), stressFirst);
  }
  if (!secondSilent) {
    // A syllable mark keeps t and d apart from a following consonant, which
    // espeak-ng would read as one affricate ("t" "S" as "tS").
    const std::string_view stop = first.espeak;
    if ((stop == "t" || stop == "d") && !IsVowel(second) && second.kind != PhoneClass::kGlide) c.phonemes += "-";
    c.secondIndex = int(c.sequence.size());
    add(second.espeak, stressSecond);
    if (IsVowel(second) || second.kind == PhoneClass::kGlide) add("t", false);
    add("a", stressCarrier && firstSilent);
  }
  return c;
}

std::vector<bool> VoicedFrames(const std::vector<int16_t>& samples, int period) {
  const size_t frames = samples.size() / size_t(period);
  std::vector<double> energy(frames, 0);
  for (size_t f = 0; f < frames; ++f) {
    for (int i = 0; i < period; ++i) energy[f] += double(samples[f * period + i]) * samples[f * period + i];
  }
  auto similarity = [&](size_t a, size_t b) {
    double xy = 0;
    for (int i = 0; i < period; ++i) xy += double(samples[a * period + i]) * samples[b * period + i];
    const double norm = std::sqrt(energy[a] * energy[b]);
    return norm > 0 ? xy / norm : 0.0;
  };
  std::vector<bool> voiced(frames, false);
  for (size_t f = 0; f < frames; ++f) {
    const double rms = std::sqrt(energy[f] / period);
    double best = 0;
    if (f > 0) best = std::max(best, similarity(f, f - 1));
    if (f + 1 < frames) best = std::max(best, similarity(f, f + 1));
    voiced[f] = rms > 150 && best > 0.6;
  }
  return voiced;
}

std::optional<DiphoneRecord> CutDiphone(const PhoneSpec& first, const PhoneSpec& second,
                                        const Carrier& carrier, const Rendering& rendering, int period) {
  // The carrier's phones among espeak-ng's phoneme events, in order; other
  // events (pauses, markers) only end the phone before them.
  std::vector<double> starts(carrier.sequence.size(), -1), ends(carrier.sequence.size(), -1);
  size_t next = 0;
  for (size_t e = 0; e < rendering.phones.size(); ++e) {
    if (next > 0 && ends[next - 1] < 0) ends[next - 1] = rendering.phones[e].start;
    if (next < carrier.sequence.size() && rendering.phones[e].name == carrier.sequence[next]) {
      starts[next++] = rendering.phones[e].start;
    }
  }
  if (next != carrier.sequence.size()) return std::nullopt;
  if (ends.back() < 0) ends.back() = double(rendering.samples.size());

  const double rate = 16000;
  const double padding = kPaddingMs * rate / 1000, silence = kSilenceMs * rate / 1000;
  std::vector<int16_t> padded(size_t(padding), 0);
  padded.insert(padded.end(), rendering.samples.begin(), rendering.samples.end());
  padded.resize(padded.size() + size_t(padding), 0);

  auto cutIn = [&](int index, const PhoneSpec& p) {
    return padding + starts[size_t(index)] + CutShare(p) * (ends[size_t(index)] - starts[size_t(index)]);
  };
  const double boundary = padding + (carrier.secondIndex >= 0 ? starts[size_t(carrier.secondIndex)]
                                                              : ends[size_t(carrier.firstIndex)]);
  const double from = carrier.firstIndex >= 0 ? cutIn(carrier.firstIndex, first) : boundary - silence;
  const double to = carrier.secondIndex >= 0 ? cutIn(carrier.secondIndex, second) : boundary + silence;
  if (to - from < 2 * period) return std::nullopt;

  // The phase of the fundamental over the cut (one DFT bin at the database
  // pitch) places every frame start at the same phase: its positive peak.
  const double omega = 2 * std::numbers::pi / period;
  double re = 0, im = 0;
  for (size_t n = size_t(from); n < size_t(to) && n < padded.size(); ++n) {
    re += padded[n] * std::cos(omega * double(n));
    im -= padded[n] * std::sin(omega * double(n));
  }
  const double phase = std::atan2(im, re);  // x ~ cos(omega n + phase)
  const double anchor = std::fmod(std::fmod(-phase / omega, period) + period, period);
  double start = anchor + std::floor((from - anchor) / period) * period;
  if (start < 0) start += period;

  DiphoneRecord record{first.name, second.name, {}, {}, 0};
  for (double s = start; s + period <= to + period / 2.0 && s + period <= double(padded.size()); s += period) {
    const size_t at = size_t(std::lround(s));
    if (at + size_t(period) > padded.size()) break;
    record.samples.insert(record.samples.end(), padded.begin() + long(at), padded.begin() + long(at) + period);
    if (s + period / 2.0 <= boundary) ++record.boundary;
  }
  const size_t frames = record.samples.size() / size_t(period);
  if (frames < 2) return std::nullopt;
  record.boundary = std::clamp(record.boundary, 1, int(frames) - 1);
  record.voiced = VoicedFrames(record.samples, period);
  return record;
}

}  // namespace zb::mbrola
