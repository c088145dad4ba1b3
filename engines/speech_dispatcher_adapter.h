#pragma once
// The engines of kinds 5 and 54, with the behaviour of the newer speech
// interface's voices: a voice chosen by number from the installed voices (a
// number out of range gives the first voice at the normal rate), texts
// spoken in the background, completion learnt by a short wait, and a stop
// that purges everything queued.
//
// Kind 5 runs Speech Dispatcher (through libspeechd, in our helper process):
// the voices are the daemon's voice types in its order (MALE1, MALE2, ...,
// each a voice of the module the user configured, speaking Brazilian
// Portuguese), and the rate -10..10 is scaled to the daemon's -100..100; the daemon plays the audio itself and cannot
// write a WAV file (a start with an output file fails). Kind 54 runs
// espeak-ng in the helper, with the voices in the order of kind 4 and our
// audio output playing the samples.
#include <cstdint>
#include <string>

#include "engines/helper_voice_adapter.h"

namespace zb {

// What runs behind the adapter in the helper: Speech Dispatcher (kind 5) or
// espeak-ng (kind 54).
enum class VoiceLibrary { SpeechDispatcher, Espeak };

class SpeechDispatcherAdapter : public HelperVoiceAdapter {
 public:
  SpeechDispatcherAdapter(Platform& platform, EventPump& pump, WaveOut& waveOut,
                          VoiceLibrary library, std::string helper);

  bool EngineStart(int32_t voice, int32_t speed, int32_t pitch, int32_t kind,
                   const std::string& outputFile) override;
  void EngineShutdown() override;
  void EngineSpeak(std::string_view text) override;
  bool EngineBusy(bool textOnly) override;
  void EngineStop() override;

  // The voice and rate the last start chose.
  const std::string& voiceName() const { return voiceName_; }
  int32_t rate() const { return rate_; }

 private:
  bool Complete();

  Platform& platform_;
  VoiceLibrary library_;
  std::string voiceName_;
  int32_t rate_ = 0;
};

}  // namespace zb
