#pragma once
// zembra-say's speaking modes, apart from its command line.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/configuration.h"

namespace zb {
class DiphoneVoice;
class LetterRules;
}

namespace zb::say {

// Where the front end's speech goes.
enum class SayOutput {
  AudioDevice,  // the sound device (the window backend, kept invisible)
  WaveFile,     // a WAV file, streamed as it is made; nothing else is loaded
  Nowhere,      // nowhere (the unit trace is what is wanted)
};

struct SayRequest {
  SayOutput output = SayOutput::AudioDevice;
  std::string waveFile;  // for SayOutput::WaveFile
  int32_t speed = 0;     // 1..5, or 0 for the configured speed
  std::string windowModule;  // for SayOutput::AudioDevice: the layout's
  // When set, loads the rule files given on the command line over those of
  // the voice's folder.
  std::function<bool(LetterRules&)> replaceRules;
  // When set, called with the opened voice before it speaks (the unit trace).
  std::function<void(DiphoneVoice&)> prepareVoice;
};

// The sample rate of the WAV files written.
inline constexpr uint32_t kSayWaveRate = 22050;

// Speaks `cp1252Text` the way the program does: through the speech front
// end's SpeakText (numbers in recorded words, "www" spelled, punctuation
// with its sound and pause, the speech log the configuration names), at the
// requested or configured speed. Returns the exit code.
int SayThroughFrontEnd(Configuration& configuration, const SayRequest& request,
                       const std::string& cp1252Text);

}  // namespace zb::say
