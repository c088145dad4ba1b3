#pragma once
// A complete speech path on the headless platform, with data made for the
// test in a fresh temporary folder: recorded sounds whose samples are their
// own names in brackets ("[_65]"), so that what was played can be read back,
// a one-unit diphone database, and the project's rule files.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/configuration.h"
#include "platform/headless/headless.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "speech/front_end.h"
#include "speech/line_editor.h"
#include "speech/sound_images/sound_images.h"
#include "tests/support/cp1252.h"
#include "tests/support/speech_modules.h"
#include "tests/support/temp_folder.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb::test {

// Folders and files of one test; removed at the end.
struct SpeechData {
  SpeechData();
  void WriteFile(const std::string& relativePath, std::string_view contents) const;
  // The system folder's ZEMBRA.INI: the test's folders, then `extra`.
  void WriteSystemIni(std::string_view extra) const;

  TempFolder folder;
  std::string root = folder.str();  // with a trailing "/"
  Paths paths;
};

// What the modules stand on: the test's data, its platform and the
// configuration read from the data's folders.
template <typename PlatformType>
struct SpeechGround {
  SpeechData data;
  PlatformType platform;
  Configuration configuration{data.paths};
};

// The speech modules in the order the program creates them, on the test's
// platform, with the test's own data.
template <typename PlatformType>
struct SpeechModules : SpeechGround<PlatformType>, SpeechModuleStack {
  SpeechModules() : SpeechModuleStack(this->platform, this->configuration) {}
};

struct SpeechRig : SpeechModules<HeadlessPlatform> {
  explicit SpeechRig(std::string_view extraIni = "");

  // Each played piece: the bracketed names it holds ("[_zero]"), or
  // "<click>", "<beep>", "<voice>" (synthesised speech).
  std::vector<std::string> Played();
  // The speech log lines since the rig was built.
  std::vector<std::string> LogLines() const;
  std::string ScreenRow(int32_t row) const;
  uint64_t ElapsedMs() { return platform.clock().Milliseconds(); }

  LineEditor editor{console.screen(), console.keyboard(),
                    console.window(), console.events(),
                    frontEnd,         sounds,
                    numbers,          platform};
};

}  // namespace zb::test
