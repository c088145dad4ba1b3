/*
 * Gives each test a console and a WaveOut running against the headless audio device, so that a
 * test can play sounds and then read which pieces arrived. The return of a slot is an event that a
 * test builds with its number and scripts or posts itself.
 */
#pragma once
// WaveOut on the headless platform with a real console, plus a temporary
// folder for WAV files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/headless/headless.h"
#include "tests/audio/wave_builder.h"
#include "tests/support/temp_folder.h"

namespace zb::test {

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

  // Later members are built from earlier ones (folder, paths, configuration, console, waveOut), so
  // the declaration order must stay.
  TempFolder folder;
  HeadlessPlatform platform;
  Paths paths = PathsIn(folder.path().string());
  Configuration configuration{paths};
  Console console{platform, configuration};
  WaveOut waveOut{platform, console.events()};
};

}  // namespace zb::test
