#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/square_tone.h"

namespace zb {
namespace {

// Tones without a wave stream play on a device of this format.
constexpr AudioFormat kToneFormat{22050, 16, 1};
constexpr uint32_t kBeepHz = 1378;
constexpr uint32_t kBeepMs = 46;

struct QueuedSlot {
  const uint8_t* data = nullptr;
  size_t length = 0;
  size_t offset = 0;
  uintptr_t slot = 0;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(std::function<void(const Event&)> post);
  ~SdlAudioDevice() override;

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override { return streamOpen_; }
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override;
  void Beep() override;
  void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) override;
  void PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) override;
  uint64_t SoundEndNs() const override { return soundEndNs_.load(); }

 private:
  static void Callback(void* self, Uint8* stream, int length);
  void Fill(uint8_t* stream, size_t length);
  bool EnsureDevice(const AudioFormat& format);
  bool OpenSdlDevice(const AudioFormat& format);
  void FallBackToSilentDriver();
  bool DeviceLost() const;
  void CloseDevice();
  void PostDone(uintptr_t slot);
  void Lock() { if (device_ != 0) SDL_LockAudioDevice(device_); }
  void Unlock() { if (device_ != 0) SDL_UnlockAudioDevice(device_); }

  std::function<void(const Event&)> post_;
  bool subsystemInited_ = false;
  bool audioReady_ = false;   // an SDL audio driver is initialised
  bool fellBack_ = false;     // running on the silent driver
  bool lossSaid_ = false;     // a lost device has been reported
  SDL_AudioDeviceID device_ = 0;
  AudioFormat deviceFormat_;
  bool streamOpen_ = false;
  uintptr_t opening_ = 0;     // counts openings; the device id of WaveDone events
  // Shared with the audio thread, under the device lock.
  std::deque<QueuedSlot> slots_;
  SquareTone tone_;
  LoopingSound loop_;
  std::atomic<uint64_t> soundEndNs_{0};
};

SdlAudioDevice::SdlAudioDevice(std::function<void(const Event&)> post) : post_(std::move(post)) {
  // Signals are the program's own (platform/termination_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  subsystemInited_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  audioReady_ = subsystemInited_;
  if (!audioReady_) FallBackToSilentDriver();
}

SdlAudioDevice::~SdlAudioDevice() {
  CloseDevice();
  if (subsystemInited_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else if (audioReady_) {
    SDL_AudioQuit();
  }
}

void SdlAudioDevice::FallBackToSilentDriver() {
  if (fellBack_) return;
  fellBack_ = true;
  if (!lossSaid_) {
    std::fprintf(stderr, "No sound device could be opened (%s); continuing without sound.\n",
                 SDL_GetError());
  }
  SDL_AudioQuit();
  audioReady_ = SDL_AudioInit("dummy") == 0;
}

void SdlAudioDevice::PostDone(uintptr_t slot) {
  Event done;
  done.type = EventType::WaveDone;
  done.param1 = opening_;
  done.param2 = slot;
  post_(done);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
  static_cast<SdlAudioDevice*>(self)->Fill(stream, static_cast<size_t>(length));
}

// Runs on the audio thread with the device locked. A slot is done once all
// of it has been copied out; the sound itself ends one buffer later.
void SdlAudioDevice::Fill(uint8_t* stream, size_t length) {
  std::memset(stream, deviceFormat_.bitsPerSample == 8 ? 0x80 : 0, length);
  size_t at = 0;
  while (at < length && !slots_.empty()) {
    QueuedSlot& slot = slots_.front();
    const size_t n = std::min(length - at, slot.length - slot.offset);
    std::memcpy(stream + at, slot.data + slot.offset, n);
    at += n;
    slot.offset += n;
    if (slot.offset == slot.length) {
      PostDone(slot.slot);
      slots_.pop_front();
    }
  }
  // The buffer handed back now sounds for its own length; a reset cannot
  // take it back.
  if (at > 0) {
    const uint64_t frames = length / (deviceFormat_.bitsPerSample / 8 * deviceFormat_.channels);
    soundEndNs_ = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count()) +
                  frames * 1000000000 / deviceFormat_.sampleRate;
  }
  tone_.MixInto(stream, length, deviceFormat_);
  loop_.MixInto(stream, length, deviceFormat_);
}

