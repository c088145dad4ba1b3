#pragma once
// The layer programs call to talk to the player: it reads ZEMBRA.INI, opens
// the built-in voice, speaks texts piece by piece (numbers in recorded words,
// words through the letter-to-sound rules and the diphone voice, everything
// else as recorded character sounds), plays clicks, beeps and dial tones, and
// reads keys with spoken echo. Every wait is cut short by a waiting key.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/history_keys.h"
#include "platform/event_pump.h"
#include "speech/sound_images/engine_slot.h"
#include "speech/speech_history.h"

namespace zb {

class Platform;
class ConsoleWindow;
class Keyboard;
class TextScreen;
class WaveOut;
class SoundImages;
class LetterRules;
class DiphoneVoice;
class NumberSpeaker;
class RandomGenerator;
class Configuration;
struct Paths;
struct SpokenPiece;
enum class SpokenPause : uint8_t;
class SpeechLog;
class SpeechEngine;

// The [TRADUTOR] SAPI flag and the [SERVFALA] keys, read when speech starts;
// what an external engine is started with.
struct EngineSettings {
  bool useEngine = false;  // [TRADUTOR] SAPI
  int32_t voice = 0;       // [SERVFALA] VOZ
  int32_t rate = 0;        // [SERVFALA] VELOCIDADE (0 when above 10 and kind is not 4)
  int32_t pitch = 0;       // [SERVFALA] TOM
  int32_t kind = 0;        // [SERVFALA] TIPOSAPI
};

// It also keeps the speech history (the texts SpeakText was given) and
// answers its keys, Alt+Up, Alt+Down and Alt+Insert, which the console takes
// before its key queue. It is the sound helpers' engine slot: their waits
// and stops reach the external engine through it.
class SpeechFrontEnd final : public HistoryKeys, private EngineSlot {
 public:
  // Constructing the front end is its module start-up step: echo on, the
  // start folder recorded, and the click noise drawn from the generator
  // (65 draws). Build it after the console, the audio output and the voices.
  // The speech settings come from `configuration`, read again at each start
  // of speech; the speech log is the one it names.
  SpeechFrontEnd(Platform& platform, EventPump& pump, TextScreen& screen, Keyboard& keyboard,
                 ConsoleWindow& window, WaveOut& waveOut, SoundImages& sounds,
                 LetterRules& letterRules, DiphoneVoice& diphoneVoice, NumberSpeaker& numberSpeaker,
                 RandomGenerator& random, Configuration& configuration);
  ~SpeechFrontEnd() override;
  SpeechFrontEnd(const SpeechFrontEnd&) = delete;
  SpeechFrontEnd& operator=(const SpeechFrontEnd&) = delete;

  // --- Configuration and start-up ---
  // Configuration::ReadConfigValue, for the modules that are handed only
  // the front end.
  std::string ReadConfigValue(std::string_view section, std::string_view key);
  void LoadVoiceSettings(int32_t speed);
  void SetSpeechParameters(int32_t cut, int32_t minimumKept, int32_t wordPause,
                           bool cutPeriods, bool fastPlayback);
  // Reads the configuration (the files again, except at the first start
  // when they were read earlier in the same start-up) and opens the
  // built-in voice. When the voice cannot be opened, shows two lines,
  // reads a line and ends the program (ProgramExit through
  // ConsoleWindow::CloseConsole).
  void StartSpeech(int32_t speed, std::string_view soundFolder);
  void ShutDownSpeech();
  EngineSettings ReadEngineSettings();

  // --- Speaking ---
  void WriteSpoken(std::string_view text);
  void WriteLineSpoken(std::string_view text);
  void SpeakText(std::string_view text);
  void SpellText(std::string_view text);
  void SpeakCharSound(uint8_t code);
  uint8_t ReadKeySpoken();
  void Click();
  void Beep();
  void PlayDialTones(std::string_view text);
  void PauseUnlessKey(uint32_t milliseconds);
  // Plays a named sound ("_DEL", "_VELOC") and logs it.
  void PlaySoundName(std::string_view name);
  static std::string UpperCaseText(std::string_view text);

  // --- Speech history ---
  // Alt+Up says the text before the one said last (the newest first),
  // Alt+Down the one after, Alt+Insert copies it; past either end a beep.
  // What a key asks for is said at the next safe point: at once while the
  // program waits for a key, else when the speaking operation in progress
  // has stopped. A text said again is logged after "history <position>".
  bool HistoryKeyDown(uint8_t virtualKey) override;
  void LeaveHistory() override { history_.Leave(); }
  void KeyWaitIdle() override;
  const SpeechHistory& history() const { return history_; }

