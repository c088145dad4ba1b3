#pragma once
// Where the built-in voice sends its sound: in the program, the front end's
// sound helpers (which play and wait, and stop when a key waits); in tests and
// benchmarks, a recorder in memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zb {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Plays a complete WAV image (44-byte header, then samples) and waits for
  // its end; returns early when a key stops speech.
  virtual void PlayWaveAndWait(const uint8_t* image, size_t size) = 0;
  // Plays a named recorded sound ("_" names from the letters folder) and waits.
  virtual void PlaySoundName(std::string_view name) = 0;
  // True while sound plays; false (and everything stopped) when a key waits.
  virtual bool SpeechBusy() = 0;
  // Waits for the next window message (event) so that a loop on SpeechBusy
  // does not spin. The default returns at once, for sinks whose SpeechBusy
  // pumps or that never stay busy (recorders).
  virtual void WaitMessage() {}
};

}  // namespace zb