bool SdlAudioDevice::OpenSdlDevice(const AudioFormat& format) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format.sampleRate);
  want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = SdlBufferFrames(format.sampleRate);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts, so the rates play exactly as given.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  deviceFormat_ = format;
  ++opening_;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// SDL disables a device that went away (the sound server ended, the card
// was unplugged) and goes on calling its callback in silence, so what was
// queued still comes back and nothing waits for it.
bool SdlAudioDevice::DeviceLost() const {
  return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

// A lost device is replaced at the next sound: by the default device again
// (another server or card), else by the silent driver; said once.
bool SdlAudioDevice::EnsureDevice(const AudioFormat& format) {
  if (DeviceLost()) {
    if (!lossSaid_) {
      std::fprintf(stderr, "The sound device was lost; continuing on another one or without sound.\n");
    }
    lossSaid_ = true;
    CloseDevice();
  }
  if (device_ != 0 && deviceFormat_ == format) return true;
  const uint32_t oldRate = deviceFormat_.sampleRate;
  CloseDevice();
  if (!audioReady_) return false;
  if (!OpenSdlDevice(format)) {
    FallBackToSilentDriver();
    if (!audioReady_ || !OpenSdlDevice(format)) return false;
  }
  if (tone_.Active() && oldRate != format.sampleRate) tone_.Rescale(format.sampleRate);
  return true;
}

void SdlAudioDevice::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  slots_.clear();
}

AudioOpenResult SdlAudioDevice::OpenStream(const AudioFormat& format) {
  if (!IsPlayableFormat(format)) return AudioOpenResult::BadFormat;
  // Without any driver the stream still "plays": slots come back at once.
  if (audioReady_ && !EnsureDevice(format)) return AudioOpenResult::Failed;
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  streamOpen_ = true;
  return AudioOpenResult::Ok;
}

// The SDL device stays open, paused: closing it waits for its thread (tens of
// ms), and pausing lets the buffer already handed to the driver play out, so
// the end of a sound is neither clipped nor delayed. A reset sound is already
// silent at the next buffer.
void SdlAudioDevice::CloseStream() {
  if (!streamOpen_) return;
  streamOpen_ = false;
  if (device_ == 0) return;
  Lock();
  slots_.clear();
  const bool toneOn = tone_.Active() || loop_.Active();
  Unlock();
  if (!toneOn) SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  if (!streamOpen_ || device_ == 0) {
    PostDone(slot);
    return;
  }
  Lock();
  slots_.push_back({data, length, 0, slot});
  Unlock();
}

void SdlAudioDevice::Reset() {
  Lock();
  for (const QueuedSlot& slot : slots_) PostDone(slot.slot);
  slots_.clear();
  Unlock();
}

void SdlAudioDevice::Beep() { PlayLoopingTone(kBeepHz, kBeepMs); }

void SdlAudioDevice::PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) {
  if (frequencyHz == 0) {
    Lock();
    tone_.Stop();
    Unlock();
    if (!streamOpen_ && device_ != 0) SDL_PauseAudioDevice(device_, 1);
    return;
  }
  if (device_ == 0 && (!audioReady_ || !EnsureDevice(kToneFormat))) return;
  const uint64_t frames = uint64_t{durationMs} * deviceFormat_.sampleRate / 1000;
  Lock();
  tone_.Start(frequencyHz, durationMs == 0 ? 0 : std::max<uint64_t>(frames, 1),
              deviceFormat_.sampleRate);
  Unlock();
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) {
  if (samples == nullptr || length == 0) {
    Lock();
    loop_.Stop();
    const bool toneOn = tone_.Active();
    Unlock();
    if (!streamOpen_ && !toneOn && device_ != 0) SDL_PauseAudioDevice(device_, 1);
    return;
  }
  if (device_ == 0 && (!audioReady_ || !EnsureDevice(kToneFormat))) return;
  Lock();
  loop_.Start(samples, length, sampleRate);
  Unlock();
  SDL_PauseAudioDevice(device_, 0);
}

}  // namespace

uint16_t SdlBufferFrames(uint32_t sampleRate) {
  constexpr uint32_t kLongestBufferMs = 12;
  uint16_t frames = kSdlBufferFrames;
  while (frames > 16 && uint64_t{frames} * 1000 > uint64_t{kLongestBufferMs} * sampleRate) {
    frames /= 2;
  }
  return frames;
}

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::function<void(const Event&)> post) {
  return std::make_unique<SdlAudioDevice>(std::move(post));
}

}  // namespace zb
