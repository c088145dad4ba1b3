// An index file and a sample file whose counts and offsets may lie, plus a
// letter sound file, opened as a voice and spoken from. The input is split:
// first byte = index share (in 1/256), the rest is index, samples and WAV.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "tradutor/diphone_voice.h"

namespace {

class NullSink : public zb::SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t*, size_t) override {}
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
};

void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// The target's files, in memory-backed /dev/shm when there is one, removed
// when the fuzzer exits.
struct FuzzFolder {
  std::filesystem::path root;
  FuzzFolder() {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zb-fuzz-voice-XXXXXX").string();
    root = mkdtemp(pattern.data()) ? pattern : (base / "zb-fuzz-voice").string();
    std::filesystem::create_directories(root / "letras");
    std::filesystem::create_directories(root / "difones");
    Write(root / "ZEMBRA.INI", "[TRADUTOR]\ndirLetras=" + (root / "letras").string() +
                                   "\nDIRDIFONES=" + (root / "difones").string() + "\n");
    Write(root / "difones" / "regras.rgr", "(A)=a|\n");
    Write(root / "difones" / "portug.exc", "");
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzFolder folder;
  const std::filesystem::path& root = folder.root;
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t indexSize = rest.size() * data[0] / 256;
  size_t samplesSize = (rest.size() - indexSize) / 2;
  Write(root / "difones" / "DIFONES2.IND", rest.substr(0, indexSize));
  Write(root / "difones" / "DIFONES2.DIF", rest.substr(indexSize, samplesSize));
  Write(root / "letras" / "_97.wav", rest.substr(indexSize + samplesSize));

  NullSink sink;
  zb::RandomGenerator random;
  zb::Paths paths;
  paths.systemDir = root.string() + "/";
  paths.dataRoot = root.string() + "/";
  zb::DiphoneVoice voice(sink, random, paths);
  if (voice.OpenDiphoneVoice() != 0) return 0;
  voice.SetDiphoneParameters(100, 50, 100);
  voice.SynthesizeText("[kA/sa][ /_a][ka~w][pa^][a~][ /_,][|][ABCDEFGHIJKLMNOP]");
  for (const auto& entry : voice.diphoneIndex) {
    std::string name(entry.name, std::min<size_t>(entry.nameLength, 8));
    voice.AppendDiphone(name, 1, 1.0);
  }
  voice.FlushOutput();
  return 0;
}
