#pragma once
// Every module the speaking operations run through, on a given platform,
// with the build's generated voice data and no configuration of the user's
// (an empty system and start folder of its own, removed at the end).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/configuration.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb::bench {

struct SpeechStack {
  // `dataRoot`: the build's data folder; speech starts at speed 3.
  SpeechStack(Platform& platform, const std::string& dataRoot)
      : platform(platform), paths(PathsFor(folder, dataRoot)) {
    frontEnd.StartSpeech(3, "");
  }
  ~SpeechStack() { std::filesystem::remove_all(folder); }
  SpeechStack(const SpeechStack&) = delete;
  SpeechStack& operator=(const SpeechStack&) = delete;

  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zb-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
  }
  static Paths PathsFor(const std::string& folder, const std::string& dataRoot) {
    Paths paths;
    paths.systemDir = folder + "/";
    paths.startDir = folder + "/";
    paths.dataRoot = dataRoot + "/";
    return paths;
  }

  Platform& platform;
  std::string folder = MakeFolder();
  Paths paths;
  Configuration configuration{paths};
  Console console{platform, configuration};
  WaveOut waveOut{platform, console.events()};
  SoundImages sounds{platform, console.events(), waveOut, console.screen().out(), console.screen().in()};
  RandomGenerator random;
  DiphoneVoice voice{sounds, random, paths};
  NumberSpeaker numbers{sounds, voice.recordedSounds(), voice.voiceLettersFolder(),
                        platform.clock()};
  SpeechFrontEnd frontEnd{platform,
                          console.events(),
                          console.screen(),
                          console.keyboard(),
                          console.window(),
                          waveOut,
                          sounds,
                          voice.letterRules(),
                          voice,
                          numbers,
                          random,
                          configuration};
};

}  // namespace zb::bench
