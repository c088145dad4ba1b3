#pragma once
// The small operations every spoken output waits on: the WAV image header,
// playing an image or a named sound and waiting for its end, the busy test
// and the stop that a waiting key triggers. The sound device's errors are
// shown to the player from here.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_cache.h"
#include "speech/sound_images/device_error_prompt.h"
#include "speech/sound_images/engine_slot.h"
#include "tradutor/sound_sink.h"
#include "tradutor/wave_image.h"  // MakeWaveHeader

namespace zb {

class EventPump;
class Platform;
class WaveOut;

constexpr uint32_t kStopSpeechMessage = 1123;  // WM_USER + 99

class SoundImages : public SoundSink {
 public:
  // The sound device's errors are shown on `out` and acknowledged on `in`
  // (the text streams bound to the screen).
  SoundImages(Platform& platform, EventPump& pump, WaveOut& waveOut, std::ostream& out,
              std::istream& in);

  void PlayWaveAndWait(const uint8_t* image, size_t size) override;
  void PlaySoundName(std::string_view name) override;
  // Plays the recording at `path` (read once, then kept) and waits for its
  // end. A missing file plays nothing; one that is not a regular file, too
  // large or not a playable WAV file plays nothing either and is named once
  // on standard error, so damaged voice data does not go unnoticed.
  void PlayRecording(const std::string& path);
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

  // Where "_" names (recorded letters and words) and other names are found;
  // each with a trailing separator.
  void SetSoundFolders(std::string lettersFolder, std::string soundFolder);
  const std::string& lettersFolder() const { return lettersFolder_; }
  const std::string& soundFolder() const { return soundFolder_; }

  // Speech was handed over without a wait: the next sound waits for its end
  // first (WaitPendingSpeech).
  void MarkSpeechPending() { pendingEngineSpeech_ = true; }
  bool speechPending() const { return pendingEngineSpeech_; }
  // Set by StopSpeech; a speaking loop clears it before it starts and ends
  // when it is set.
  bool stopRequested() const { return stopRequested_; }
  void ClearStopRequest() { stopRequested_ = false; }
  // A key the program does not see (a speech history key) stopped the
  // speech: until this is lifted nothing plays and every busy test ends, as
  // for a key waiting in the queue.
  void SetSilenced(bool silenced) { silenced_ = silenced; }
  bool silenced() const { return silenced_; }

  // Engine mode plugs in here (the speech front end, which holds the
  // engine): its busy test counts in every wait, and every stop stops it.
  void SetEngineSlot(EngineSlot* slot) { engine_ = slot; }

 private:
  Platform& platform_;
  EventPump& pump_;
  WaveOut& waveOut_;
  DeviceErrorPrompt errorPrompt_;
  FileCache recordings_;
  std::string lettersFolder_;
  std::string soundFolder_;
  bool pendingEngineSpeech_ = true;
  bool stopRequested_ = false;
  bool silenced_ = false;
  EngineSlot* engine_ = nullptr;
};

}  // namespace zb
