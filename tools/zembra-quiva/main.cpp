// zembra-quiva: speaks Portuguese text with the Quiva engine, or shows what
// the engine makes of it (the normalised text, the phoneme lines sent to the
// synthesiser), or writes a WAV file. It reads the same [QUIVATTS] settings
// and builds the same engine object as the program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/config_value.h"
#include "platform/configuration.h"
#include "platform/layout.h"
#include "platform/offline/offline_platform.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "quiva/mbrola_loader.h"
#include "quiva/quiva_tts.h"
#include "quiva/item.h"
#include "quiva/stage_chain.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

constexpr const char* kUsage =
    "usage: zembra-quiva [-n | -p | -x | -w FILE] [-l FOLDER] [-s N] [-t N] [--] [TEXT...]\n"
    "  -n       print the normalised text\n"
    "  -p       print the phoneme lines sent to the synthesiser\n"
    "  -x       print each input line's phonemes on one line ('stressed)\n"
    "  -w FILE  write the speech to a WAV file (16-bit, 16 000 Hz)\n"
    "  -l DIR   take the language files (portug.*) from DIR\n"
    "  -s N     speed 0..10 ([SERVFALA] VELOCIDADE), -t N pitch ([SERVFALA] TOM)\n"
    "  --       ends the options (a text that starts with '-')\n"
    "  no option: speak the text. Without TEXT, standard input is read.\n";

enum class Mode { Speak, Normalized, Lines, Transcription, WaveFile };

struct Options {
  Mode mode = Mode::Speak;
  std::string waveFile;
  std::string languageFolder;
  std::optional<int> speed, pitch;
  std::vector<std::string> words;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (argument == "-n") {
      options.mode = Mode::Normalized;
    } else if (argument == "-p") {
      options.mode = Mode::Lines;
    } else if (argument == "-x") {
      options.mode = Mode::Transcription;
    } else if (argument == "-w" || argument == "-l" || argument == "-s" || argument == "-t") {
      auto given = value();
      if (!given) return std::nullopt;
      if (argument == "-w") {
        options.mode = Mode::WaveFile;
        options.waveFile = *given;
      } else if (argument == "-l") {
        options.languageFolder = *given;
      } else {
        (argument == "-s" ? options.speed : options.pitch) = std::atoi(given->c_str());
      }
    } else if (argument == "--") {
      options.words.insert(options.words.end(), argv + i + 1, argv + argc);
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return std::nullopt;
    } else {
      options.words.push_back(argument);
    }
  }
  return options;
}

// UTF-8 input (the usual terminal) becomes code page 1252 character by
// character: a character the code page lacks is dropped, and a byte that is
// no UTF-8 is taken as code page 1252 already.
std::string InputText(const Options& options) {
  std::string input;
  if (options.words.empty()) {
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    for (const auto& word : options.words) input += (input.empty() ? "" : " ") + word;
  }
  return InputToCp1252(input);
}

// Speaking needs the sound device and the console it waits through (the
// window backend's module, kept invisible); everything else runs on the
// offline platform, which loads neither.
std::unique_ptr<Platform> ToolPlatform(Mode mode, const std::string& windowModule) {
  if (mode != Mode::Speak) return std::make_unique<OfflinePlatform>(16000);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  return CreateDefaultPlatform(false, windowModule);
}

// The folder of a language file, for the error lines.
std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

// ZEMBRA.INI as the program reads it (the configuration's values, the
// program root "@" and the trust rule for keys naming code included).
ConfigReader ProgramConfig(Configuration& configuration) {
  return [&configuration](std::string_view section, std::string_view key) {
    return configuration.ReadConfigValue(section, key);
  };
}

int ReadSetting(const ConfigReader& config, std::string_view key) {
  return LeadingNumber(config("SERVFALA", key));
}

void PrintMessage(std::string_view text) {
  std::fprintf(stderr, "zembra-quiva: %s\n", Cp1252ToUtf8(text).c_str());
}

// One line per input line: the phonemes of its words, the stressed ones
// marked with "'" (for comparing pronunciations word by word).
void PrintTranscriptions(QuivaEngine& engine, std::string_view text) {
  std::string out;
  ForEachLine(text, [&](std::string_view line) {
    StageChain& chain = engine.chain();
    out += JoinPhonemeItems(chain.Transcribe(chain.Normalize(line))) + "\n";
  });
  std::fputs(Cp1252ToUtf8(out).c_str(), stdout);
}

