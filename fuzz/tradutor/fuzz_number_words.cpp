// Numbers in recorded words: the words of any 32-bit value (the input's
// first four bytes), and the reader of the word recordings fed the rest of
// the input as three recordings in memory. Every sound played must be a
// whole WAV image no larger than the buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tradutor/number_speaker.h"

namespace {

class CheckingSink : public zb::SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override {
    constexpr size_t kHeader = zb::NumberSpeaker::kWaveHeaderSize;
    if (size <= kHeader || size > kHeader + zb::NumberSpeaker::kBufferSamples) __builtin_trap();
    uint32_t dataSize;
    std::memcpy(&dataSize, image + 40, 4);
    if (dataSize != size - kHeader) __builtin_trap();
  }
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
};

class StoppedClock : public zb::Clock {
 public:
  zb::LocalDateTime Local() const override { return {}; }
  zb::LocalDateTime Utc() const override { return {}; }
  uint64_t Milliseconds() const override { return 0; }
  void Sleep(uint32_t) override {}
};

void CheckWords(int32_t value) {
  const std::string words = zb::NumberSpeaker::NumberToWords(value);
  if (words.empty() || words.front() == ' ') __builtin_trap();
  if (words.find("  ") != std::string::npos) __builtin_trap();
  size_t start = 0;
  while (start < words.size()) {
    size_t end = std::min(words.find(' ', start), words.size());
    if (zb::NumberSpeaker::WordSoundName(words.substr(start, end - start), true).size() > 9) {
      __builtin_trap();
    }
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t value;
  std::memcpy(&value, data, 4);
  CheckWords(value);

  // The rest: three recordings, cut at the shares the next two bytes give.
  data += 4;
  size -= 4;
  if (size < 2) return 0;
  size_t first = (size - 2) * data[0] / 256;
  size_t second = (size - 2 - first) * data[1] / 256;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t lengths[3] = {first, second, size - 2 - first - second};
  std::vector<std::string_view> recordings;
  size_t offset = 0;
  for (size_t length : lengths) {
    // An empty recording stands for a missing file, which is never read.
    if (length > 0) recordings.push_back(bytes.substr(offset, length));
    offset += length;
  }
  static CheckingSink sink;
  static StoppedClock clock;
  static zb::FileCache unused;  // PlayWordRecordings reads no file
  static const std::string letters;
  static zb::NumberSpeaker speaker(sink, unused, letters, clock);
  speaker.PlayWordRecordings(recordings);
  return 0;
}
