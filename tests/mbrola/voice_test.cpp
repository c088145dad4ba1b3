// The generated Brazilian voice, measured: pitch of held vowels, a pitch
// ramp, output lengths, and the diphone list written beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quiva/mbrola/synthesiser.h"
#include "tests/support/speak_text.h"
#include "tools/mbrola-voicegen/signal_analysis.h"

namespace zb::mbrola {
namespace {

const std::string kVoice = ZB_DATA_ROOT "/mbrola/br4/br4";
const std::string kDiphoneList = ZB_DATA_ROOT "/quiva/portug.dfn";
constexpr int kRate = 16000;

// Loads the voice once for all the tests and shares it as const, so no test can change it for
// another. Without the voice files the pointer stays empty and SetUp skips each test instead of
// failing it.
class VoiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto db = std::make_shared<DiphoneDatabase>();
    // Stored only after a successful load, so a non-empty pointer means a usable voice.
    if (db->LoadFile(kVoice)) database_ = db;
  }
  void SetUp() override {
    if (!database_) GTEST_SKIP() << "the generated voice is missing: " << kVoice;
  }
  std::vector<int16_t> Speak(const std::string& text) { return testing::SpeakText(database_, text); }
  // Pitch of 40 ms windows every 20 ms over [fromMs, toMs).
  std::vector<double> Pitches(const std::vector<int16_t>& out, int fromMs, int toMs) {
    std::vector<double> pitches;
    // The last window must end by `toMs`: 150 to 550 gives starts from 150 to 510, 19 windows.
    for (int ms = fromMs; ms + 40 <= toMs; ms += 20) {
      pitches.push_back(EstimatePitch(out, kRate, size_t(ms * 16), 640, 60, 600, 0.5));
    }
    return pitches;
  }
  static std::shared_ptr<const DiphoneDatabase> database_;
};
std::shared_ptr<const DiphoneDatabase> VoiceTest::database_;

TEST_F(VoiceTest, HeldVowelsHaveTheRequestedPitch) {
  for (const char* vowel : {"a", "e", "i", "o", "u", "@"}) {
    for (double hertz : {100.0, 150.0, 230.0, 320.0}) {
      const std::string h = std::to_string(hertz);
      const auto out = Speak("_ 50\n" + std::string(vowel) + " 600 0 " + h + " 100 " + h + "\n_ 50\n");
      std::vector<double> errors;
      // The vowel runs from 50 to 650 ms, so this range keeps 100 ms away from the silence on both
      // sides.
      for (double p : Pitches(out, 150, 550)) errors.push_back(std::abs(p - hertz) / hertz);
      std::sort(errors.begin(), errors.end());
      // Sorted, the middle error is the median. With 19 windows the 95 percent index is 19 * 95 /
      // 100 = 18, the last one, so the looser limit below holds for the worst window.
      EXPECT_LE(errors[errors.size() / 2], 0.01) << vowel << " at " << hertz;
      EXPECT_LE(errors[errors.size() * 95 / 100], 0.03) << vowel << " at " << hertz;
    }
  }
}

