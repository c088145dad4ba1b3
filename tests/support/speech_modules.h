#pragma once
// The speech modules in the order the program creates them, over a platform
// and a configuration the caller owns: the stack the tests' rigs and the
// benchmarks speak through.
#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/configuration.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb::test {

struct SpeechModuleStack {
  SpeechModuleStack(Platform& platform, Configuration& configuration)
      : console(platform, configuration),
        waveOut(platform, console.events()),
        sounds(platform, console.events(), waveOut, console.screen().out(), console.screen().in()),
        voice(sounds, random, configuration.paths()),
        numbers(sounds, voice.recordedSounds(), voice.voiceLettersFolder(), platform.clock()),
        frontEnd(platform, console.events(), console.screen(), console.keyboard(),
                 console.window(), waveOut, sounds, voice.letterRules(), voice, numbers, random,
                 configuration) {}

  Console console;
  WaveOut waveOut;
  SoundImages sounds;
  RandomGenerator random;
  DiphoneVoice voice;
  NumberSpeaker numbers;
  SpeechFrontEnd frontEnd;
};

}  // namespace zb::test
