#pragma once
// The sound device as the wave-out playback code sees it: one stream in one
// PCM format at a time, fed with slots; each slot, once the device has taken
// all of it, comes back as a WaveDone event on the main thread's queue.
// A second, independent stream plays short tones (the beep, braille tones)
// mixed with the first.
#include <cstddef>
#include <cstdint>

namespace zb {

struct AudioFormat {
  uint32_t sampleRate = 11025;
  uint16_t bitsPerSample = 8;  // 8 (unsigned) or 16 (signed little-endian)
  uint16_t channels = 1;
  bool operator==(const AudioFormat&) const = default;
};

enum class AudioOpenResult { Ok, Busy, BadFormat, NoDevice, Failed };

// The formats a device accepts: 8 or 16 bits, mono or stereo, 1 000..384 000 Hz.
inline bool IsPlayableFormat(const AudioFormat& format) {
  return (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         (format.channels == 1 || format.channels == 2) && format.sampleRate >= 1000 &&
         format.sampleRate <= 384000;
}

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Opens the wave stream in the given format. Only one wave stream is open.
  virtual AudioOpenResult OpenStream(const AudioFormat& format) = 0;
  virtual void CloseStream() = 0;
  virtual bool StreamOpen() const = 0;
  // Hands a slot to the stream. The bytes must stay valid until its WaveDone
  // event arrives. `slot` comes back as the event's param2.
  virtual void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) = 0;
  // Stops at once; every slot still queued is reported done.
  virtual void Reset() = 0;

  // The system beep (BEL): a short built-in tone on the second stream.
  virtual void Beep() = 0;
  // A looping tone on the second stream (braille mode); frequency 0 stops it.
  virtual void PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) = 0;
  // Loops 8-bit unsigned mono samples on the second stream until stopped
  // (braille mode's tones); the samples are copied. No samples: stops it.
  // A device without a second stream ignores it.
  virtual void PlayLoop(const uint8_t* /*samples*/, size_t /*length*/, uint32_t /*sampleRate*/) {}

  // Monotonic nanoseconds at which the last samples of the wave stream the
  // device took stop sounding: played out, or cut off by a drop (0: nothing
  // taken yet, or not known). Lies in the future while sound plays.
  virtual uint64_t SoundEndNs() const { return 0; }
};

}  // namespace zb
