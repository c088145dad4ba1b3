#include "tools/zembra-say/front_end_say.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ini_file.h"
#include "tradutor/diphone_voice.h"

#ifdef ZB_SAY_AUDIO
#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/number_speaker.h"
#endif

namespace zb::say {
namespace {

// A key of ZEMBRA.INI from the first file that has it, as the front end
// reads them: the system folder's, the start folder's, the data root's.
std::string ConfigValue(const Paths& paths, const std::string& key) {
  for (const std::string& folder : {paths.systemDir, paths.startDir, paths.dataRoot}) {
    if (folder.empty()) continue;
    std::string value = ReadProfileStringFile(JoinPath(folder, "ZEMBRA.INI"), "SINTETIZADOR", key, "", 32);
    if (!value.empty()) return value;
  }
  return "";
}

}  // namespace

void ApplySpeed(const Paths& paths, int32_t speed, DiphoneVoice& voice) {
  if (speed < 1 || speed > 5) return;
  const std::string n = std::to_string(speed);
  auto number = [&](const char* key, int fallback) {
    const std::string value = ConfigValue(paths, key + n);
    return value.empty() ? fallback : std::atoi(value.c_str());
  };
  const std::string database = ConfigValue(paths, "DIFONES" + n);
  if (!database.empty()) voice.SetDatabaseName(database.substr(0, 8));
  voice.SetDiphoneParameters(number("CORTEFON", 400), number("SOBRAFON", 0), number("INTERPAL", 100));
}

int SpeakThroughFrontEnd(const Paths& paths, int32_t speed,
                         const std::function<bool(LetterRules&)>& replaceRules,
                         const std::string& cp1252Text) {
#ifdef ZB_SAY_AUDIO
  // The console the speech waits through is kept invisible: a voice author
  // runs this from a shell and wants the shell left as it is.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<Platform> platform = CreateWindowPlatform();
  Console console(*platform, paths);
  WaveOut waveOut(*platform, console);
  SoundImages sounds(console, waveOut);
  RandomGenerator random;
  DiphoneVoice voice(sounds, random, paths);
  NumberSpeaker numbers(sounds, voice.recordedSounds(), voice.voiceLettersFolder(),
                        platform->clock());
  SpeechFrontEnd frontEnd(*platform, console, waveOut, sounds, voice.letterRules(), voice, numbers,
                          random, paths);
  // When the voice cannot open, the front end shows two lines and waits for
  // Enter in its window; here there is none, so the shell is told instead.
  frontEnd.LoadVoiceSettings(speed >= 1 && speed <= 5 ? speed : 3);
  if (speed < 1 || speed > 5) {
    const int32_t configured = std::atoi(frontEnd.ReadConfigValue("TRADUTOR", "VELOCIDADE").c_str());
    if (configured >= 1 && configured <= 5) frontEnd.LoadVoiceSettings(configured);
  }
  if (const int32_t code = voice.OpenDiphoneVoice(); code != 0) {
    std::fprintf(stderr, "zembra-say: the built-in voice did not open (code %d), database %s\n", code,
                 voice.databaseName().c_str());
    return 1;
  }
  frontEnd.StartSpeech(speed, "");
  if (replaceRules && !replaceRules(voice.letterRules())) return 1;
  frontEnd.SpeakText(cp1252Text);
  sounds.WaitWhileBusy();
  return 0;
#else
  (void)paths;
  (void)speed;
  (void)replaceRules;
  (void)cp1252Text;
  std::fprintf(stderr, "zembra-say: built without audio output; use -w FILE\n");
  return 1;
#endif
}

}  // namespace zb::say
