#include "platform/sdl/window_audio.h"

#include <utility>

#include "platform/sdl/sdl_audio.h"

namespace zb {

WindowAudioDevice::WindowAudioDevice(std::function<void(const Event&)> post, std::string pcmName)
    : AlsaOrFallbackAudioDevice(post, std::move(pcmName),
                                [this, post]() -> AudioDevice& { return SdlAudio(post); }) {}

// The ALSA device, in the base, is gone before SDL's is made and stops
// before SDL's goes away.
WindowAudioDevice::~WindowAudioDevice() = default;

AudioDevice& WindowAudioDevice::SdlAudio(const std::function<void(const Event&)>& post) {
  if (!sdl_) sdl_ = CreateSdlAudioDevice(post);
  return *sdl_;
}

}  // namespace zb
