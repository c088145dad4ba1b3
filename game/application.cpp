#include "game/application.h"

#include <string_view>

#include "audio/wave_out.h"
#include "console/braille_keyboard.h"
#include "console/console.h"
#include "console/screen_review.h"
#include "engines/engine_dispatcher.h"
#include "game/game.h"
#include "game/spoken_console_io.h"
#include "platform/braille_display.h"
#include "platform/error_lines.h"
#include "platform/program_exit.h"
#include "platform/text_encoding.h"
#include "quiva/mbrola_loader.h"
#include "quiva/quiva_tts.h"
#include "speech/front_end.h"
#include "speech/line_editor.h"
#include "speech/link_opener.h"
#include "speech/screen_review_speech.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb {

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--terminal") {
      line.preferTerminal = true;
    } else {
      line.gameArguments.emplace_back(argument);
    }
  }
  return line;
}

// The order of construction is the start-up order: the front end draws its
// click from the generator last, just before the game's own draws.
Application::Application(std::unique_ptr<Platform> platform, Configuration configuration,
                         const Layout& layout, std::vector<std::string> gameArguments,
                         std::string logPath, const IoWrapper& wrapIo)
    : platform_(std::move(platform)), configuration_(std::move(configuration)) {
  const Paths& paths = configuration_.paths();
  const EnvironmentSettings& environment = configuration_.environment();
  console_ = std::make_unique<Console>(*platform_, configuration_);
  brailleDisplay_ = CreateBrailleDisplay(*platform_);
  console_->keyboard().SetBrailleDisplay(brailleDisplay_.get());
  waveOut_ = std::make_unique<WaveOut>(*platform_, console_->events());
  sounds_ = std::make_unique<SoundImages>(*platform_, console_->events(), *waveOut_,
                                          console_->screen().out(), console_->screen().in());
  voice_ = std::make_unique<DiphoneVoice>(*sounds_, random_, paths);
  numbers_ = std::make_unique<NumberSpeaker>(*sounds_, voice_->recordedSounds(),
                                             voice_->voiceLettersFolder(), platform_->clock());
  engines_ = std::make_unique<EngineDispatcher>(*platform_, console_->events(), *waveOut_,
                                                environment.speechHelper);
  frontEnd_ = std::make_unique<SpeechFrontEnd>(
      *platform_, console_->events(), console_->screen(), console_->keyboard(), console_->window(),
      *waveOut_, *sounds_, voice_->letterRules(), *voice_, *numbers_, random_, configuration_);
  frontEnd_->SetEngine(engines_.get());
  quiva_ = std::make_unique<quiva::QuivaTts>(
      console_->events(), *platform_, *waveOut_,
      [this](std::string_view section, std::string_view key) {
        return configuration_.ReadConfigValue(section, key);
      },
      paths.systemDir, paths.dataRoot,
      quiva::SystemMbrolaLoader(layout.mbrolaLibraryFolder, environment.mbrolaHost,
                                environment.programSearchPath),
      [this](std::string_view text) { ShowEngineMessage(text); });
  engines_->SetQuivaEngine(quiva_.get());
  lineEditor_ =
      std::make_unique<LineEditor>(console_->screen(), console_->keyboard(), console_->window(),
                                   console_->events(), *frontEnd_, *sounds_, *numbers_, *platform_);
  reviewSpeech_ = std::make_unique<FrontEndReviewSpeech>(*frontEnd_, *sounds_);
  screenReview_ =
      std::make_unique<ScreenReviewMode>(console_->screen(), console_->keyboard(),
                                         console_->window(), console_->events(), *reviewSpeech_);
  lineEditor_->SetScreenReview([this] { screenReview_->ScreenReview(); });
  linkOpener_ = std::make_unique<LinkOpener>(*frontEnd_, *sounds_, configuration_);
  lineEditor_->SetLinkOpener([this](std::string_view link) { linkOpener_->OpenLink(link); });
  InstallBrailleKeyboard();
  io_ = std::make_unique<SpokenConsoleIo>(console_->screen(), console_->keyboard(),
                                          console_->window(), console_->events(), *frontEnd_,
                                          *sounds_, *lineEditor_);
  if (wrapIo) wrappedIo_ = wrapIo(*io_);
  GameIo& gameIo = wrappedIo_ ? *wrappedIo_ : static_cast<GameIo&>(*io_);
  game_ = std::make_unique<Game>(gameIo, random_, platform_->clock(), std::move(gameArguments),
                                 std::move(logPath));
}

// Installed before the window opens, which hands it the configured mode.
// Where braille mode is refused, the reason is written on standard error
// and, once speech runs, spoken.
void Application::InstallBrailleKeyboard() {
  braille_ = std::make_unique<BrailleKeyboard>(*platform_, console_->keyboard(), console_->events());
  braille_->SetRefusalExplainer([this](std::string_view text) {
    WriteErrorLine(Cp1252ToUtf8(text));
    if (frontEnd_->speed() != 0) frontEnd_->SpeakText(text);
  });
  braille_->SetListeners(
      [this](uint16_t frequencyHz) { frontEnd_->LogOther("tone", frequencyHz); },
      [this](int32_t mode) { frontEnd_->LogOther("braille", mode); });
  console_->keyboard().SetBrailleKeys(braille_.get());
}

// Modules go in the reverse order of their creation. The built-in voice is
// not closed at exit: its destructor releases what it holds.
Application::~Application() {
  if (console_) console_->keyboard().SetBrailleKeys(nullptr);
  if (console_) console_->keyboard().SetBrailleDisplay(nullptr);
}

// A message of a speech engine is spoken with the built-in voice (the
// engine is not in use while it starts) and shown in the platform's box;
// where the platform has none, it is a line on the screen, and a key
// acknowledges it. Either wait is announced, so that a player who cannot
// see the box knows the program waits for a key.
void Application::ShowEngineMessage(std::string_view text) {
  const std::string prompt = "Tecle Enter para continuar.";
  frontEnd_->SpeakText(text);
  frontEnd_->SpeakText(prompt);
  if (platform_->ShowMessageBox("Quiva", std::string(text) + " " + prompt)) return;
  console_->screen().WriteText(std::string(text) + "\r\n" + prompt + "\r\n");
  sounds_->WaitWhileBusy();
  console_->keyboard().ReadKeyCode();
}

int Application::Run() {
  int exitCode = 0;
  try {
    game_->RunGame();
  } catch (const ProgramExit& exit) {
    exitCode = exit.code;
  }
  console_->window().ShutDownStep();
  return exitCode;
}

}  // namespace zb