// Energy of `samples` at `hertz` (Goertzel, Hann window).
double EnergyAt(const std::vector<int16_t>& samples, size_t start, size_t length, double hertz) {
  const double w = 2 * std::numbers::pi * hertz / kRate;
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < length; ++i) {
    // The window fades both ends to zero, so a strong harmonic does not leak into the weak
    // frequencies measured between harmonics.
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(length));
    const double s0 = window * samples[start + i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Squared magnitude from the last two states, with no need for the complex value. Only ratios of
  // results from equal lengths mean anything, as nothing is normalised.
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

// A pitch whose period is no whole number of samples keeps its upper
// harmonics clean: grains placed on the nearest whole sample jitter the
// period and fill the space between the harmonics with lines that cross
// them when the pitch moves.
TEST_F(VoiceTest, APeriodOfNoWholeNumberOfSamplesDoesNotJitter) {
  for (double hertz : {230.0, 270.0}) {
    const std::string h = std::to_string(hertz);
    const auto out = Speak("_ 50\na 800 0 " + h + " 100 " + h + "\n_ 50\n");
    // EnergyAt does not check its range; the calls below read samples 3000 to 10999.
    ASSERT_GT(out.size(), 12000u);
    double harmonics = 0, between = 0;
    // Takes the harmonics from just above 2000 Hz while the next one is below 4500. At 230 Hz k
    // runs from 9 (2070 Hz) to 18 (4140 Hz).
    for (int k = int(2000 / hertz) + 1; (k + 1) * hertz < 4500; ++k) {
      harmonics += EnergyAt(out, 3000, 8000, k * hertz);
      // Five points from a quarter to three quarters of the way to the next harmonic; dividing by
      // 5 makes their mean comparable with one harmonic.
      for (int eighth = 2; eighth <= 6; ++eighth)
        between += EnergyAt(out, 3000, 8000, (k + eighth / 8.0) * hertz) / 5;
    }
    // Whole-sample grains give 38 and 23 dB here.
    EXPECT_GT(10 * std::log10(harmonics / between), 40.0) << hertz << " Hz";
  }
}

TEST_F(VoiceTest, PitchFollowsARamp) {
  const auto out = Speak("_ 50\na 1000 0 120 100 300\n_ 50\n");
  for (int ms = 150; ms <= 850; ms += 100) {
    // Adds 20 for the middle of the 40 ms window and takes off the 50 ms of silence: at 150 ms the
    // vowel is 120 ms in, so 141.6 Hz is expected.
    const double expected = 120 + 180 * (ms + 20 - 50) / 1000.0;
    EXPECT_NEAR(EstimatePitch(out, kRate, size_t(ms * 16), 640, 60, 600), expected, expected * 0.03)
        << "at " << ms << " ms";
  }
}

TEST_F(VoiceTest, RandomPhonemeLinesLastTheSumOfTheirDurations) {
  std::vector<std::string> names;
  for (const Diphone& d : database_->diphones()) {
    // Drops a name only when it equals the one before. A name that comes back later is listed
    // again, which just makes it likelier to be drawn.
    if (names.empty() || names.back() != d.left) names.push_back(d.left);
  }
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    // Goes from 0.13 to 1 over ten rounds, so phones last from 3 ms (30 * 0.13, cut down) to 199
    // ms.
    const double ratio = 0.13 + 0.87 * (round % 10) / 9.0;
    std::string text;
    double totalMs = 0;
    for (int i = 0; i < 20; ++i) {
      const int ms = int((30 + random() % 170) * ratio);
      totalMs += ms;
      text += names[random() % names.size()] + " " + std::to_string(ms);
      // About one phone in three gets a pitch point, so long runs without any are covered too.
      if (random() % 3 == 0) text += " 50 " + std::to_string(100 + random() % 250);
      text += "\n";
    }
    EXPECT_EQ(double(Speak(text).size()), std::round(totalMs * kRate / 1000)) << text;
  }
}

TEST_F(VoiceTest, DiphoneListNamesEveryDiphoneOfTheVoice) {
  std::ifstream list(kDiphoneList);
  ASSERT_TRUE(list) << kDiphoneList;
  std::set<std::string> listed;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == ';') continue;
    listed.insert(line);
  }
  std::set<std::string> held;
  for (const Diphone& d : database_->diphones()) held.insert(d.left + " " + d.right);
  // Sets ignore order and repeats, but a pair missing on either side fails. Each line must be the
  // two names with exactly one space between them.
  EXPECT_EQ(listed, held);
  // Equality alone would also pass for two lists that are both empty or cut short.
  EXPECT_GT(held.size(), 1400u);
}

}  // namespace
}  // namespace zb::mbrola
