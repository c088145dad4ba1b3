/*
 * Forwards sound calls to one device, ALSA or the fallback, picked once and kept in `chosen_`.
 * Calls that can start sound go through `Chosen()`, which may block until the PCM has been tried;
 * closing, resetting and queries never force the choice.
 */
#include "platform/alsa/alsa_or_fallback_audio.h"

#include <utility>

#include "platform/alsa/alsa_audio.h"

namespace zb {

// -1 leaves no input descriptor to watch; `true` starts the PCM attempt now, which `PcmOpened` and
// `PcmTriedWithin` rely on.
AlsaOrFallbackAudioDevice::AlsaOrFallbackAudioDevice(std::function<void(const Event&)> post,
                                                     std::string pcmName,
                                                     std::function<AudioDevice&()> fallback)
    : alsa_(std::make_unique<AlsaAudioDevice>(std::move(post), std::move(pcmName), -1, true)),
      fallback_(std::move(fallback)) {}

// Defined here because `unique_ptr` needs the complete `AlsaAudioDevice` to delete it.
AlsaOrFallbackAudioDevice::~AlsaOrFallbackAudioDevice() = default;

// Nothing has been handed to the ALSA device before the choice, so dropping
// it for the fallback loses no slot. The fallback is asked for outside the
// lock: it may wait for a load that is itself waiting in WaitForPcmTry.
AudioDevice& AlsaOrFallbackAudioDevice::Chosen() {
  if (chosen_ != nullptr) return *chosen_;
  {
    std::lock_guard lock(choiceMutex_);
    if (alsa_->PcmOpened()) {
      chosen_ = alsa_.get();
      return *chosen_;
    }
    // Null from here on tells `PlaysThroughAlsa` of the fallback and lets `WaitForPcmTry` return
    // at once.
    alsa_.reset();
  }
  chosen_ = &fallback_();
  return *chosen_;
}

void AlsaOrFallbackAudioDevice::WaitForPcmTry(std::chrono::milliseconds limit) {
  // Held through the wait, so `Chosen()` cannot destroy the ALSA device meanwhile.
  std::lock_guard lock(choiceMutex_);
  if (alsa_ != nullptr) alsa_->PcmTriedWithin(limit);
}

AudioOpenResult AlsaOrFallbackAudioDevice::OpenStream(const AudioFormat& format) {
  // Checked before choosing: 500 Hz, say, gives BadFormat without asking for the fallback.
  if (!IsPlayableFormat(format)) return AudioOpenResult::BadFormat;
  return Chosen().OpenStream(format);
}

void AlsaOrFallbackAudioDevice::CloseStream() {
  if (chosen_ != nullptr) chosen_->CloseStream();
}

bool AlsaOrFallbackAudioDevice::StreamOpen() const {
  return chosen_ != nullptr && chosen_->StreamOpen();
}

void AlsaOrFallbackAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  Chosen().QueueSlot(data, length, slot);
}

void AlsaOrFallbackAudioDevice::Reset() {
  // Before the choice no slot has been queued, so none needs reporting done.
  if (chosen_ != nullptr) chosen_->Reset();
}

void AlsaOrFallbackAudioDevice::Beep() { Chosen().Beep(); }

void AlsaOrFallbackAudioDevice::PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) {
  Chosen().PlayLoopingTone(frequencyHz, durationMs);
}

void AlsaOrFallbackAudioDevice::PlayLoop(const uint8_t* samples, size_t length,
                                         uint32_t sampleRate) {
  Chosen().PlayLoop(samples, length, sampleRate);
}

uint64_t AlsaOrFallbackAudioDevice::SoundEndNs() const {
  return chosen_ != nullptr ? chosen_->SoundEndNs() : 0;
}

}  // namespace zb
