#pragma once
// A sound device that writes what it is given to a WAV file instead of
// playing it: 16-bit mono at one rate, each slot converted to it as it
// comes (8 or 16 bits, mono or stereo, any rate: a stream opened faster than
// its samples plays them faster, as a device would). The samples go to the
// file as they arrive, so memory stays bounded however long the speech.
// Time is the owner's simulated clock: a slot is played out at once by
// moving the clock past its end; time that passes between slots (a pause)
// becomes silence in the file. Without a file the sound is only timed.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

class WaveFileAudioDevice : public AudioDevice {
 public:
  // `now` and `advanceTo` read and move the simulated clock (milliseconds);
  // `post` queues the WaveDone events.
  WaveFileAudioDevice(uint32_t outputRate, std::function<uint64_t()> nowMs,
                      std::function<void(uint64_t)> advanceToMs,
                      std::function<void(const Event&)> post);
  ~WaveFileAudioDevice() override;
  WaveFileAudioDevice(const WaveFileAudioDevice&) = delete;
  WaveFileAudioDevice& operator=(const WaveFileAudioDevice&) = delete;

  // Starts the file (a header that Finish completes); false when it cannot
  // be created.
  bool StartFile(const std::string& path);
  // Completes the header; false when writing failed at any point.
  bool Finish();

  AudioOpenResult OpenStream(const AudioFormat& format) override;
  void CloseStream() override;
  bool StreamOpen() const override { return open_; }
  void QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) override;
  void Reset() override {}
  void Beep() override {}
  void PlayLoopingTone(uint32_t, uint32_t) override {}
  uint64_t SoundEndNs() const override { return endMs_ * 1'000'000; }

  uint64_t samplesWritten() const { return written_; }

 private:
  void WriteSilenceUntil(uint64_t ms);
  void WriteSamples(const std::vector<int16_t>& samples);

  const uint32_t rate_;
  std::function<uint64_t()> nowMs_;
  std::function<void(uint64_t)> advanceToMs_;
  std::function<void(const Event&)> post_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  AudioFormat format_;
  bool open_ = false;
  uint64_t written_ = 0;   // samples in the file
  uint64_t endMs_ = 0;     // when the written sound ends, on the simulated clock
  uint64_t startMs_ = 0;   // the simulated time of the file's first sample
  bool started_ = false;
  double phase_ = 0;       // position in the input between two output samples
};

}  // namespace zb
