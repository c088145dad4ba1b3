#pragma once
// A sound device that plays on ALSA (the device the terminal plays through
// too: a reset drops what the sound server holds, so a key silences speech
// at once) where ALSA opens a PCM, and on a fallback device otherwise (a
// sound server ALSA is not routed to). The PCM is opened on the ALSA
// device's thread as this device is made; the choice is made at the first
// sound, by which time it is known. The fallback is asked for only then, so
// a program whose fallback lives in a module still loading need not wait
// for it while ALSA plays.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

class AlsaAudioDevice;

class AlsaOrFallbackAudioDevice : public AudioDevice {
 public:
  // `pcmName` as for AlsaAudioDevice ("default": the system's PCM).
  // `fallback` gives the device to play on when no PCM opened; it must
  // outlive this device.
  AlsaOrFallbackAudioDevice(std::function<void(const Event&)> post, std::string pcmName,
                            std::function<AudioDevice&()> fallback);
  ~AlsaOrFallbackAudioDevice() override;
  AlsaOrFallbackAudioDevice(const AlsaOrFallbackAudioDevice&) = delete;
  AlsaOrFallbackAudioDevice& operator=(const AlsaOrFallbackAudioDevice&) = delete;

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override;
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override;
  void Beep() override;
  void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) override;
  void PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) override;
  uint64_t SoundEndNs() const override;

  // Waits, at most `limit`, until the PCM has been tried. Safe on any
  // thread. While ALSA opens the PCM it reads its configuration and looks
  // up and loads its plugins, each under the dynamic loader's lock; a
  // library loaded meanwhile on another thread would hold that lock and
  // delay the first sound, so such a load waits here first.
  void WaitForPcmTry(std::chrono::milliseconds limit);

  // False once the device has fallen back.
  bool PlaysThroughAlsa() const { return chosen_ == nullptr || alsa_ != nullptr; }

 private:
  AudioDevice& Chosen();

  std::mutex choiceMutex_;  // `alsa_` while the choice is not made
  std::unique_ptr<AlsaAudioDevice> alsa_;
  std::function<AudioDevice&()> fallback_;
  AudioDevice* chosen_ = nullptr;  // made at the first call that plays
};

}  // namespace zb
