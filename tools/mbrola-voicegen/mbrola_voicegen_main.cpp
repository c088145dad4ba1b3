// mbrola-voicegen: generates our Brazilian diphone voice from espeak-ng.
//   mbrola-voicegen DATABASE DIPHONE_LIST
// Every pair of the phone alphabet is rendered in a nonsense carrier word by
// espeak-ng's female variant f4 at a constant 200 Hz (br4 is a female
// voice), resampled to 16 000 Hz with the band ending at 7 kHz, cut at the
// phone centres into frames of one period, levelled per phone, brought to
// the speech level of the built-in voice, and written as one database
// (layout in quiva/mbrola/database_format.h). DIPHONE_LIST receives the
// pairs the database holds, one "first second" line each, for the engine's
// diphone repair.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "quiva/mbrola/database_writer.h"
#include "tools/mbrola-voicegen/diphone_cutter.h"
#include "tools/mbrola-voicegen/espeak_renderer.h"
#include "tools/mbrola-voicegen/phone_set.h"

namespace {

using namespace zb::mbrola;

constexpr const char* kVoice = "pt-br+f4";
constexpr int kRate = 16000;
constexpr int kBandEndHz = 7000;
constexpr int kPitchHz = 200;
constexpr int kPeriod = kRate / kPitchHz;  // 80 samples
constexpr int kWordsPerMinute = 140;
// Frames at each end of a diphone that stand for its phones' centres.
constexpr int kCentreFrames = 2;

double FramesRms(const DiphoneRecord& r, int firstFrame, int count) {
  double sum = 0;
  int n = 0;
  const int frames = int(r.voiced.size());
  for (int f = std::max(firstFrame, 0); f < std::min(firstFrame + count, frames); ++f) {
    for (int i = 0; i < kPeriod; ++i) sum += double(r.samples[size_t(f * kPeriod + i)]) * r.samples[size_t(f * kPeriod + i)];
    n += kPeriod;
  }
  return n > 0 ? std::sqrt(sum / n) : 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Each phone's centre frames are brought to the median level of that phone
// over all its diphones, with the gain ramped across the diphone, so that
// two diphones meeting in a phone meet at one level.
void EqualiseLevels(std::vector<DiphoneRecord>& records) {
  std::map<std::string, std::vector<double>> levels;
  for (const DiphoneRecord& r : records) {
    levels[r.left].push_back(FramesRms(r, 0, kCentreFrames));
    levels[r.right].push_back(FramesRms(r, int(r.voiced.size()) - kCentreFrames, kCentreFrames));
  }
  std::map<std::string, double> target;
  for (auto& [phone, values] : levels) target[phone] = Median(values);
  auto gain = [&](const std::string& phone, double level) {
    // Silence is never raised: what espeak-ng leaves of a phone's decay
    // there would become a hum in every pause.
    if (phone == "_" || level < 50 || target[phone] < 50) return 1.0;  // and closures
    return std::clamp(target[phone] / level, 0.25, 4.0);
  };
  for (DiphoneRecord& r : records) {
    const int frames = int(r.voiced.size());
    const double g0 = gain(r.left, FramesRms(r, 0, kCentreFrames));
    const double g1 = gain(r.right, FramesRms(r, frames - kCentreFrames, kCentreFrames));
    for (size_t i = 0; i < r.samples.size(); ++i) {
      const double t = frames > 1 ? double(i) / double(r.samples.size() - 1) : 0;
      r.samples[i] = int16_t(std::clamp(std::lround(r.samples[i] * (g0 + (g1 - g0) * t)), -32768L, 32767L));
    }
  }
}

// The level of the voiced frames over all diphones becomes one fixed RMS,
// chosen (measured on ten sentences) so that the Quiva engine's speech is
// as loud as the built-in voice's, about -18 dBFS; its peaks stay below
// full scale after overlap-add. Whatever level espeak-ng's variant has, the
// database comes out at this one.
constexpr double kVoicedRms = 5200;

void Normalise(std::vector<DiphoneRecord>& records) {
  double sum = 0;
  size_t count = 0;
  for (const DiphoneRecord& r : records) {
    for (size_t f = 0; f < r.voiced.size(); ++f) {
      if (!r.voiced[f]) continue;
      for (int i = 0; i < kPeriod; ++i) sum += double(r.samples[f * kPeriod + i]) * r.samples[f * kPeriod + i];
      count += kPeriod;
    }
  }
  if (count == 0 || sum <= 0) return;
  const double scale = kVoicedRms / std::sqrt(sum / double(count));
  for (DiphoneRecord& r : records) {
    for (int16_t& s : r.samples) s = int16_t(std::clamp(std::lround(s * scale), -32767L, 32767L));
  }
}

// The silence half of a diphone next to a pause is made silent: espeak-ng's
// female variant lets its voice ring on into the pause at about -43 dBFS,
// which the synthesiser would hold for as long as the pause lasts. The
// frame at the boundary fades out (or in), so the voice does not click.
void SilenceThePauses(std::vector<DiphoneRecord>& records) {
  for (DiphoneRecord& r : records) {
    const int frames = int(r.voiced.size());
    for (int f = 0; f < frames; ++f) {
      const bool silentHalf = (r.left == "_" && f < r.boundary) || (r.right == "_" && f >= r.boundary);
      if (!silentHalf) continue;
      const bool fadesOut = r.right == "_" && f == r.boundary;
      const bool fadesIn = r.left == "_" && f == r.boundary - 1;
      for (int i = 0; i < kPeriod; ++i) {
        int16_t& sample = r.samples[size_t(f * kPeriod + i)];
        const double ramp = fadesOut ? 1.0 - double(i + 1) / kPeriod : fadesIn ? double(i) / kPeriod : 0.0;
        sample = int16_t(std::lround(sample * ramp));
      }
    }
  }
}

DiphoneRecord SilenceDiphone() {
  DiphoneRecord r{"_", "_", std::vector<int16_t>(size_t(8 * kPeriod), 0), std::vector<bool>(8, false), 4};
  return r;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mbrola-voicegen DATABASE DIPHONE_LIST\n");
    return 2;
  }
  EspeakRenderer renderer(kVoice, kPitchHz, kWordsPerMinute, kRate, kBandEndHz);
  if (!renderer.ok()) {
    std::fprintf(stderr, "mbrola-voicegen: espeak-ng with the %s voice is not available\n", kVoice);
    return 1;
  }
  std::vector<DiphoneRecord> records;
  std::vector<std::string> missing;
  for (const PhoneSpec& first : PhoneSet()) {
    for (const PhoneSpec& second : PhoneSet()) {
      if (first.kind == PhoneClass::kSilence && second.kind == PhoneClass::kSilence) {
        records.push_back(SilenceDiphone());
        continue;
      }
      const Carrier carrier = MakeCarrier(first, second);
      auto record = CutDiphone(first, second, carrier, renderer.Render(carrier.phonemes), kPeriod);
      if (record) {
        records.push_back(std::move(*record));
      } else {
        missing.push_back(std::string(first.name) + "-" + second.name + " [[" + carrier.phonemes + "]]");
      }
    }
  }
  SilenceThePauses(records);
  EqualiseLevels(records);
  Normalise(records);

  const std::string info = "Brazilian Portuguese female diphones generated from espeak-ng (" +
                           std::string(kVoice) + ") at " +
                           std::to_string(kPitchHz) + " Hz, " + std::to_string(kRate) + " Hz samples";
  std::vector<std::string> pairs;
  for (const DiphoneRecord& r : records) pairs.push_back(r.left + " " + r.right);
  const std::vector<uint8_t> bytes = EncodeDatabase(kRate, kPeriod, info, std::move(records));
  if (bytes.empty() || !WriteFile(argv[1], bytes.data(), bytes.size())) {
    std::fprintf(stderr, "mbrola-voicegen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::sort(pairs.begin(), pairs.end());
  std::string list = "; Diphones of the generated voice, one pair a line (written by mbrola-voicegen)\n";
  for (const std::string& p : pairs) list += p + "\n";
  if (!WriteFile(argv[2], list.data(), list.size())) {
    std::fprintf(stderr, "mbrola-voicegen: cannot write %s\n", argv[2]);
    return 1;
  }
  for (const std::string& m : missing) std::fprintf(stderr, "mbrola-voicegen: no diphone %s\n", m.c_str());
  std::fprintf(stderr, "mbrola-voicegen: %zu diphones, %zu bytes\n", pairs.size(), bytes.size());
  return 0;
}
