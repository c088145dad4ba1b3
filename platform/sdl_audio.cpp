#include "platform/sdl_audio.h"

#include "platform/headless_audio.h"

namespace zb {

// Placeholder until the SDL audio backend exists: plays nothing.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::function<void(const Event&)> post) {
  return std::make_unique<HeadlessAudioDevice>(std::move(post));
}

}  // namespace zb
