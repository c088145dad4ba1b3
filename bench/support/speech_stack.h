#pragma once
// Every module the speaking operations run through, on a given platform,
// with the build's generated voice data and no configuration of the user's
// (an empty system and start folder of its own, removed at the end).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/configuration.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "tests/support/speech_modules.h"

namespace zb::bench {

// The folders and configuration the stack stands on: an empty system and
// start folder of its own, and the build's data.
struct SpeechStackGround {
  explicit SpeechStackGround(const std::string& dataRoot)
      : folder(MakeFolder()), paths(PathsFor(folder, dataRoot)) {}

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

  std::string folder;
  Paths paths;
  Configuration configuration{paths};
};

struct SpeechStack : SpeechStackGround, test::SpeechModuleStack {
  // `dataRoot`: the build's data folder; speech starts at speed 3.
  SpeechStack(Platform& platform, const std::string& dataRoot)
      : SpeechStackGround(dataRoot), test::SpeechModuleStack(platform, configuration),
        platform(platform) {
    frontEnd.StartSpeech(3, "");
  }
  ~SpeechStack() { std::filesystem::remove_all(folder); }
  SpeechStack(const SpeechStack&) = delete;
  SpeechStack& operator=(const SpeechStack&) = delete;

  Platform& platform;
};

}  // namespace zb::bench