int Run(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string text = InputText(*options);
  // Line ends and tabs separate words like blanks, except where each line
  // is transcribed on its own.
  if (options->mode != Mode::Transcription)
    for (char& c : text)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  // The data root is checked whole unless the language files come from -l.
  const std::optional<Layout> layout =
      LayoutForMain("zembra-quiva", options->languageFolder.empty(), false);
  if (!layout) return kMissingFilesExitCode;
  Configuration configuration =
      Configuration::FromEnvironment(*layout, Paths::FromEnvironment(*layout));
  const Paths& paths = configuration.paths();
  const ConfigReader config = ProgramConfig(configuration);
  int speed = options->speed.value_or(ReadSetting(config, "VELOCIDADE"));
  if (speed > 10) speed = 0;
  const int pitch = options->pitch.value_or(ReadSetting(config, "TOM"));

  if (options->mode == Mode::WaveFile && !std::ofstream(options->waveFile, std::ios::binary)) {
    PrintMessage("cannot create the WAV file " + options->waveFile);
    return 1;
  }
  std::unique_ptr<Platform> platform = ToolPlatform(options->mode, layout->windowModule);
  Console console(*platform, configuration);
  WaveOut waveOut(*platform, console.events());
  QuivaTts tts(console.events(), *platform, waveOut, config, paths.systemDir, paths.dataRoot,
               SystemMbrolaLoader(layout->mbrolaLibraryFolder, configuration.environment().mbrolaHost,
                                  configuration.environment().programSearchPath),
               PrintMessage);
  QuivaSettings settings = tts.settings();
  if (!options->languageFolder.empty()) {
    std::string folder = NormalizeSeparators(options->languageFolder);
    if (folder.back() != '/') folder += '/';
    for (auto [file, extension] : {std::pair{&settings.rulesFile, ".nrl"},
                                   {&settings.exceptionsFile, ".exc"},
                                   {&settings.abbreviationsFile, ".abr"},
                                   {&settings.prosodyFile, ".pro"},
                                   {&settings.diphonesFile, ".dfn"}})
      *file = folder + settings.baseName + extension;
  }
  QuivaEngine& engine = tts.engine();

  if (options->mode != Mode::Speak && options->mode != Mode::WaveFile) {
    // The diphone list comes with the synthesiser's database; without it
    // the text is still shown, and in the lines every pair is bridged.
    if (!std::filesystem::is_regular_file(settings.diphonesFile)) {
      if (options->mode == Mode::Lines)
        PrintMessage("no diphone list " + settings.diphonesFile + ": every pair is bridged");
      settings.diphonesFile.clear();
    }
    if (!engine.LoadLanguageFiles(settings.rulesFile, settings.exceptionsFile,
                                  settings.abbreviationsFile, settings.prosodyFile,
                                  settings.diphonesFile)) {
      PrintMessage(engine.LastErrorText() + " (" + FolderOf(settings.rulesFile) + ")");
      return 1;
    }
    engine.QuivaSetRates(PitchRatioOf(pitch), DurationRatioOf(speed));
    if (options->mode == Mode::Transcription) {
      PrintTranscriptions(engine, text);
    } else if (options->mode == Mode::Normalized) {
      std::printf("%s\n", Cp1252ToUtf8(engine.chain().Normalize(text)).c_str());
    } else {
      for (const std::string& line : engine.PhonemeLines(text))
        std::printf("%s\n", Cp1252ToUtf8(line).c_str());
    }
    return 0;
  }

  engine.QuivaSetOutputFile(options->mode == Mode::WaveFile ? options->waveFile : "");
  if (!engine.QuivaOpen(settings.database, settings.rulesFile, settings.exceptionsFile,
                        settings.abbreviationsFile, settings.prosodyFile,
                        settings.diphonesFile)) {
    PrintMessage("the engine did not open: " +
                 (engine.LastErrorText().empty() ? std::string("no MBROLA library or database")
                                                 : engine.LastErrorText() + " (" +
                                                       FolderOf(settings.rulesFile) + ")"));
    return 1;
  }
  engine.QuivaSetRates(PitchRatioOf(pitch), DurationRatioOf(speed));
  const bool ok = engine.QuivaSynthesize(text);
  if (options->mode == Mode::Speak) tts.QuivaShutdown();
  else engine.QuivaClose();
  if (!ok) PrintMessage("the synthesiser reported an error");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace zb::quiva

int main(int argc, char** argv) { return zb::quiva::Run(argc, argv); }
