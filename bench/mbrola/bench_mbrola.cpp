// Measures of our synthesiser over the generated voice: pitch accuracy,
// output lengths, joins, speed beside espeak-ng, and the latency of the
// first samples of a section.
//   bench_mbrola [DATABASE]
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "quiva/mbrola/synthesiser.h"
#include "tests/support/speak_text.h"
#include "tools/mbrola-voicegen/signal_analysis.h"

namespace {

using namespace zb::mbrola;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 16000;
const char* const kVowels[] = {"a", "@", "e", "ee", "en", "i", "in", "o", "oo", "on", "u", "un"};
const char* const kConsonants[] = {"b", "d", "f", "g", "j", "k", "l", "lh", "m", "n", "nh", "p",
                                   "r", "rr", "s", "t", "v", "x", "z"};

// Set once in main after a successful load and before the first measure; Speak and the latency
// test's Synthesiser both work from this one database.
std::shared_ptr<const DiphoneDatabase> g_database;

std::vector<int16_t> Speak(const std::string& text) { return testing::SpeakText(g_database, text); }

// Takes its own copy, so sorting leaves the caller's order alone. The rank is cut to a whole index
// and held to the last one: of 12 values, 0.5 picks index 6, and 1.0 would give 12 but is held to
// 11, the maximum. An empty list gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Pitch: vowels and vowel pairs held at targets 0.6 to 2 times the database
// pitch, 40 ms windows every 10 ms over their steady middle.
void MeasurePitch() {
  // The period is in samples, so this is in hertz: at 16000 samples a second, a period of 100
  // would give 160 Hz.
  const double base = double(g_database->sampleRate()) / g_database->period();
  std::vector<double> errors;
  int octave = 0;
  // Steps of equal ratio, not equal hertz, spread the targets evenly over the pitch scale.
  for (double factor = 0.6; factor <= 2.001; factor *= 1.08) {
    const double hertz = base * factor;
    const std::string h = std::to_string(hertz);
    for (const char* v1 : kVowels) {
      for (const char* v2 : {"a", "i", "u"}) {
        // The same pitch at 0% of the first vowel and at 100% of the second holds the target flat.
        // The vowels sound from 50 to 550 ms, so windows kept between 120 and 480 ms stay 70 ms
        // clear of both silences.
        const auto out = Speak("_ 50\n" + std::string(v1) + " 250 0 " + h + "\n" + v2 + " 250 100 " + h + "\n_ 50\n");
        for (int ms = 120; ms + 40 <= 480; ms += 10) {
          const double p = EstimatePitch(out, kRate, size_t(ms * 16), 640, 50, 900, 0.5);
          // A window without a pitch estimate is left out of the errors and of the octave rate
          // alike.
          if (p <= 0) continue;
          const double e = std::abs(p - hertz) / hertz;
          // Counts estimates near half or double the target: for 200 Hz, 90 to 110 or 380 to 420.
          // Such windows stay in the error list too, so they also raise its maximum.
          if (std::abs(p - hertz / 2) < hertz * 0.05 || std::abs(p - hertz * 2) < hertz * 0.1) ++octave;
          errors.push_back(e);
        }
      }
    }
  }
  std::printf("pitch: %zu windows at %.0f-%.0f Hz: median error %.2f%%, 95th %.2f%%, max %.1f%%, octave errors %.2f%%\n",
              errors.size(), base * 0.6, base * 2, 100 * Percentile(errors, 0.5), 100 * Percentile(errors, 0.95),
              100 * Percentile(errors, 1.0), 100.0 * octave / double(errors.size()));
}

// Durations: 200 random phoneme files at duration ratios 0.13 to 1.
void MeasureDurations() {
  std::mt19937 random(3);
  std::vector<std::string> names;
  for (const Diphone& d : g_database->diphones()) {
    // Only the last name is compared, so a run of diphones with the same left phoneme gives one
    // entry; a name that came back after another would be listed, and drawn, again.
    if (names.empty() || names.back() != d.left) names.push_back(d.left);
  }
  int within = 0;
  double worstMs = 0;
  for (int file = 0; file < 200; ++file) {
    const double ratio = 0.13 + 0.87 * file / 199.0;
    std::string text;
    double totalMs = 0;
    for (int i = 0; i < 40; ++i) {
      // 20 to 219 ms before scaling; at the smallest ratio, 0.13, that is 2.6 to about 28.5 ms.
      const double ms = (20 + random() % 200) * ratio;
      totalMs += ms;
      text += names[random() % names.size()] + " " + std::to_string(ms) + " 50 " + std::to_string(110 + random() % 300) + "\n";
    }
    const double gotMs = double(Speak(text).size()) * 1000 / kRate;
    const double error = std::abs(gotMs - totalMs);
    worstMs = std::max(worstMs, error);
    // The 10 ms floor rules up to a total of 1000 ms; above that the 1% does, so a 4000 ms file
    // may be 40 ms off.
    if (error <= std::max(10.0, totalMs * 0.01)) ++within;
  }
  std::printf("durations: %d of 200 files within max(10 ms, 1%%); worst difference %.3f ms\n", within, worstMs);
}

// Energy above 3 kHz of 4 ms (64 samples) at `centre`, in dB.
double HighBandDb(const std::vector<int16_t>& s, long centre) {
  constexpr int n = 64;
  // A window that does not fit in the output counts as very quiet instead of reading outside the
  // samples.
  if (centre - n / 2 < 0 || centre + n / 2 > long(s.size())) return -200;
  double energy = 0;
  for (int k = 12; k <= n / 2; ++k) {  // bin 12 of 64 at 16 kHz = 3 kHz
    std::complex<double> sum = 0;
    for (int i = 0; i < n; ++i) {
      // The Hann taper keeps the window's cut edges from leaking the vowel's strong low
      // frequencies into the bins above 3 kHz, which would hide a click.
      const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
      sum += w * s[size_t(centre - n / 2 + i)] * std::polar(1.0, -2 * std::numbers::pi * k * i / n);
    }
    energy += std::norm(sum);
  }
  // The small term keeps the logarithm finite on pure silence, which gives -90 dB. The level has
  // no absolute reference; only differences between calls mean something.
  return 10 * std::log10(energy + 1e-9);
}

// Joins: every vowel between every pair of consonants (c1 v c2). The join
// is the middle of the vowel; a click raises the energy above 3 kHz there
// over its neighbours 8 ms away; a level step is the RMS change across it.
void MeasureJoins() {
  std::vector<double> clicks, steps;
  for (const char* v : kVowels) {
    for (const char* c1 : kConsonants) {
      for (const char* c2 : kConsonants) {
        const auto out = Speak("_ 30\n" + std::string(c1) + " 80 50 200\n" + v + " 160\n" + c2 + " 80\n_ 30 50 200\n");
        const long join = (30 + 80 + 80) * 16;  // the vowel's centre
        const double at = HighBandDb(out, join);
        // The louder neighbour is the reference, so a high band that merely rises or falls through
        // the vowel does not pass for a click.
        const double around = std::max(HighBandDb(out, join - 128), HighBandDb(out, join + 128));
        clicks.push_back(at - around);
        // 160 samples are 10 ms on each side of the join.
        const double before = Rms(out, size_t(join - 160), 160), after = Rms(out, size_t(join), 160);
        // Near-silent sides are skipped, as their ratio would be meaningless or divide by zero. A
        // doubled RMS counts as about 6 dB, and so does a halved one.
        if (before > 100 && after > 100) steps.push_back(std::abs(20 * std::log10(after / before)));
      }
    }
  }
  const auto over = std::count_if(clicks.begin(), clicks.end(), [](double d) { return d > 3; });
  std::printf("joins: %zu vowel joins; high band at the join over its neighbours: median %.1f dB, 95th %.1f dB, "
              "%ld over 3 dB\n", clicks.size(), Percentile(clicks, 0.5), Percentile(clicks, 0.95), long(over));
  std::printf("level steps across a vowel's join: median %.2f dB, 95th %.2f dB, max %.2f dB\n",
              Percentile(steps, 0.5), Percentile(steps, 0.95), Percentile(steps, 1.0));
}

// Speed: a minute of random phonemes, timed, beside espeak-ng synthesising
// Portuguese text of a similar length in the same run.
void MeasureSpeed() {
  std::mt19937 random(9);
  std::string text;
  double totalMs = 0;
  // Each pair adds 180 ms, so the loop ends after 334 pairs, at 60.12 s.
  while (totalMs < 60000) {
    const char* c = kConsonants[random() % std::size(kConsonants)];
    const char* v = kVowels[random() % std::size(kVowels)];
    text += std::string(c) + " 70\n" + v + " 110 50 " + std::to_string(150 + random() % 150) + "\n";
    totalMs += 180;
  }
  const auto start = Clock::now();
  const auto out = Speak(text);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double audio = double(out.size()) / kRate;
  std::printf("speed: ours %.1f s of audio in %.3f s = %.0f times real time\n", audio, seconds, audio / seconds);

  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (rate > 0 && espeak_SetVoiceByName("pt-br") == EE_OK) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "A população da cidade cresceu com a colheita deste ano. ";
    long samples = 0;
    // Only counts samples, through the pointer handed to espeak_Synth as user data; returning 0
    // lets the synthesis go on.
    espeak_SetSynthCallback([](short*, int n, espeak_EVENT* e) {
      *static_cast<long*>(e->user_data) += n;
      return 0;
    });
    const auto t0 = Clock::now();
    // In synchronous mode the call returns once all the audio has been through the callback, so
    // the time and the count cover the whole text.
    espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("speed: espeak-ng %.1f s of audio in %.3f s = %.0f times real time\n", double(samples) / rate, s,
                double(samples) / rate / s);
    espeak_Terminate();
  }
}

