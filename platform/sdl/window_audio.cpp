#include "platform/sdl/window_audio.h"

#include <utility>

#include "platform/alsa/alsa_audio.h"
#include "platform/sdl/sdl_audio.h"

namespace zb {

WindowAudioDevice::WindowAudioDevice(std::function<void(const Event&)> post, std::string pcmName)
    : post_(post),
      alsa_(std::make_unique<AlsaAudioDevice>(std::move(post), std::move(pcmName), -1, true)) {}

WindowAudioDevice::~WindowAudioDevice() = default;

// Nothing has been handed to the ALSA device before the choice, so dropping
// it for SDL loses no slot.
AudioDevice& WindowAudioDevice::Chosen() {
  if (chosen_ != nullptr) return *chosen_;
  if (alsa_->PcmOpened()) {
    chosen_ = alsa_.get();
  } else {
    alsa_.reset();
    sdl_ = CreateSdlAudioDevice(post_);
    chosen_ = sdl_.get();
  }
  return *chosen_;
}

AudioOpenResult WindowAudioDevice::OpenStream(const AudioFormat& format) {
  if (!IsPlayableFormat(format)) return AudioOpenResult::BadFormat;
  return Chosen().OpenStream(format);
}

void WindowAudioDevice::CloseStream() {
  if (chosen_ != nullptr) chosen_->CloseStream();
}

bool WindowAudioDevice::StreamOpen() const { return chosen_ != nullptr && chosen_->StreamOpen(); }

void WindowAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  Chosen().QueueSlot(data, length, slot);
}

void WindowAudioDevice::Reset() {
  if (chosen_ != nullptr) chosen_->Reset();
}

void WindowAudioDevice::Beep() { Chosen().Beep(); }

void WindowAudioDevice::PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) {
  Chosen().PlayLoopingTone(frequencyHz, durationMs);
}

void WindowAudioDevice::PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) {
  Chosen().PlayLoop(samples, length, sampleRate);
}

uint64_t WindowAudioDevice::SoundEndNs() const {
  return chosen_ != nullptr ? chosen_->SoundEndNs() : 0;
}

}  // namespace zb
