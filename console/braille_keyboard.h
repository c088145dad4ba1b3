#pragma once
// Braille keyboard mode: F D S J K L are dots 1 to 6 and the space bar the
// space key of a six-key braille writer. Keys held together form a chord;
// when the last is released the chord becomes one character in the key
// queue. Mode 1 types through a fixed table, mode 2 adds the capital and
// number signs. Each change of mode is announced with short tones.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/braille_keys.h"

namespace zb {

class EventPump;
class Keyboard;
class Platform;

// The looping tone's image: a 44-byte WAV header and 8-bit mono square-wave
// samples at 11025 Hz, in an 11071-byte block. `dataLength` is the data
// chunk's length (0 for a frequency that gives no whole cycle).
struct ToneImage {
  std::vector<uint8_t> bytes;
  uint32_t dataLength = 0;
};
ToneImage MakeToneImage(uint16_t frequencyHz);

class BrailleKeyboard final : public BrailleKeys {
 public:
  // Queues the typed keys on `keyboard`; the tones pause on `pump`.
  BrailleKeyboard(Platform& platform, Keyboard& keyboard, EventPump& pump);

  bool BrailleKeyDown(uint8_t virtualKey) override;
  bool BrailleKeyUp(uint8_t virtualKey) override;
  void SetBrailleMode(int32_t mode) override;

  // A looping tone on the sound device's second stream, replacing any.
  void StartTone(uint16_t frequencyHz);
  void StopTone();
  const ToneImage& toneImage() const { return tone_; }

  // Where chords cannot be told apart (no key releases), braille mode is
  // refused and `explain` says why. Unset: refused silently.
  void SetRefusalExplainer(std::function<void(std::string_view explanation)> explain) {
    explainRefusal_ = std::move(explain);
  }
  // Told each tone as it starts, and each mode once it is in force (the
  // speech log records them).
  void SetListeners(std::function<void(uint16_t frequencyHz)> tone,
                    std::function<void(int32_t mode)> mode) {
    toneListener_ = std::move(tone);
    modeListener_ = std::move(mode);
  }

 private:
  void SoundTone(uint16_t frequencyHz);
  void QueueTone(uint16_t frequencyHz);
  void SoundQueuedTones();
  void ClearSigns();
  // Mode 2: applies the number and capital signs; false when `c` is a sign
  // and types nothing.
  bool ApplySigns(uint8_t& c);

  Platform& platform_;
  Keyboard& keyboard_;
  EventPump& pump_;
  uint8_t chord_ = 0;
  uint8_t held_ = 0;
  bool oneCapital_ = false;
  bool capitalLock_ = false;
  bool numberMode_ = false;
  ToneImage tone_;
  static constexpr size_t kMaxQueuedTones = 16;
  std::deque<uint16_t> queuedTones_;
  bool soundingTones_ = false;
  std::function<void(std::string_view explanation)> explainRefusal_;
  std::function<void(uint16_t frequencyHz)> toneListener_;
  std::function<void(int32_t mode)> modeListener_;
};

}  // namespace zb
