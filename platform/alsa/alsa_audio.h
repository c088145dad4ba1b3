#pragma once
// The sound device on ALSA (the system's default PCM, which a sound server,
// when there is one, takes over), with nothing of a window system loaded;
// the terminal and the window backends both play through it. One thread of its own feeds the PCM a period of
// 256 frames at a time from the queued slots, with the tones mixed in. When
// no PCM opens, the same thread takes the sound at the device's pace without
// playing it (said once on standard error), so the program keeps its timing.
//
// A reset drops what the PCM (and so the sound server) holds, so a key that
// stops speech silences it within a few milliseconds.
//
// A key silences the sound at once: the terminal backend calls `HoldForKey`
// on the first byte of a key, before the key is decoded; what the PCM holds
// is dropped and nothing more plays until the key has been handed on.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

// Frames per period: 256 at 11025 Hz is about 23 ms, so a key silences
// speech within one period.
constexpr uint32_t kAlsaPeriodFrames = 256;

class AlsaAudioDevice final : public AudioDevice {
 public:
  // `pcmName` empty: no PCM at all, the sound is only paced (tests). While
  // sound plays, a byte becoming readable on `inputFd` (the terminal's input,
  // -1 for none) holds it at once, before the program has read the key.
  // `openAtStart`: the thread opens the PCM as soon as it starts, so that
  // `PcmOpened` can tell early whether ALSA plays at all.
  AlsaAudioDevice(std::function<void(const Event&)> post, std::string pcmName = "default",
                  int inputFd = -1, bool openAtStart = false);
  ~AlsaAudioDevice() override;
  AlsaAudioDevice(const AlsaAudioDevice&) = delete;
  AlsaAudioDevice& operator=(const AlsaAudioDevice&) = delete;

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override;
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override;
  void Beep() override;
  void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) override;
  void PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) override;

  // Made with `openAtStart`: waits until the thread has tried the PCM and
  // tells whether it opened (nothing said on standard error either way).
  bool PcmOpened();
  // Made with `openAtStart`: waits at most `limit` for the thread to have
  // tried the PCM; true once it has (opened or not).
  bool PcmTriedWithin(std::chrono::milliseconds limit);

  // A key has begun to arrive: silence now, keep what is queued.
  void HoldForKey();
  // The key's bytes have been decoded. Without a key the sound goes on at
  // once; with one, the held sound is dropped (its slots come back) and the
  // hold ends at the next sound handed over (a stop or a reset ends it as
  // well).
  void KeyDecoded(bool gaveKey);

  uint64_t SoundEndNs() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zb
