#pragma once
// The window's sound device: the ALSA device the terminal plays through too
// (a reset drops what the sound server holds, so a key silences speech at
// once), or SDL audio where ALSA opens no PCM (a sound server ALSA is not
// routed to). The PCM is opened on the ALSA device's thread as the backend
// starts; the choice is made at the first sound, by which time it is known.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

class AlsaAudioDevice;

class WindowAudioDevice final : public AudioDevice {
 public:
  // `pcmName` as for AlsaAudioDevice ("default": the system's PCM).
  WindowAudioDevice(std::function<void(const Event&)> post, std::string pcmName = "default");
  ~WindowAudioDevice() override;
  WindowAudioDevice(const WindowAudioDevice&) = delete;
  WindowAudioDevice& operator=(const WindowAudioDevice&) = delete;

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override;
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override;
  void Beep() override;
  void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) override;
  void PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) override;
  uint64_t SoundEndNs() const override;

  // False once the device has fallen back to SDL audio.
  bool PlaysThroughAlsa() const { return chosen_ == nullptr || alsa_ != nullptr; }

 private:
  AudioDevice& Chosen();

  std::function<void(const Event&)> post_;
  std::unique_ptr<AlsaAudioDevice> alsa_;
  std::unique_ptr<AudioDevice> sdl_;
  AudioDevice* chosen_ = nullptr;  // made at the first call that plays
};

}  // namespace zb
