#include "tools/zembra-say/front_end_say.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/offline/offline_platform.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/number_speaker.h"

namespace zb::say {
namespace {

std::unique_ptr<Platform> MakePlatform(const SayRequest& request, OfflinePlatform*& offline) {
  offline = nullptr;
  if (request.output == SayOutput::AudioDevice) {
    // The console the speech waits through is kept invisible: a voice
    // author runs this from a shell and wants the shell left as it is.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return CreateDefaultPlatform(false, request.windowModule);
  }
  auto platform = std::make_unique<OfflinePlatform>(kSayWaveRate);
  offline = platform.get();
  return platform;
}

// The front end and the modules under it, built as the program builds them.
struct FrontEndRig {
  FrontEndRig(Platform& platform, Configuration& configuration)
      : configuration(configuration),
        console(platform, configuration),
        waveOut(platform, console.events()),
        sounds(platform, console.events(), waveOut, console.screen().out(), console.screen().in()),
        voice(sounds, random, configuration.paths()),
        numbers(sounds, voice.recordedSounds(), voice.voiceLettersFolder(), platform.clock()),
        frontEnd(platform, console.events(), console.screen(), console.keyboard(), console.window(),
                 waveOut, sounds, voice.letterRules(), voice, numbers, random, configuration) {}

  Configuration& configuration;

  Console console;
  WaveOut waveOut;
  SoundImages sounds;
  RandomGenerator random;
  DiphoneVoice voice;
  NumberSpeaker numbers;
  SpeechFrontEnd frontEnd;
};

// When the voice cannot open, the front end shows two lines and waits for
// Enter in its window; here there is none, so the shell is told instead.
bool OpenVoice(FrontEndRig& rig, int32_t speed) {
  int32_t voiceSpeed = speed;
  if (voiceSpeed < 1 || voiceSpeed > 5)
    voiceSpeed = std::atoi(rig.configuration.ReadConfigValue("TRADUTOR", "VELOCIDADE").c_str());
  rig.frontEnd.LoadVoiceSettings(voiceSpeed >= 1 && voiceSpeed <= 5 ? voiceSpeed : 3);
  if (const int32_t code = rig.voice.OpenDiphoneVoice(rig.configuration.SystemFile());
      code != 0) {
    std::fprintf(stderr, "zembra-say: the built-in voice did not open (code %d: %s), database %s\n",
                 code, code == 1 ? "folders or database missing" : "rule or exceptions file missing",
                 rig.voice.databaseName().c_str());
    return false;
  }
  return true;
}

}  // namespace

int SayThroughFrontEnd(Configuration& configuration, const SayRequest& request,
                       const std::string& cp1252Text) {
  OfflinePlatform* offline = nullptr;
  std::unique_ptr<Platform> platform = MakePlatform(request, offline);
  if (offline && request.output == SayOutput::WaveFile &&
      !offline->waveFile().StartFile(request.waveFile)) {
    std::fprintf(stderr, "zembra-say: cannot create the WAV file %s\n", request.waveFile.c_str());
    return 1;
  }
  FrontEndRig rig(*platform, configuration);
  if (!OpenVoice(rig, request.speed)) return 1;
  rig.frontEnd.StartSpeech(request.speed, "");
  if (request.replaceRules && !request.replaceRules(rig.voice.letterRules())) return 1;
  if (request.prepareVoice) request.prepareVoice(rig.voice);
  rig.frontEnd.SpeakText(cp1252Text);
  rig.sounds.WaitWhileBusy();
  if (offline && request.output == SayOutput::WaveFile && !offline->waveFile().Finish()) {
    std::fprintf(stderr, "zembra-say: cannot write the WAV file %s\n", request.waveFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zb::say
