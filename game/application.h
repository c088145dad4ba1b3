#pragma once
// The program: creates every module in the start-up order (platform,
// configuration, generator, console and braille display, audio output, sound helpers,
// built-in voice, recorded numbers, engine dispatcher, speech front end, the
// Quiva engine's settings, line editor), runs the game and, when the program
// ends, runs the shut-down steps.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_io.h"
#include "platform/configuration.h"
#include "platform/layout.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace zb {

class Console;
class WaveOut;
class SoundImages;
class DiphoneVoice;
class NumberSpeaker;
class EngineDispatcher;
class SpeechFrontEnd;
class LineEditor;
class ReviewSpeech;
class ScreenReviewMode;
class LinkOpener;
class BrailleKeyboard;
class BrailleDisplay;
class SpokenConsoleIo;
class Game;
namespace quiva {
class QuivaTts;
}

// The command line after the program name, as the program reads it.
struct CommandLine {
  bool preferTerminal = false;        // "--terminal" anywhere
  std::vector<std::string> gameArguments;  // everything else, in order

  static CommandLine Parse(int argc, const char* const* argv);
};

class Application {
 public:
  // Lets a benchmark or a test stand between the game and the spoken console
  // (to type answers that depend on the game's state); the program uses none.
  using IoWrapper = std::function<std::unique_ptr<GameIo>(GameIo& spoken)>;

  // `logPath` is where the game keeps its yearly log (the working folder's
  // "tarsimel.log" in the program). `layout` places the MBROLA libraries;
  // the folders, the settings and the speech helper come from
  // `configuration`, which every module is handed.
  Application(std::unique_ptr<Platform> platform, Configuration configuration, const Layout& layout,
              std::vector<std::string> gameArguments, std::string logPath = "tarsimel.log",
              const IoWrapper& wrapIo = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the game to its end; returns the process's exit code.
  int Run();

  Platform& platform() { return *platform_; }
  Console& console() { return *console_; }
  RandomGenerator& random() { return random_; }
  Game& game() { return *game_; }
  quiva::QuivaTts& quiva() { return *quiva_; }

 private:
  void ShowEngineMessage(std::string_view text);
  void InstallBrailleKeyboard();

  std::unique_ptr<Platform> platform_;
  Configuration configuration_;
  RandomGenerator random_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<BrailleDisplay> brailleDisplay_;
  std::unique_ptr<WaveOut> waveOut_;
  std::unique_ptr<SoundImages> sounds_;
  std::unique_ptr<DiphoneVoice> voice_;
  std::unique_ptr<NumberSpeaker> numbers_;
  std::unique_ptr<EngineDispatcher> engines_;
  std::unique_ptr<SpeechFrontEnd> frontEnd_;
  std::unique_ptr<quiva::QuivaTts> quiva_;  // engine kind 3 of the dispatcher
  std::unique_ptr<LineEditor> lineEditor_;
  std::unique_ptr<ReviewSpeech> reviewSpeech_;
  std::unique_ptr<ScreenReviewMode> screenReview_;
  std::unique_ptr<LinkOpener> linkOpener_;
  std::unique_ptr<BrailleKeyboard> braille_;
  std::unique_ptr<SpokenConsoleIo> io_;
  std::unique_ptr<GameIo> wrappedIo_;
  std::unique_ptr<Game> game_;
};

}  // namespace zb
