#pragma once
// The test audio device: every slot is recorded (format and bytes) and comes
// back done at once through the posted WaveDone event, so tests can assert on
// exactly what was played, in order, in no real time.
#include <functional>
#include <vector>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

struct PlayedPiece {
  AudioFormat format;
  std::vector<uint8_t> bytes;
};

class HeadlessAudioDevice : public AudioDevice {
 public:
  explicit HeadlessAudioDevice(std::function<void(const Event&)> post);

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override;
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override;
  void Beep() override;
  void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) override;

  const std::vector<PlayedPiece>& pieces() const { return pieces_; }
  void ClearPieces() { pieces_.clear(); }
  int beeps() const { return beeps_; }
  int opens() const { return opens_; }
  // Makes the next OpenStream calls fail with `result` (`count` times).
  void FailNextOpens(AudioOpenResult result, int count);

 private:
  std::function<void(const Event&)> post_;
  std::vector<PlayedPiece> pieces_;
  AudioFormat format_;
  bool open_ = false;
  int beeps_ = 0;
  int opens_ = 0;
  AudioOpenResult failResult_ = AudioOpenResult::Ok;
  int failCount_ = 0;
};

}  // namespace zb
