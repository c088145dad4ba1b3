// An index file and a sample file whose counts and offsets may lie, plus a
// letter sound file, opened as a voice from memory and spoken from. The
// input is split: first byte = index share (in 1/256), the rest is index,
// samples and WAV. Nothing is read from or written to the disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tradutor/diphone_voice.h"

namespace {

class NullSink : public zb::SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t*, size_t) override {}
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
};

// A folder that is never read: the recorded sounds are kept in the voice's
// recordings under these names before they are asked for.
constexpr char kLetters[] = "/nonexistent/zb-fuzz-letras/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t indexSize = rest.size() * data[0] / 256;
  size_t samplesSize = (rest.size() - indexSize) / 2;

  // One voice for every input: opening it again replaces its index, samples
  // and recordings, and the output buffer is allocated once.
  static NullSink sink;
  static zb::RandomGenerator random;
  static const zb::Paths paths;
  static zb::DiphoneVoice voice(sink, random, paths);
  voice.OpenDiphoneVoiceFromBytes(rest.substr(0, indexSize), rest.substr(indexSize, samplesSize),
                                  kLetters);
  // The two recorded sounds the text asks for ("_a" and "|").
  for (const char* name : {"_97.wav", "_TRACO.wav"})
    voice.recordedSounds().Keep(kLetters + std::string(name),
                                std::string(rest.substr(indexSize + samplesSize)));
  voice.SetDiphoneParameters(100, 50, 100);
  voice.SynthesizeText("[kA/sa][ /_a][ka~w][pa^][a~][ /_,][|][ABCDEFGHIJKLMNOP]");
  for (const auto& entry : voice.diphoneIndex()) {
    std::string name(entry.name, std::min<size_t>(entry.nameLength, 8));
    voice.AppendDiphone(name, 1, 1.0);
  }
  voice.FlushOutput();
  return 0;
}
