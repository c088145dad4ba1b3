#pragma once
// WaveOut on the headless platform with a real console, plus a temporary
// folder for WAV files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/headless/headless.h"
#include "tests/audio/wave_builder.h"

namespace zb::test {

class AudioFolder {
 public:
  AudioFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zb-audio-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~AudioFolder() { std::filesystem::remove_all(path_); }
  AudioFolder(const AudioFolder&) = delete;
  AudioFolder& operator=(const AudioFolder&) = delete;
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline Paths PathsIn(const std::string& folder) {
  Paths paths;
  paths.systemDir = folder;
  paths.startDir = folder + "/";
  paths.dataRoot = folder + "/";
  paths.programPath = folder + "/valdorim";
  return paths;
}

inline Event WaveDoneEvent(uintptr_t slot) {
  Event done;
  done.type = EventType::WaveDone;
  done.param2 = slot;
  return done;
}

class WaveOutTest : public ::testing::Test {
 protected:
  HeadlessAudioDevice& device() { return platform.headlessAudio(); }
  std::vector<size_t> PieceSizes() {
    std::vector<size_t> sizes;
    for (const PlayedPiece& piece : device().pieces()) sizes.push_back(piece.bytes.size());
    return sizes;
  }

  AudioFolder folder;
  HeadlessPlatform platform;
  Paths paths = PathsIn(folder.path());
  Console console{platform, paths};
  WaveOut waveOut{platform, console};
};

}  // namespace zb::test
