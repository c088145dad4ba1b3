#pragma once
// The external engines behind one engine. The engine is chosen at each
// start by its kind ([SERVFALA] TIPOSAPI): 3 the Quiva engine, 5 Speech
// Dispatcher, 54 espeak-ng with the behaviour of kind 5, and every other
// kind espeak-ng with the behaviour of kind 4. Every other operation goes to
// the engine the last start chose.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/speech_engine.h"
#include "platform/event_pump.h"

namespace zb {

class EspeakAdapter;
class Platform;
class SpeechDispatcherAdapter;
class WaveOut;

class EngineDispatcher final : public SpeechEngine, private MessageListener {
 public:
  static constexpr int32_t kQuivaKind = 3;
  static constexpr int32_t kSpeechDispatcherKind = 5;
  static constexpr int32_t kEspeakKind54 = 54;

  // `speechHelper`: the helper program the adapters start (the layout's).
  EngineDispatcher(Platform& platform, EventPump& pump, WaveOut& waveOut,
                   const std::string& speechHelper);
  ~EngineDispatcher() override;
  EngineDispatcher(const EngineDispatcher&) = delete;
  EngineDispatcher& operator=(const EngineDispatcher&) = delete;

  // Starts the engine of `kind`; when it runs, waits (pausing 50 ms between
  // tests) until it reports no text in progress. The active kind is set
  // first, so it keeps the kind even when the start fails.
  bool EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t kind,
                   const std::string& outputFile) override;
  void EngineShutdown() override;
  void EngineSpeak(std::string_view text) override;
  // Processes pending messages first, so the window stays responsive.
  bool EngineBusy(bool textOnly) override;
  void EngineStop() override;
  void OnMessage() override;
  // The active engine has given up after repeated failures.
  bool EngineFailed() const override;
  // The texts the active engine lost.
  std::vector<std::string> EngineTakeLostTexts() override;

  // The engine of kind 3, when the program has one.
  void SetQuivaEngine(SpeechEngine* quiva) { quiva_ = quiva; }
  // Any engine for a kind, for tests (replaces the built-in choice).
  void SetEngine(int32_t kind, SpeechEngine* engine);

  int32_t activeEngineKind() const { return activeEngineKind_; }

  EspeakAdapter& espeak() { return *espeak_; }
  SpeechDispatcherAdapter& speechDispatcher() { return *speechDispatcher_; }
  SpeechDispatcherAdapter& espeakKind54() { return *espeakKind54_; }

 private:
  SpeechEngine* EngineFor(int32_t kind);
  // Installed as the platform's message listener for the dispatcher's life.
  void MessageArrived() override { OnMessage(); }

  Platform& platform_;
  EventPump& pump_;
  std::unique_ptr<EspeakAdapter> espeak_;
  std::unique_ptr<SpeechDispatcherAdapter> speechDispatcher_;
  std::unique_ptr<SpeechDispatcherAdapter> espeakKind54_;
  SpeechEngine* quiva_ = nullptr;
  SpeechEngine* overrideEngine_ = nullptr;
  int32_t overrideKind_ = 0;
  SpeechEngine* active_ = nullptr;
  int32_t activeEngineKind_ = 4;
};

}  // namespace zb
