#pragma once
// The test audio device: every slot is recorded (format and bytes) and comes
// back done at once through the posted WaveDone event, so tests can assert on
// exactly what was played, in order, in no real time. Openings, tones and
// loops are kept as a window of the most recent kKeptRecords (a fuzzer runs
// one device for millions of inputs); their counts are kept in full. Pieces
// are kept until ClearPieces.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

struct PlayedPiece {
  AudioFormat format;
  std::vector<uint8_t> bytes;
  uintptr_t slot = 0;
};

struct PlayedTone {
  uint32_t frequencyHz = 0;
  uint32_t durationMs = 0;
};

struct PlayedLoop {
  std::vector<uint8_t> samples;
  uint32_t sampleRate = 0;
};

class HeadlessAudioDevice : public AudioDevice {
 public:
  static constexpr size_t kKeptRecords = 64;

  explicit HeadlessAudioDevice(std::function<void(const Event&)> post);

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override;
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override;
  void Beep() override;
  void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) override;
  void PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) override;

  const std::vector<PlayedPiece>& pieces() const { return pieces_; }
  void ClearPieces() { pieces_.clear(); }
  // The most recent openings (at most kKeptRecords), oldest first.
  const std::vector<AudioFormat>& openings() const { return openings_; }
  const std::vector<PlayedTone>& tones() const { return tones_; }
  // Each looped sound (an empty one for each stop), in order.
  const std::vector<PlayedLoop>& loops() const { return loops_; }
  int beeps() const { return beeps_; }
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  int resets() const { return resets_; }
  // Makes the next OpenStream calls fail with `result` (`count` times).
  void FailNextOpens(AudioOpenResult result, int count);
  // While held, slots are recorded but not reported done until ReleaseHeld
  // or Reset; lets a test see a full queue.
  void HoldSlots(bool hold) { hold_ = hold; }
  void ReleaseHeld();
  // `onQueued` is called after each slot is recorded, with the number of
  // pieces so far; lets a test press a key in the middle of playback.
  void SetOnQueued(std::function<void(size_t)> onQueued) { onQueued_ = std::move(onQueued); }

 private:
  void ReportDone(uintptr_t slot);

  std::function<void(const Event&)> post_;
  std::function<void(size_t)> onQueued_;
  std::vector<PlayedPiece> pieces_;
  std::vector<AudioFormat> openings_;
  std::vector<PlayedTone> tones_;
  std::vector<PlayedLoop> loops_;
  std::vector<uintptr_t> held_;
  AudioFormat format_;
  bool open_ = false;
  bool hold_ = false;
  int beeps_ = 0;
  int opens_ = 0;
  int closes_ = 0;
  int resets_ = 0;
  AudioOpenResult failResult_ = AudioOpenResult::Ok;
  int failCount_ = 0;
};

}  // namespace zb
