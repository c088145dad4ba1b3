#pragma once
// Helpers of the built-in voice's tests: a sink that records what is played,
// and writers of WAV files and diphone databases.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tradutor/sound_sink.h"

namespace zb::test {

// Records every image (samples only, header checked) and every named sound,
// in order, as events "img:<samples>" / "snd:<name>".
class RecordingSink : public SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override;
  void PlaySoundName(std::string_view name) override;
  bool SpeechBusy() override { return false; }

  std::vector<std::vector<uint8_t>> images;
  std::vector<std::string> events;
  bool headerMismatch = false;  // a header that does not describe its image
};

void WriteFile(const std::filesystem::path& path, std::string_view contents);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// An 8-bit mono 11 025 Hz WAV file with a 44-byte header.
std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& samples);

struct FixtureUnit {
  std::string name;  // upper case, at most 8 characters
  uint16_t length;   // samples
  uint8_t value;     // every sample of the unit has this value
};
// Writes NAME.IND (sorted) and NAME.DIF into `folder`.
void WriteDatabase(const std::filesystem::path& folder, const std::string& name,
                   std::vector<FixtureUnit> units);

// The samples as runs of equal values: "30x180 40x90".
std::string Runs(const std::vector<uint8_t>& samples);

// A code page 1252 text from UTF-8 with <HH> escapes for raw bytes.
std::string FromGoldenText(std::string_view utf8);
std::string FixturePath(std::string_view name);

}  // namespace zb::test
