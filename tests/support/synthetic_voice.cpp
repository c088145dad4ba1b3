/*
 * Computes a small diphone database from sine and noise frames and turns phoneme text into samples
 * with it. SyntheticDatabaseBytes encodes the records; WriteSyntheticDatabase saves those bytes to
 * a file, while Synthesize parses them in memory and feeds the text to a synthesiser. The noise
 * generator starts from a fixed seed, so repeated calls give the same bytes.
 */
#include "tests/support/synthetic_voice.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>

#include "quiva/mbrola/database_writer.h"
#include "quiva/mbrola/synthesiser.h"
#include "tests/support/speak_text.h"

namespace zb::mbrola::testing {
namespace {

struct PhoneSound {
  const char* name;
  bool voiced;
  double level;
};
// "_" takes the noise branch of AppendFrame, where its level of 0 makes plain silence.
constexpr PhoneSound kPhones[] = {{"_", false, 0}, {"a", true, 8000}, {"i", true, 5000}, {"s", false, 2000}};

// One frame of a phone: a period of three harmonics, or noise.
void AppendFrame(const PhoneSound& phone, std::mt19937& noise, std::vector<int16_t>& out) {
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (int i = 0; i < kPeriod; ++i) {
    double v = 0;
    if (phone.voiced) {
      // One frame spans a full turn, so repeated voiced frames join without a jump. The weights
      // 0.6, 0.3 and 0.1 add up to 1, which keeps samples within the level.
      const double x = 2 * std::numbers::pi * i / kPeriod;
      v = phone.level * (0.6 * std::sin(x) + 0.3 * std::sin(2 * x) + 0.1 * std::sin(3 * x));
    } else {
      v = phone.level * uniform(noise);
    }
    out.push_back(int16_t(std::lround(v)));
  }
}

}  // namespace

std::vector<uint8_t> SyntheticDatabaseBytes() {
  std::mt19937 noise(7);
  std::vector<DiphoneRecord> records;
  for (const PhoneSound& left : kPhones) {
    for (const PhoneSound& right : kPhones) {
      if (std::string(left.name) == "s" && std::string(right.name) == "i") continue;
      DiphoneRecord record{left.name, right.name, {}, {}, kFramesPerHalf};
      // Frames 0 to 5 come from the left phone and 6 to 11 from the right: 1200 samples per
      // record.
      for (int f = 0; f < 2 * kFramesPerHalf; ++f) {
        const PhoneSound& phone = f < kFramesPerHalf ? left : right;
        AppendFrame(phone, noise, record.samples);
        record.voiced.push_back(phone.voiced);
      }
      records.push_back(std::move(record));
    }
  }
  return EncodeDatabase(kRate, kPeriod, "synthetic test voice", std::move(records));
}

std::string WriteSyntheticDatabase(const std::string& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name;
  const std::vector<uint8_t> bytes = SyntheticDatabaseBytes();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

std::vector<int16_t> Synthesize(const std::string& text, bool readAfterEachLine) {
  auto database = std::make_shared<DiphoneDatabase>();
  if (!database->Parse(SyntheticDatabaseBytes())) return {};
  // Unlike SpeakText, this leaves the synthesiser's handling of missing diphones at its default.
  Synthesiser synthesiser(database);
  std::vector<int16_t> out;
  if (readAfterEachLine) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // The newline stays with its line: "a\nb" is written as "a\n" and then "b".
      end = end == std::string::npos ? text.size() : end + 1;
      synthesiser.Write(text.substr(start, end - start));
      ReadReadySamples(synthesiser, out);
      start = end;
    }
  } else {
    synthesiser.Write(text);
  }
  // Must come before the last read, which is the only one when the text is written whole.
  synthesiser.Flush();
  ReadReadySamples(synthesiser, out);
  return out;
}

}  // namespace zb::mbrola::testing
