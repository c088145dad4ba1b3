// The generator's signal rules on synthetic signals: the resampler keeps the
// speech band and removes what would alias, levels map to unsigned 8-bit
// without wrapping, units start and end quietly, dial tones hold their two
// frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/voicegen/dsp.h"
#include "tools/voicegen/dtmf.h"
#include "tools/voicegen/unit_phonemes.h"

namespace zb::voicegen {
namespace {

std::vector<int16_t> Sine(double hz, double seconds, double amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(22050 * seconds));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * i / 22050.0));
  return s;
}

double Rms(const std::vector<float>& s, size_t skip) {
  double sum = 0;
  for (size_t i = skip; i < s.size() - skip; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(s.size() - 2 * skip));
}

// Power of one frequency in 8-bit samples at 11 025 Hz (Goertzel).
double PowerAt(const std::vector<uint8_t>& s, double hz) {
  const double w = 2 * std::numbers::pi * hz / 11025.0;
  double s1 = 0, s2 = 0;
  for (uint8_t v : s) {
    const double s0 = (v - 128.0) + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(Resampler, HalvesTheRateAndKeepsTheSpeechBand) {
  const auto out = Resample22050To11025(Sine(1000, 0.5, 10000));
  EXPECT_EQ(out.size(), 5513u);
  EXPECT_NEAR(Rms(out, 100), 10000 / std::sqrt(2.0), 150);
}

TEST(Resampler, RemovesWhatWouldAlias) {
  // 8 kHz would fold to 3 025 Hz at the new rate: it must drop by over 40 dB.
  const auto out = Resample22050To11025(Sine(8000, 0.5, 10000));
  EXPECT_LT(Rms(out, 100), 10000 / std::sqrt(2.0) / 100);
}

TEST(Levels, MapToUnsignedBytesWithoutWrapping) {
  const auto bytes = ToUnsigned8({0.0f, 1.0f, -1.0f, 1000.0f, -1000.0f}, 100.0f);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{128, 228, 28, 255, 1}));
}

TEST(Levels, PercentileIgnoresRarePeaks) {
  std::vector<float> s(10000, 100.0f);
  s[5] = 30000.0f;
  EXPECT_FLOAT_EQ(PercentileLevel({&s}, 0.999), 100.0f);
}

TEST(UnitEdges, SilenceIsTrimmedAndEndsFadeToZero) {
  std::vector<float> s(300, 0.0f);
  for (int i = 100; i < 200; ++i) s[i] = 5000.0f * std::sin(0.3f * i + 0.5f);
  auto t = TrimSilence(s, 400, 10, 0);
  EXPECT_LE(t.size(), 110u);
  EXPECT_GE(t.size(), 95u);
  t = CutAtZeroCrossings(t, 40);
  ApplyFades(t, 30);
  EXPECT_LT(std::fabs(t.front()), 1.0f);
  EXPECT_LT(std::fabs(t.back()), 1.0f);
}

TEST(UnitEdges, AllQuietGivesNothing) {
  EXPECT_TRUE(TrimSilence(std::vector<float>(500, 10.0f), 400, 10, 0).empty());
}

TEST(DialTones, HoldBothFrequenciesForAbout100ms) {
  const auto tone = DialTone('5', 100);  // 770 Hz + 1336 Hz
  EXPECT_EQ(tone.size(), 1102u);
  const double p770 = PowerAt(tone, 770), p1336 = PowerAt(tone, 1336), p941 = PowerAt(tone, 941);
  EXPECT_GT(p770, 50 * p941);
  EXPECT_GT(p1336, 50 * p941);
  EXPECT_TRUE(DialTone('A', 100).empty());
}

TEST(UnitPhonemes, NamesMapToEspeakPhonemes) {
  const std::pair<const char*, const char*> cases[] = {
      {"$KA", "k'a"},       {"$KACIRC", "k'&"},  {"$KATIL", "k'&~"}, {"$AWTIL", "'&U~"},
      {"$TCHI", "tS'i"},    {"$LHU", "l^'u"},    {"$RRA", "x'a"},    {"$RA", "*'a"},
      {"$IR", "'ir"},       {"$R", "r"},         {"$EYCIRC", "'eI"}, {"$S", "s"},
      {"$KWA", "kw'a"},     {"$Q", ""},          {"KA", ""},
  };
  for (const auto& [name, phonemes] : cases) EXPECT_EQ(UnitToEspeakPhonemes(name), phonemes) << name;
}

}  // namespace
}  // namespace zb::voicegen
