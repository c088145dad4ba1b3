#include "speech/front_end.h"

#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "audio/wave_out.h"
#include "console/console_window.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/configuration.h"
#include "engines/speech_engine.h"
#include "platform/error_lines.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/random.h"
#include "platform/text_encoding.h"
#include "speech/sound_images/sound_images.h"
#include "speech/speech_log.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/letter_rules.h"
#include "tradutor/number_speaker.h"

namespace zb {

namespace {

constexpr size_t kValueCapacity = Configuration::kValueCapacity;
constexpr size_t kDatabaseNameMax = 8;
constexpr int32_t kDefaultSpeed = 3;
// Pauses read from the configuration are kept between 0 and 10 seconds: a
// larger value (or a negative one, which a wait would take as about 49 days)
// would stall every line.
constexpr int32_t kMaxPauseMs = 10000;
constexpr int32_t kMaxPauseSamples = 10 * 11025;  // the word pause, at the voice's rate
// The exit status of a program whose voice could not be opened.
constexpr int kStartFailureExitCode = 1;

std::string WithoutTrailingSeparator(std::string_view folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
    folder.remove_suffix(1);
  }
  return std::string(folder);
}

std::string WithTrailingSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return NormalizeSeparators(folder);
}

}  // namespace

SpeechFrontEnd::SpeechFrontEnd(Platform& platform, EventPump& pump, TextScreen& screen,
                               Keyboard& keyboard, ConsoleWindow& window, WaveOut& waveOut,
                               SoundImages& sounds, LetterRules& letterRules,
                               DiphoneVoice& diphoneVoice, NumberSpeaker& numberSpeaker,
                               RandomGenerator& random, Configuration& configuration)
    : platform_(platform),
      pump_(pump),
      screen_(screen),
      keyboard_(keyboard),
      window_(window),
      waveOut_(waveOut),
      sounds_(sounds),
      letterRules_(letterRules),
      diphoneVoice_(diphoneVoice),
      numberSpeaker_(numberSpeaker),
      random_(random),
      configuration_(configuration),
      paths_(configuration.paths()),
      log_(SpeechLog::OpenIfNamed(configuration.environment().speechLog)) {
  echoTyped_ = true;
  sounds_.MarkSpeechPending();
  sounds_.SetEngineSlot(this);
  MakeClick();
  startDir_ = WithoutTrailingSeparator(paths_.startDir);
  // Numbers, the time and the date are recorded words: the log names them.
  numberSpeaker_.SetSpokenLog([this](std::string_view kind, std::string_view text) { Log(kind, text); });
  keyboard_.SetHistoryKeys(this);
}

SpeechFrontEnd::~SpeechFrontEnd() {
  keyboard_.SetHistoryKeys(nullptr);
  sounds_.SetSilenced(false);
  sounds_.SetEngineSlot(nullptr);
}

void SpeechFrontEnd::OpenSpeechLog(const std::string& path) {
  log_ = std::make_unique<SpeechLog>(path);
}

void SpeechFrontEnd::Log(std::string_view kind, std::string_view text) {
  if (log_) log_->Line(kind, text);
}

void SpeechFrontEnd::LogOther(std::string_view kind, int32_t value) {
  Log(kind, std::to_string(value));
}

// --- Configuration ---

std::string SpeechFrontEnd::ReadConfigValue(std::string_view section, std::string_view key) {
  return configuration_.ReadConfigValue(section, key);
}

int32_t SpeechFrontEnd::ReadLeadingNumber(std::string_view section, std::string_view key) {
  return configuration_.ReadLeadingNumber(section, key);
}

int32_t SpeechFrontEnd::ReadNumberOrDefault(std::string_view section, std::string_view key,
                                            int32_t defaultValue) {
  return configuration_.ReadNumberOrDefault(section, key, defaultValue);
}

bool SpeechFrontEnd::ReadConfigFlag(std::string_view section, std::string_view key) {
  return configuration_.ReadConfigFlag(section, key);
}

// DIRLETRAS is read from the system folder's file only, without the root
// marker, as the built-in voice reads it; otherwise the installed letters.
std::string SpeechFrontEnd::ReadLettersFolder() {
  std::string fallback = JoinPath(paths_.dataRoot, "som/letras/");
  const IniFile& systemFile = configuration_.SystemFile();
  return WithTrailingSeparator(CutToCapacity(
      systemFile.Find("TRADUTOR", "DIRLETRAS").value_or(fallback), kValueCapacity));
}

EngineSettings SpeechFrontEnd::ReadEngineSettings() {
  EngineSettings settings;
  settings.useEngine = ReadConfigFlag("TRADUTOR", "SAPI");
  settings.voice = ReadLeadingNumber("SERVFALA", "VOZ");
  settings.rate = ReadLeadingNumber("SERVFALA", "VELOCIDADE");
  settings.pitch = ReadLeadingNumber("SERVFALA", "TOM");
  settings.kind = ReadLeadingNumber("SERVFALA", "TIPOSAPI");
  if (settings.kind != 4 && settings.rate > 10) settings.rate = 0;
  return settings;
}

