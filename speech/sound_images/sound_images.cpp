#include "speech/sound_images/sound_images.h"

#include "audio/wave_out.h"
#include "platform/event_pump.h"
#include "platform/error_lines.h"
#include "platform/file_contents.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace zb {

SoundImages::SoundImages(Platform& platform, EventPump& pump, WaveOut& waveOut, std::ostream& out,
                         std::istream& in)
    : platform_(platform), pump_(pump), waveOut_(waveOut), errorPrompt_(out, in, waveOut) {}

void SoundImages::SetSoundFolders(std::string lettersFolder, std::string soundFolder) {
  lettersFolder_ = std::move(lettersFolder);
  soundFolder_ = std::move(soundFolder);
}

void SoundImages::PlayWaveAndWait(const uint8_t* image, size_t size) {
  if (silenced_) return;
  WaitPendingSpeech();
  waveOut_.PlayWaveImage(image, size);
  WaitWhileBusy();
}

// "_" names are recorded letters and words; other names are plain sounds.
// A missing or unusable file plays nothing.
void SoundImages::PlaySoundName(std::string_view name) {
  if (name.empty()) return;
  WaitPendingSpeech();
  const std::string& folder = name.front() == '_' ? lettersFolder_ : soundFolder_;
  std::string path = folder;
  path.append(name);
  path.append(".wav");
  PlayRecording(NormalizeSeparators(path));
}

void SoundImages::PlayRecording(const std::string& path) {
  if (silenced_) return;
  const CachedFile file = recordings_.Read(path);
  if (!file.contents) {
    if (file.problem == FileProblem::Missing) return;
    FileRead read;
    read.problem = file.problem;
    read.error = file.error;
    WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, kMaxRecordingBytes));
    return;
  }
  const int32_t result = waveOut_.PlayWaveBytes(*file.contents);
  if (result == wave_error::kUnreadable) {
    WriteErrorLineOnce(path + ": damaged recording: not a WAV file with sample data");
  } else if (result == wave_error::kBadFormat) {
    WriteErrorLineOnce(path + ": damaged recording: a sample format the audio output cannot play");
  }
}

// A key that arrives while a sound plays stops everything; the key stays
// queued so that the caller reads it next. Silence ends the wait the same way.
bool SoundImages::SpeechBusy() {
  if (pump_.KeyWaiting() || silenced_) {
    StopSpeech();
    return false;
  }
  const bool playing = waveOut_.SoundPlaying();
  const bool engineSpeaking = engine_ && engine_->EngineSpeaking();
  return playing || engineSpeaking;
}

void SoundImages::WaitMessage() { pump_.WaitMessage(); }

// Every wait for silence: a busy test, then sleep until the next message (a
// finished slot, a key) rather than spin.
void SoundImages::WaitWhileBusy() {
  while (SpeechBusy()) pump_.WaitMessage();
}

void SoundImages::StopSpeech() {
  waveOut_.StopSound();
  stopRequested_ = true;
  if (engine_) engine_->StopEngine();
  // No handler gives this message a meaning: it wakes a loop that waits.
  Event wake;
  wake.type = EventType::Message;
  wake.message = kStopSpeechMessage;
  platform_.PostEvent(wake);
}

void SoundImages::WaitPendingSpeech() {
  if (!pendingEngineSpeech_) return;
  WaitWhileBusy();
  pendingEngineSpeech_ = false;
}

}  // namespace zb
