#pragma once
// The window backend's own sound device: the ALSA device the terminal plays
// through too, or SDL audio where ALSA opens no PCM (a sound server ALSA is
// not routed to). The program's window (platform/loading_window_platform.h)
// makes the same choice without the backend, with the backend's SDL audio
// as its fallback.
#include <functional>
#include <memory>
#include <string>

#include "platform/alsa/alsa_or_fallback_audio.h"

namespace zb {

class WindowAudioDevice final : public AlsaOrFallbackAudioDevice {
 public:
  // `pcmName` as for AlsaAudioDevice ("default": the system's PCM).
  WindowAudioDevice(std::function<void(const Event&)> post, std::string pcmName = "default");
  ~WindowAudioDevice() override;

 private:
  AudioDevice& SdlAudio(const std::function<void(const Event&)>& post);

  std::unique_ptr<AudioDevice> sdl_;
};

}  // namespace zb