// Latency: after each line that closes a section (a pitch point), the time
// to the first samples read back.
void MeasureLatency() {
  // One synthesiser serves all 400 rounds, so the figures are those of a running stream, not of a
  // fresh start.
  Synthesiser s(g_database);
  s.SetNoError(true);
  std::vector<double> latencies;
  std::mt19937 random(4);
  int16_t buffer[16000];
  for (int i = 0; i < 400; ++i) {
    // The 19 is the length of kConsonants and has to change with it.
    const std::string line = std::string(kVowels[random() % std::size(kVowels)]) + " 100 50 " +
                             std::to_string(150 + random() % 100) + "\r\n" + kConsonants[random() % 19] + " 70\r\n";
    const auto t0 = Clock::now();
    s.Write(line);
    const int n = s.Read(buffer, 16000);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // Rounds whose first read gives nothing are not timed; the printed line count shows how many
    // were.
    if (n > 0) latencies.push_back(ms);
    // Empties the output outside the timing; samples left over would answer the next round's read
    // at once and make its latency look too short.
    while (s.Read(buffer, 16000) > 0) {
    }
  }
  std::printf("latency: first samples after a closing line: median %.3f ms, max %.3f ms (%zu lines)\n",
              Percentile(latencies, 0.5), Percentile(latencies, 1.0), latencies.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : ZB_DATA_ROOT "/mbrola/br4/br4";
  auto database = std::make_shared<DiphoneDatabase>();
  if (!database->LoadFile(path)) {
    std::fprintf(stderr, "bench_mbrola: no voice at %s (build the mbrola_voice target)\n", path.c_str());
    return 1;
  }
  g_database = database;
  MeasurePitch();
  MeasureDurations();
  MeasureJoins();
  MeasureSpeed();
  MeasureLatency();
  return 0;
}
