#pragma once
// The real sound device on SDL2 audio. Falls back to a silent device in
// process when no sound device can be opened (said once on standard error).
#include <functional>
#include <memory>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::function<void(const Event&)> post);

}  // namespace zb
