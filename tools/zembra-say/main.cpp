// zembra-say: speaks Portuguese text as the program does (through the speech
// front end), or shows what the built-in voice makes of it (phoneme text,
// unit names), or writes the speech of it, as the program says it, to a WAV
// file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "platform/configuration.h"
#include "platform/ini_file.h"
#include "platform/layout.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/random.h"
#include "tools/zembra-say/front_end_say.h"
#include "tools/zembra-say/say_options.h"
#include "platform/text_encoding.h"
#include "tradutor/diphone_voice.h"

namespace zb::say {
namespace {

namespace fs = std::filesystem;
constexpr size_t kPathCapacity = 1024;

std::string Folder(std::string path) {
  path = NormalizeSeparators(path);
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Where the voice's data is: the options first, then ZEMBRA.INI, then the
// data root. With -d the voice is pointed there through a private
// ZEMBRA.INI, since it reads its folders from that file.
struct VoiceSetup {
  Paths paths;
  std::string diphoneFolder;
  std::string rulesFile;
  std::string exceptionsFile;
  bool rulesGiven = false;  // -r or -e: replace what the voice loaded
  fs::path privateIni;

  std::string windowModule;  // the layout's, opened only to speak aloud

  VoiceSetup(const Options& options, const Layout& layout)
      : paths(Paths::FromEnvironment(layout)), windowModule(layout.windowModule) {
    std::string ini = JoinPath(paths.systemDir, "ZEMBRA.INI");
    diphoneFolder = Folder(options.diphoneFolder.empty()
                               ? ReadProfileStringFile(ini, "TRADUTOR", "DIRDIFONES",
                                                       paths.dataRoot + "som/difones", kPathCapacity)
                               : options.diphoneFolder);
    rulesFile = options.rulesFile.empty() ? diphoneFolder + "regras.rgr" : options.rulesFile;
    exceptionsFile =
        options.exceptionsFile.empty() ? diphoneFolder + "portug.exc" : options.exceptionsFile;
    rulesGiven = !options.rulesFile.empty() || !options.exceptionsFile.empty();
    if (options.diphoneFolder.empty()) return;
    std::string letters = ReadProfileStringFile(ini, "TRADUTOR", "dirLetras",
                                                paths.dataRoot + "som/letras", kPathCapacity);
    // A fresh folder of our own (mode 0700, a name no one can guess), so
    // nothing planted in the temporary folder can receive the file.
    std::string pattern = (fs::temp_directory_path() / "zembra-say-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "zembra-say: cannot make a temporary folder in %s\n",
                   fs::temp_directory_path().c_str());
      std::exit(1);
    }
    privateIni = pattern;
    std::ofstream(privateIni / "ZEMBRA.INI")
        << "[TRADUTOR]\ndirLetras=" << letters << "\nDIRDIFONES=" << diphoneFolder << "\n";
    paths.systemDir = privateIni.string() + "/";
  }
  ~VoiceSetup() {
    std::error_code error;
    if (!privateIni.empty()) fs::remove_all(privateIni, error);
  }

  bool LoadRules(LetterRules& rules) const {
    if (!rules.LoadLetterRules(rulesFile)) {
      std::fprintf(stderr, "zembra-say: cannot read the rule file %s\n", rulesFile.c_str());
      return false;
    }
    if (!rules.LoadWordExceptions(exceptionsFile)) {
      std::fprintf(stderr, "zembra-say: cannot read the exceptions file %s\n",
                   exceptionsFile.c_str());
      return false;
    }
    return true;
  }

  // What the front end is asked to do, with the rule files given on the
  // command line put in place of those of the voice's folder.
  SayRequest Request(SayOutput output, int speed) const {
    SayRequest request;
    request.output = output;
    request.speed = speed;
    request.windowModule = windowModule;
    if (rulesGiven) request.replaceRules = [this](LetterRules& rules) { return LoadRules(rules); };
    return request;
  }
};

const char* OutcomeName(UnitOutcome outcome) {
  switch (outcome) {
    case UnitOutcome::Found: return "found";
    case UnitOutcome::FallBack: return "missing, fallback:";
    case UnitOutcome::Noise: return "missing, noise";
    case UnitOutcome::Silent: return "missing, silent";
  }
  return "";
}

int PrintUnits(const VoiceSetup& setup, Configuration& configuration, int speed,
               const std::string& text) {
  SayRequest request = setup.Request(SayOutput::Nowhere, speed);
  request.prepareVoice = [](DiphoneVoice& voice) {
    voice.SetUnitTrace([](const UnitLookup& lookup) {
      std::printf("%*s%s %s\n", 2 * lookup.depth, "", Cp1252ToUtf8(lookup.name).c_str(),
                  OutcomeName(lookup.outcome));
    });
  };
  return SayThroughFrontEnd(configuration, request, text);
}

int WriteWave(const VoiceSetup& setup, Configuration& configuration, int speed,
              const std::string& text, const std::string& path) {
  SayRequest request = setup.Request(SayOutput::WaveFile, speed);
  request.waveFile = path;
  return SayThroughFrontEnd(configuration, request, text);
}

int Run(int argc, char** argv) {
  std::string error;
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "zembra-say: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  std::string input;
  if (options->words.empty()) {
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    for (const auto& word : options->words) input += (input.empty() ? "" : " ") + word;
  }
  // Line ends and tabs of the input separate words like blanks.
  for (char& c : input)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  std::string text = InputToCp1252(input);
  // The data root is checked whole unless the voice comes from -d.
  const std::optional<Layout> layout =
      LayoutForMain("zembra-say", options->diphoneFolder.empty(), false);
  if (!layout) return kMissingFilesExitCode;
  VoiceSetup setup(*options, *layout);
  // Made from the setup's folders: with -d, the voice's private ZEMBRA.INI
  // is the system folder's file.
  Configuration configuration = Configuration::FromEnvironment(*layout, setup.paths);
  switch (options->mode) {
    case Mode::Phonemes: {
      LetterRules rules;
      if (!setup.LoadRules(rules)) return 1;
      std::printf("%s\n", Cp1252ToUtf8(rules.TextToPhonemes(text)).c_str());
      return 0;
    }
    case Mode::Units: return PrintUnits(setup, configuration, options->speed, text);
    case Mode::WaveFile:
      return WriteWave(setup, configuration, options->speed, text, options->waveFile);
    case Mode::Speak:
      return SayThroughFrontEnd(configuration,
                                setup.Request(SayOutput::AudioDevice, options->speed), text);
  }
  return 0;
}

}  // namespace
}  // namespace zb::say

int main(int argc, char** argv) {
  try {
    return zb::say::Run(argc, argv);
  } catch (const zb::ProgramExit& exit) {
    return exit.code;
  }
}
