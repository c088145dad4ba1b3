#pragma once
// Command line of zembra-say.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::say {

enum class Mode { Speak, Phonemes, Units, WaveFile };

struct Options {
  Mode mode = Mode::Speak;
  std::string waveFile;    // -w
  std::string rulesFile;   // -r, else regras.rgr in the diphone folder
  std::string exceptionsFile;  // -e, else portug.exc in the diphone folder
  std::string diphoneFolder;   // -d, else [TRADUTOR] DIRDIFONES or the data root
  int speed = 0;               // -s 1..5, else the configured speed
  std::vector<std::string> words;  // the text, when given as arguments
};

// Nothing (and a message in `error`) when the command line is wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace zb::say
