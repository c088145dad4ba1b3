// The device side of WaveOut: format switches, opening, the four slots and
// their return, the busy test and the stop.
#include <algorithm>
#include <cstring>
#include <string>

#include "audio/wave_file_reader.h"
#include "audio/wave_out.h"
#include "platform/platform.h"

namespace zb {
namespace {

constexpr int32_t kOpenAttempts = 100;
constexpr uint16_t kBusyRetryMs = 100;
// A piece waits at most this long for a free slot, in steps that a returned
// slot ends at once.
constexpr uint64_t kSlotWaitLimitMs = 2000;
constexpr uint64_t kSlotWaitStepMs = 50;
constexpr size_t kShortestBuffer = 256;  // bytes handed to the device at least
constexpr uint8_t kSilence8 = 0x80;

int32_t OpenResultCode(AudioOpenResult result) {
  switch (result) {
    case AudioOpenResult::Ok: return 0;
    case AudioOpenResult::Busy: return wave_error::kAllocated;
    case AudioOpenResult::BadFormat: return wave_error::kBadFormat;
    case AudioOpenResult::NoDevice: return wave_error::kNoDevice;
    case AudioOpenResult::Failed: return wave_error::kFailed;
  }
  return wave_error::kFailed;
}

}  // namespace

int32_t WaveOut::SetWaveFormat(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels) {
  const AudioFormat format{sampleRate, bitsPerSample, channels};
  if (!(format == currentFormat_)) {
    // The running sound ends (or a key stops it) and the device closes.
    while (SoundPlaying()) pump_.WaitMessage();
  }
  currentFormat_ = format;
  return OpenWaveDevice();
}

int32_t WaveOut::OpenWaveDevice() {
  if (deviceOpen_) return 0;
  int32_t code = wave_error::kFailed;
  for (int32_t attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    code = OpenResultCode(platform_.audio().OpenStream(currentFormat_));
    if (code != wave_error::kAllocated || attempt == kOpenAttempts) break;
    pump_.Pause(kBusyRetryMs);
  }
  deviceOpen_ = code == 0;
  return code;
}

// The next free slot after the one used last, 1-based; 0 when none is free.
int32_t WaveOut::SlotLimit() const { return std::clamp(settings_.maxQueued, 1, kSlotCount); }

int32_t WaveOut::SlotToUse() const {
  const int32_t limit = SlotLimit();
  for (int32_t i = 1; i <= limit; ++i) {
    const int32_t slot = (nextSlot_ + i - 1) % limit + 1;
    if (!withDevice_[slot - 1]) return slot;
  }
  return 0;
}

bool WaveOut::QueueWaveBuffer(const uint8_t* samples, size_t length) {
  const int32_t limit = SlotLimit();
  pump_.PumpMessages();
  const Clock& clock = platform_.clock();
  const uint64_t deadline = clock.Milliseconds() + kSlotWaitLimitMs;
  while (queued_ >= limit && clock.Milliseconds() < deadline) {
    const uint64_t left = deadline - clock.Milliseconds();
    pump_.WaitMessageFor(static_cast<uint16_t>(std::min(left, kSlotWaitStepMs)));
  }
  const int32_t slot = SlotToUse();
  if (queued_ >= limit || slot == 0 || !deviceOpen_ || length == 0) return false;
  length = std::min(length, kPieceCapacity);
  nextSlot_ = slot;
  std::vector<uint8_t>& block = slots_[slot - 1];
  const bool eightBit = currentFormat_.bitsPerSample == 8;
  const bool eightBitMono = eightBit && currentFormat_.channels == 1;
  // A short buffer is padded with silence of its format, not stale samples.
  if (length < kShortestBuffer) {
    std::fill(block.begin() + length, block.begin() + kShortestBuffer, eightBit ? kSilence8 : 0);
  }
  std::memcpy(block.data(), samples, length);
  // Ending each 8-bit piece on silence avoids a click between pieces.
  if (eightBitMono && length != kPieceCapacity) block[length - 1] = kSilence8;
  ++queued_;
  withDevice_[slot - 1] = true;
  platform_.audio().QueueSlot(block.data(), std::max(length, kShortestBuffer),
                              static_cast<uintptr_t>(slot));
  return true;
}

void WaveOut::WaveBufferDone(uintptr_t /*device*/, uintptr_t slot) {
  if (slot == 0) return;
  if (slot > static_cast<uintptr_t>(kSlotCount)) {
    ReportDeviceError(wave_error::kInvalidHandle);
    return;
  }
  // A slot already given back (a late duplicate) must not count twice.
  if (!withDevice_[slot - 1]) return;
  withDevice_[slot - 1] = false;
  if (queued_ > 0) --queued_;
}

void WaveOut::ReportDeviceError(int32_t code) {
  if (errorListener_ != nullptr) errorListener_->DeviceError(code);
}

bool WaveOut::SoundPlaying() {
  pump_.PumpMessages();
  if (KeyStops() || queued_ == 0) StopSound();
  return queued_ != 0;
}

void WaveOut::StopSound() {
  if (!deviceOpen_) return;
  AudioDevice& device = platform_.audio();
  if (queued_ > 0) device.Reset();
  pump_.PumpMessages();
  device.CloseStream();
  pump_.PumpMessages();
  deviceOpen_ = false;
  // A closed device holds no slots, whether or not every return arrived.
  withDevice_.fill(false);
  queued_ = 0;
}

}  // namespace zb
