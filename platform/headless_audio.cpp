/*
 * Records each queued slot with the format of the last successful open and posts its WaveDone
 * before QueueSlot returns, so playback takes no time.
 */
#include "platform/headless_audio.h"

namespace zb {

HeadlessAudioDevice::HeadlessAudioDevice(std::function<void(const Event&)> post)
    : post_(std::move(post)) {}

AudioOpenResult HeadlessAudioDevice::OpenStream(const AudioFormat& format) {
  // A planned failure uses up one count and leaves the stream state and the open counter
  // untouched.
  if (failCount_ > 0) {
    --failCount_;
    return failResult_;
  }
  ++opens_;
  format_ = format;
  open_ = true;
  return AudioOpenResult::Ok;
}

void HeadlessAudioDevice::CloseStream() { open_ = false; }
bool HeadlessAudioDevice::StreamOpen() const { return open_; }

void HeadlessAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  pieces_.push_back({format_, std::vector<uint8_t>(data, data + length)});
  Event done;
  done.type = EventType::WaveDone;
  done.param2 = slot;
  post_(done);
}

// Nothing to flush: no slot is ever left pending.
void HeadlessAudioDevice::Reset() {}
void HeadlessAudioDevice::Beep() { ++beeps_; }
void HeadlessAudioDevice::PlayLoopingTone(uint32_t, uint32_t) {}

void HeadlessAudioDevice::FailNextOpens(AudioOpenResult result, int count) {
  failResult_ = result;
  failCount_ = count;
}

}  // namespace zb
