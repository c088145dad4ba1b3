#pragma once
// The small operations every spoken output waits on: the WAV image header,
// playing an image or a named sound and waiting for its end, the busy test
// and the stop that a waiting key triggers. The sound device's errors are
// shown to the player from here.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_cache.h"
#include "speech/sound_images/device_error_prompt.h"
#include "tradutor/sound_sink.h"
#include "tradutor/wave_image.h"  // MakeWaveHeader

namespace zb {

class Console;
class WaveOut;

constexpr uint32_t kStopSpeechMessage = 1123;  // WM_USER + 99

class SoundImages : public SoundSink {
 public:
  SoundImages(Console& console, WaveOut& waveOut);

  void PlayWaveAndWait(const uint8_t* image, size_t size) override;
  void PlaySoundName(std::string_view name) override;
  bool SpeechBusy() override;
  // Blocks until the next window message, so that the voice's loops on
  // SpeechBusy sleep between tests instead of spinning.
  void WaitMessage() override;
  void WaitWhileBusy();
  void StopSpeech();
  void WaitPendingSpeech();
  // Named sounds are read once and kept (spelling plays one per letter);
  // this lets go of them, so that the next plays read the files again.
  void ForgetRecordings() { recordings_.Clear(); }

  std::string lettersFolder;  // with a trailing separator once set
  std::string soundFolder;
  bool pendingEngineSpeech = true;
  bool stopRequested = false;

  // Engine mode plugs in here (the engine dispatcher): its own busy test and
  // stop. Unset while no external engine is in use.
  std::function<bool()> engineBusy;
  std::function<void()> engineStop;

 private:
  Console& console_;
  WaveOut& waveOut_;
  DeviceErrorPrompt errorPrompt_;
  FileCache recordings_;
};

}  // namespace zb