  // Sends the speech log to `path` instead of the configuration's.
  void OpenSpeechLog(const std::string& path);
  // Logs what another module did that a listener would notice: the braille
  // mode's tones ("tone 800") and its changes ("braille 1").
  void LogOther(std::string_view kind, int32_t value);

  // --- Module state ---
  const std::string& startDir() const { return startDir_; }  // no trailing separator
  int32_t pausePeriod() const { return pausePeriod_; }  // ms after ". "
  int32_t pauseComma() const { return pauseComma_; }    // ms after ", " or "- "
  int32_t pauseColon() const { return pauseColon_; }    // ms after ":", ";", "(" or ")"
  // Whether the line editor speaks each typed character.
  bool echoTyped() const { return echoTyped_; }
  void SetEchoTyped(bool on) { echoTyped_ = on; }
  int32_t speed() const { return speed_; }  // the speed speech was last started with (1..5)
  // The external engine: whether it speaks now, and its kind ([SERVFALA]
  // TIPOSAPI when it was last started).
  bool engineInUse() const { return engineInUse_; }
  int32_t engineKind() const { return engineKind_; }
  // The external engine (the engine dispatcher) plugs in here, before
  // StartSpeech; without one the built-in voice speaks everything.
  void SetEngine(SpeechEngine* engine) { engine_ = engine; }

  // 44-byte header + 256 samples: 64 noise samples, then silence.
  static constexpr size_t kClickImageSize = 44 + 256;
  const std::array<uint8_t, kClickImageSize>& clickImage() const { return clickImage_; }

 private:
  enum class HistoryRequest : uint8_t { kNone, kSay, kBeep };
  // Runs one of the public speaking operations. Speech history requests are
  // said before the outermost one starts and after it ends, never inside it.
  template <typename Body>
  void Speaking(Body&& body) {
    if (depth_ == 0) SayHistoryRequests();
    {
      DepthGuard inside(depth_);
      body();
    }
    if (depth_ == 0) SayHistoryRequests();
  }
  struct DepthGuard {
    explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int32_t& depth_;
  };
  void SayHistoryRequests();
  void OpenVoices(int32_t requestedSpeed, std::string_view soundFolder);
  void SpeakUnrecorded(std::string_view text);
  void PlayBeepSound();
  void PlayDialToneSequence(std::string_view text);
  void MakeClick();
  void StartEngineMode();
  bool EngineSpeaking() override;
  void StopEngine() override;
  void SpeakWithEngine(std::string_view text);
  // Speaks what the engine lost with the built-in voice (not again from
  // within that speech).
  void SpeakLostTexts();
  void SpeakWithBuiltInVoice(std::string_view text);
  void SayPiece(const SpokenPiece& piece);
  void SpeakNumber(std::string_view digits);
  void SpeakWords(std::string_view run);
  void PunctuationPause(uint8_t code, SpokenPause pause);
  void WaitWhileBusy();
  void Log(std::string_view kind, std::string_view text);
  int32_t ReadLeadingNumber(std::string_view section, std::string_view key);
  int32_t ReadNumberOrDefault(std::string_view section, std::string_view key, int32_t defaultValue);
  bool ReadConfigFlag(std::string_view section, std::string_view key);
  std::string ReadLettersFolder();
  [[noreturn]] void ReportVoiceFailure(int32_t code);

  Platform& platform_;
  EventPump& pump_;  // the sound waits need only the event loop
  TextScreen& screen_;
  Keyboard& keyboard_;
  ConsoleWindow& window_;
  WaveOut& waveOut_;
  SoundImages& sounds_;
  LetterRules& letterRules_;
  DiphoneVoice& diphoneVoice_;
  NumberSpeaker& numberSpeaker_;
  RandomGenerator& random_;
  Configuration& configuration_;
  const Paths& paths_;
  std::unique_ptr<SpeechLog> log_;
  std::string startDir_;
  int32_t pausePeriod_ = 0;
  int32_t pauseComma_ = 0;
  int32_t pauseColon_ = 0;
  bool echoTyped_ = true;
  int32_t speed_ = 0;
  bool speechStarted_ = false;  // StartSpeech has run once
  bool engineInUse_ = false;
  bool speakingLostTexts_ = false;
  int32_t engineKind_ = 4;
  SpeechEngine* engine_ = nullptr;
  std::array<uint8_t, kClickImageSize> clickImage_{};
  std::string phonemeBuffer_;
  SpeechHistory history_;
  HistoryRequest historyRequest_ = HistoryRequest::kNone;
  int32_t depth_ = 0;  // speaking operations in progress
  bool voiceOpen_ = false;
};

}  // namespace zb