void SpeechFrontEnd::LoadVoiceSettings(int32_t voiceSpeed) {
  std::string n = std::to_string(voiceSpeed).substr(0, 2);
  auto key = [&n](std::string_view name) { return std::string(name) + n; };
  diphoneVoice_.SetDatabaseName(
      ReadConfigValue("SINTETIZADOR", key("DIFONES")).substr(0, kDatabaseNameMax));
  const int32_t wordPause = ReadNumberOrDefault("SINTETIZADOR", key("INTERPAL"), 0);
  SetSpeechParameters(ReadLeadingNumber("SINTETIZADOR", key("CORTEFON")),
                      ReadNumberOrDefault("SINTETIZADOR", key("SOBRAFON"), 0),
                      std::clamp(wordPause, 0, kMaxPauseSamples),
                      ReadConfigFlag("SINTETIZADOR", key("CORTAFALA")),
                      ReadConfigFlag("SINTETIZADOR", key("RAPIDINHO")));
  auto pause = [&](std::string_view name, int32_t defaultMs) {
    return std::clamp(ReadNumberOrDefault("SINTETIZADOR", key(name), defaultMs), 0, kMaxPauseMs);
  };
  pausePeriod_ = pause("PAUSAPONTO", 250);
  pauseComma_ = pause("PAUSAVIRG", 150);
  pauseColon_ = pause("PAUSADOISPONTOS", 200);
}

void SpeechFrontEnd::SetSpeechParameters(int32_t cut, int32_t minimumKept, int32_t wordPause,
                                         bool cutPeriods, bool fastPlayback) {
  diphoneVoice_.SetDiphoneParameters(cut, minimumKept, wordPause);
  waveOut_.SetPlaybackOptions({.fastPlayback = fastPlayback, .cutPeriods = cutPeriods});
}

// --- Start and restart ---

void SpeechFrontEnd::StartSpeech(int32_t requestedSpeed, std::string_view soundFolder) {
  Speaking([&] { OpenVoices(requestedSpeed, soundFolder); });
}

void SpeechFrontEnd::OpenVoices(int32_t requestedSpeed, std::string_view soundFolder) {
  // The program's start-up has read the files already (the engines' settings
  // come first); a later start, at a change of speed, reads them again.
  if (speechStarted_ || !configuration_.loaded()) configuration_.Reload();
  speechStarted_ = true;
  int32_t voiceSpeed = requestedSpeed;
  if (voiceSpeed < 1) voiceSpeed = ReadLeadingNumber("TRADUTOR", "VELOCIDADE");
  if (voiceSpeed < 1 || voiceSpeed > 5) voiceSpeed = kDefaultSpeed;
  speed_ = voiceSpeed;

  LoadVoiceSettings(voiceSpeed);
  int32_t code = diphoneVoice_.OpenDiphoneVoice(configuration_.SystemFile());
  if (code != 0) ReportVoiceFailure(code);

  sounds_.SetSoundFolders(ReadLettersFolder(), WithTrailingSeparator(std::string(soundFolder)));
  sounds_.ForgetRecordings();
  LoadVoiceSettings(voiceSpeed);
  StartEngineMode();
  voiceOpen_ = true;
  // A braille display that was not there, or was lost, is tried again.
  keyboard_.ConnectBrailleDisplay();
}

// Two plain lines, nothing spoken (there is no voice to speak them); the
// player reads them and presses Enter, and the program ends with a failure
// status. The lines also go to standard error, where they outlive the
// screen (a terminal's alternate screen is gone once the program ends).
void SpeechFrontEnd::ReportVoiceFailure(int32_t code) {
  const std::string errorLine = Utf8ToCp1252("Erro de inicialização: ") + std::to_string(code);
  const std::string databaseLine = Utf8ToCp1252("Banco de dados de voz: ") + diphoneVoice_.databaseName();
  std::ostream& out = screen_.out();
  out << errorLine << "\r\n" << std::flush;
  out << databaseLine << "\r\n" << std::flush;
  diphoneVoice_.CloseDiphoneVoice();
  WriteErrorLine(Cp1252ToUtf8(errorLine));
  WriteErrorLine(Cp1252ToUtf8(databaseLine));
  try {
    char line[256];
    screen_.ReadTextLine(line, sizeof line);
    window_.CloseConsole();
  } catch (const ProgramExit&) {
  }
  throw ProgramExit{kStartFailureExitCode};
}

// Without an engine, or when it does not start, the built-in voice speaks.
// The front end always speaks aloud: its start passes no output file.
void SpeechFrontEnd::StartEngineMode() {
  engineInUse_ = false;
  EngineSettings settings = ReadEngineSettings();
  if (!settings.useEngine) return;
  engineKind_ = settings.kind;
  if (engine_) {
    engineInUse_ = engine_->EngineStart(settings.voice, settings.rate, settings.pitch,
                                        settings.kind, "");
  }
}

// In engine mode the engine's own speech counts in every busy test.
// An idle engine may have lost texts: the built-in voice says them now.
bool SpeechFrontEnd::EngineSpeaking() {
  if (engineInUse_ && engine_ && engine_->EngineBusy(false)) return true;
  SpeakLostTexts();
  return false;
}

// The Quiva engine (kind 3) is always told to stop; the others only while
// they speak.
void SpeechFrontEnd::StopEngine() {
  if (!engineInUse_ || !engine_) return;
  if (EngineSpeaking() || engineKind_ == 3) engine_->EngineStop();
}

void SpeechFrontEnd::ShutDownSpeech() {
  DepthGuard inside(depth_);
  voiceOpen_ = false;
  WaitWhileBusy();
  sounds_.StopSpeech();
  if (engineInUse_) {
    if (engine_) engine_->EngineShutdown();
    engineInUse_ = false;
  }
  diphoneVoice_.CloseDiphoneVoice();
}

}  // namespace zb
