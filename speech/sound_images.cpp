#include "speech/sound_images.h"

#include <cstring>

#include "audio/wave_out.h"
#include "console/console.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace zb {
namespace {

constexpr size_t kWaveHeaderSize = 44;

// The header every in-memory sound starts from: 8-bit mono at 11025 Hz, with
// unknown (all ones) sizes until MakeWaveHeader sets them.
constexpr uint8_t kWaveHeaderTemplate[kWaveHeaderSize] = {
    'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E',
    'f', 'm', 't', ' ', 16, 0, 0, 0,                 // format record size
    1, 0, 1, 0,                                      // PCM, 1 channel
    0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,              // 11025 Hz, 11025 bytes/s
    1, 0, 8, 0,                                      // block align 1, 8 bits
    'd', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF};

void WriteLe16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void WriteLe32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// The block alignment stays 1: every image built here is 8-bit mono.
void MakeWaveHeader(uint8_t* image, uint32_t dataLength, uint32_t sampleRate,
                    uint16_t bitsPerSample, uint16_t channels) {
  std::memcpy(image, kWaveHeaderTemplate, kWaveHeaderSize);
  WriteLe32(image + 4, dataLength + 36);
  WriteLe16(image + 22, channels);
  WriteLe32(image + 24, sampleRate);
  WriteLe32(image + 28, sampleRate * channels * (bitsPerSample / 8));
  WriteLe16(image + 34, bitsPerSample);
  WriteLe32(image + 40, dataLength);
}

SoundImages::SoundImages(Console& console, WaveOut& waveOut)
    : console_(console), waveOut_(waveOut) {}

void SoundImages::PlayWaveAndWait(const uint8_t* image, size_t size) {
  WaitPendingSpeech();
  waveOut_.PlayWaveImage(image, size);
  WaitWhileBusy();
}

// "_" names are recorded letters and words; other names are plain sounds.
void SoundImages::PlaySoundName(std::string_view name) {
  if (name.empty()) return;
  WaitPendingSpeech();
  const std::string& folder = name.front() == '_' ? lettersFolder : soundFolder;
  std::string path = folder;
  path.append(name);
  path.append(".wav");
  waveOut_.PlayWaveFile(NormalizeSeparators(path));
}

// A key that arrives while a sound plays stops everything; the key stays
// queued so that the caller reads it next.
bool SoundImages::SpeechBusy() {
  if (console_.KeyWaiting()) {
    StopSpeech();
    return false;
  }
  const bool playing = waveOut_.SoundPlaying();
  const bool engineSpeaking = engineBusy && engineBusy();
  return playing || engineSpeaking;
}

void SoundImages::WaitMessage() { console_.WaitMessage(); }

// Every wait for silence: a busy test, then sleep until the next message (a
// finished slot, a key) rather than spin.
void SoundImages::WaitWhileBusy() {
  while (SpeechBusy()) console_.WaitMessage();
}

void SoundImages::StopSpeech() {
  waveOut_.StopSound();
  stopRequested = true;
  if (engineStop) engineStop();
  // No handler gives this message a meaning: it wakes a loop that waits.
  Event wake;
  wake.type = EventType::Message;
  wake.message = kStopSpeechMessage;
  console_.platform().PostEvent(wake);
}

void SoundImages::WaitPendingSpeech() {
  if (!pendingEngineSpeech) return;
  WaitWhileBusy();
  pendingEngineSpeech = false;
}

}  // namespace zb
