/*
 * Text goes in through Write, in whole lines or in pieces, and samples come out through Read;
 * Flush ends the text and releases what was held back, and Reset clears a synthesiser for another
 * run. The tests check the output from outside: its length against the sum of the durations, its
 * pitch by measurement, and the error code after bad input. Lengths are compared in samples, at 16
 * per millisecond.
 */
#include "quiva/mbrola/synthesiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/synthetic_voice.h"
#include "tools/mbrola-voicegen/signal_analysis.h"

namespace zb::mbrola {
namespace {

using testing::kRate;

// EXPECT is used because ASSERT needs a function returning void; a failed parse marks the test as
// failed and the database is still returned.
std::shared_ptr<DiphoneDatabase> Database() {
  auto database = std::make_shared<DiphoneDatabase>();
  EXPECT_TRUE(database->Parse(testing::SyntheticDatabaseBytes()));
  return database;
}

// Reads until Read gives nothing more, which means what is ready now, not the whole text: callers
// drain again after further writes or a flush. Samples are appended to `out`, so repeated calls
// build up one signal.
int Drain(Synthesiser& s, std::vector<int16_t>* out = nullptr) {
  int16_t buffer[512];
  int total = 0;
  for (int n; (n = s.Read(buffer, 512)) > 0;) {
    total += n;
    if (out != nullptr) out->insert(out->end(), buffer, buffer + n);
  }
  return total;
}

// Mixes the forms a line can take: a comment, phones with no pitch point, one or two points, and a
// point in brackets. The last two phones have no point, so the end of the text depends on the
// flush.
const char* const kSentence =
    "; a comment\n_ 50\na 120 0 150 50 170\ns 80\na 90 (50,200)\ni 110 20 180 80 120\n"
    "_ 40\na 70 50 140\ni 60\n_ 100\n";

TEST(SynthesiserTest, LinesOneByOneGiveTheSamplesOfTheWholeText) {
  // The marks of the second text are worked out from its period: 16000 / 167 = 95.8 samples, so
  // they fall at 0, 95.8 and 191.6, while "a" lasts 12 * 16 = 192 samples.
  const char* const texts[] = {
      kSentence,
      // At 167 Hz the third mark, 191.6, is before "i" starts (192) but
      // rounds onto it, where the frame depends on the phone after "i".
      "a 12 0 167\ni 30 100 167\n",
  };
  for (const std::string text : texts) {
    const std::vector<int16_t> whole = testing::Synthesize(text, false);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(whole, testing::Synthesize(text, true)) << text;
    // A text written in odd pieces (lines cut anywhere) is the same text.
    Synthesiser s(Database());
    std::vector<int16_t> pieces;
    // Seven characters match no line length here, so cuts fall inside names and numbers. Draining
    // after each piece also checks that reading early does not change later samples.
    for (size_t i = 0; i < text.size(); i += 7) {
      s.Write(text.substr(i, 7));
      Drain(s, &pieces);
    }
    s.Flush();
    Drain(s, &pieces);
    EXPECT_EQ(whole, pieces) << text;
  }
}

TEST(SynthesiserTest, SamplesWaitForAPitchPointAndTheRestForTheFlush) {
  Synthesiser s(Database());
  s.Write("_ 50\na 100\n");
  EXPECT_EQ(Drain(s), 0) << "no pitch point yet: nothing is final";
  s.Write("i 100 50 200\n");
  // "i" starts at 50 + 100 = 150 ms, which is the bound checked below, though its pitch point lies
  // at 200 ms.
  const int afterPoint = Drain(s);
  EXPECT_GT(afterPoint, 0);
  EXPECT_LE(afterPoint, 150 * kRate / 1000) << "the last phone waits for its neighbour";
  s.Write("a 100\n");
  const int afterLast = Drain(s);
  s.Flush();
  const int afterFlush = Drain(s);
  EXPECT_GT(afterFlush, 0);
  // The split between the reads is free, but nothing may be lost or repeated: 50 + 100 + 100 + 100
  // = 350 ms, or 5600 samples.
  EXPECT_EQ(afterPoint + afterLast + afterFlush, 350 * kRate / 1000);
}

TEST(SynthesiserTest, OutputLengthIsTheSumOfTheDurations) {
  std::mt19937 random(11);
  const char* names[] = {"_", "a", "i", "s"};
  for (int round = 0; round < 20; ++round) {
    std::string text;
    double totalMs = 0;
    for (int i = 0; i < 12; ++i) {
      // Durations are fractions of a millisecond on purpose. Only the total is rounded to a
      // sample, so rounding each phone by itself could drift by up to half a sample a phone, 6
      // over the 12, and fail.
      const double ms = std::uniform_real_distribution<double>(0, 300)(random);
      totalMs += ms;
      text += std::string(names[random() % 4]) + " " + std::to_string(ms) + " 50 " +
              std::to_string(90 + random() % 300) + "\n";
    }
    const std::vector<int16_t> out = testing::Synthesize(text, round % 2 == 0);
    EXPECT_EQ(double(out.size()), std::round(totalMs * kRate / 1000)) << text;
  }
}

TEST(SynthesiserTest, FlushLinesSplitTheTextIntoSections) {
  // Both sections count in full: 100 + 100 ms is 3200 samples.
  const std::vector<int16_t> out = testing::Synthesize("a 100 50 150\n#\ni 100 50 150\n#\n", true);
  EXPECT_EQ(out.size(), size_t(200 * kRate / 1000));
}

TEST(SynthesiserTest, HeldVowelHasTheRequestedPitch) {
  for (double hertz : {100.0, 150.0, 230.0, 320.0}) {
    // Equal points at 0 and 100 percent hold the pitch flat over the whole vowel.
    const std::string line = "a 600 0 " + std::to_string(hertz) + " 100 " + std::to_string(hertz) + "\n";
    const std::vector<int16_t> out = testing::Synthesize(line, false);
    const size_t window = 640;  // 40 ms
    // Leaves out 2000 samples, 125 ms, at each end, where the vowel starts and stops.
    for (size_t start = 2000; start + 2 * window < out.size() - 2000; start += window) {
      const double measured = EstimatePitch(out, kRate, start, window, 60, 500);
      EXPECT_NEAR(measured, hertz, hertz * 0.01) << "at sample " << start;
    }
  }
}

TEST(SynthesiserTest, PitchFollowsARamp) {
  const std::vector<int16_t> out = testing::Synthesize("a 1000 0 120 100 300\n", false);
  for (int ms = 100; ms <= 850; ms += 150) {
    const double expected = 120 + 180 * ms / 1000.0;
    // Starts 320 samples early so that the 40 ms window is centred on `ms`: at 100 ms it covers 80
    // to 120 ms, where the ramp averages 138 Hz.
    const double measured = EstimatePitch(out, kRate, size_t(ms * 16 - 320), 640, 60, 500);
    EXPECT_NEAR(measured, expected, expected * 0.02) << "at " << ms << " ms";
  }
}

TEST(SynthesiserTest, MissingDiphoneIsSilenceOrAnError) {
  Synthesiser tolerant(Database());
  tolerant.SetNoError(true);
  tolerant.Write("s 100 50 150\ni 100 50 150\n");
  tolerant.Flush();
  std::vector<int16_t> out;
  Drain(tolerant, &out);
  EXPECT_EQ(tolerant.lastError(), 0);
  // The missing diphone still takes its time: 200 ms is 3200 samples.
  ASSERT_EQ(out.size(), 3200u);
  // The second half of "s" and the first of "i" come from "s-i": silence.
  EXPECT_LT(Rms(out, 1000, 1200), 1.0);
  EXPECT_GT(Rms(out, 2400, 600), 1000.0);

  Synthesiser strict(Database());
  strict.Write("s 100 50 150\ni 100 50 150\n");
  // The error is set by Write itself, before any flush or read.
  EXPECT_EQ(strict.lastError(), kErrorUnknownDiphone);
  strict.Reset();
  EXPECT_EQ(strict.lastError(), 0);
  strict.Write("a 100 50 150\n");
  EXPECT_EQ(strict.lastError(), 0);
}

TEST(SynthesiserTest, BadLinesAreErrorsAndNeverStopTheText) {
  struct Case {
    const char* line;
    int error;
  };
  const Case cases[] = {
      {"a 99999999 50 150\n", kErrorSyntax},       // longer than a minute
      {"a 100 50 -150\n", kErrorSyntax},           // negative pitch
      {"a 100 50\n", kErrorSyntax},                // half a pair
      {"a ten\n", kErrorSyntax},                   // not a number
      {"a nan 50 100\n", kErrorSyntax},            // not finite
      {"\x01\xff\x80 \x7f\n", kErrorSyntax},       // binary
      {"zz 100 50 150\n", kErrorUnknownDiphone},   // unknown phone
  };
  for (const Case& c : cases) {
    // A new synthesiser for each case keeps one case's error from passing for the next one's.
    Synthesiser s(Database());
    s.Write(c.line);
    EXPECT_EQ(s.lastError(), c.error) << c.line;
    s.Write("a 100 50 150\n");
    s.Flush();
    EXPECT_GT(Drain(s), 0) << "after " << c.line;
  }
}

TEST(SynthesiserTest, HugeInputStaysBounded) {
  Synthesiser s(Database());
  std::string manyPairs = "a 100";
  for (int i = 0; i < 5000; ++i) manyPairs += " 50 150";
  s.Write(manyPairs + "\n");
  EXPECT_EQ(s.lastError(), kErrorSyntax);

  // A line without an end is cut off rather than kept without bound.
  s.Reset();
  const std::string endless(1 << 20, 'a');
  s.Write(endless);
  s.Write("\n");
  EXPECT_EQ(s.lastError(), kErrorSyntax);

  // The queue of phones not yet synthesised is bounded: write refuses more.
  s.Reset();
  int refused = 0;
  // Nothing is read and no phone has a pitch point, so the queue can only grow; Write returning 0
  // is the refusal.
  for (int i = 0; i < 30000 && refused == 0; ++i) refused = s.Write("a 10\n") == 0 ? 1 : 0;
  EXPECT_EQ(refused, 1);
  s.Reset();
  std::string pairs = "a 10";
  // With 200 points a line, 1000 phones would bring 200000 points, so this aims at the points
  // rather than at the number of phones.
  for (int i = 0; i < 200; ++i) pairs += " 50 150";
  refused = 0;
  for (int i = 0; i < 1000 && refused == 0; ++i) refused = s.Write(pairs + "\n") == 0 ? 1 : 0;
  EXPECT_EQ(refused, 1) << "pitch points are bounded too";
}

TEST(SynthesiserTest, RatioCommandsScaleDurationAndPitch) {
  // T stretches 300 ms to 600 and F raises 100 Hz to 150. The pitch is measured from 250 ms, well
  // inside the vowel, to within 1 percent.
  const std::vector<int16_t> out = testing::Synthesize(";; T=2\n;; F=1.5\na 300 0 100 100 100\n", false);
  ASSERT_EQ(out.size(), size_t(600 * kRate / 1000));
  EXPECT_NEAR(EstimatePitch(out, kRate, 4000, 640, 60, 500), 150, 1.5);
}

}  // namespace
}  // namespace zb::mbrola
