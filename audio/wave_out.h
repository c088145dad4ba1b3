#pragma once
// Wave-out playback: WAV files and in-memory images played through the
// platform's sound device, fed through four rotating slots. Finished slots
// come back as WaveDone events that the event pump hands to WaveBufferDone.
// A key waiting in the pump's key queue stops playback at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/drop_periods.h"
#include "audio/wave_format.h"
#include "platform/audio_device.h"
#include "platform/event_pump.h"

namespace zb {

class ByteSource;
class Platform;

// Results besides 0 follow the wave-out error numbering that callers know.
namespace wave_error {
constexpr int32_t kUnreadable = -1;
constexpr int32_t kFailed = 1;
constexpr int32_t kNoDevice = 2;
constexpr int32_t kInvalidHandle = 5;
constexpr int32_t kAllocated = 4;  // the device is busy with another program
constexpr int32_t kBadFormat = 32;
}  // namespace wave_error

// How a sound is played. The audio output keeps the options speech plays
// with; a sound that needs others (a click, dial tones, another engine's
// samples) passes its own with the call, so nothing is changed and restored.
struct PlaybackOptions {
  bool fastPlayback = false;  // play at 1.5 times the sample rate
  bool cutPeriods = false;    // shorten mono sound with DropPeriods
  bool operator==(const PlaybackOptions&) const = default;
};

// Told of an error the device reports while the pump delivers finished
// slots; the speech layer shows it to the player.
class DeviceErrorListener {
 public:
  virtual void DeviceError(int32_t code) = 0;

 protected:
  ~DeviceErrorListener() = default;
};

// What stays the same from one sound to the next.
struct WaveOutSettings {
  bool stopOnKey = true;  // a key waiting in the queue stops the sound
  int32_t maxQueued = 4;  // slots with the device at once (1..4)
  // Period cutting at 11025 samples per second and at every other rate.
  PeriodCut cutAt11025{200, 80, 50};
  PeriodCut cutOtherRates{800, 320, 200};
};

class WaveOut final : public WaveDoneListener {
 public:
  static constexpr int32_t kSlotCount = 4;

  // Installs itself as the platform's WaveDone listener.
  WaveOut(Platform& platform, EventPump& pump);
  ~WaveOut();
  WaveOut(const WaveOut&) = delete;
  WaveOut& operator=(const WaveOut&) = delete;

  // Plays a WAV file and waits for the end of the sound. 0: played, nothing
  // to play, or stopped by a key; -1: unreadable; >0: the device's error.
  int32_t PlayWaveFile(const std::string& path);
  int32_t PlayWaveFile(const std::string& path, const PlaybackOptions& options);
  // The same for a WAV file's bytes already in memory.
  int32_t PlayWaveBytes(std::string_view file);
  // Queues an image and returns without waiting; the samples are copied, so
  // the caller may reuse the image at once.
  void PlayWaveImage(const uint8_t* image, size_t size);
  void PlayWaveImage(const uint8_t* image, size_t size, const PlaybackOptions& options);
  int32_t PlayPcm(const uint8_t* samples, size_t length, uint32_t sampleRate, uint16_t bitsPerSample,
                  uint16_t channels);
  int32_t PlayPcm(const uint8_t* samples, size_t length, uint32_t sampleRate, uint16_t bitsPerSample,
                  uint16_t channels, const PlaybackOptions& options);
  // Pumps; true while slots are with the device. Stops when a key waits and
  // closes the device as soon as nothing is queued.
  bool SoundPlaying();
  void StopSound();
  // True when a waiting key stops playback (stopOnKey and a key queued):
  // whoever feeds the device queues nothing more then.
  bool KeyStops();
  int32_t SetWaveFormat(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels);
  int32_t OpenWaveDevice();
  bool QueueWaveBuffer(const uint8_t* samples, size_t length);
  // Called by the event pump for each WaveDone event.
  void WaveBufferDone(uintptr_t device, uintptr_t slot) override;
  // Who hears of device errors (null: nobody).
  void SetDeviceErrorListener(DeviceErrorListener* listener) { errorListener_ = listener; }
  size_t DropPeriods(uint8_t* samples, size_t length, uint16_t bitsPerSample,
                     uint32_t sampleRate) const;

  // The options of every call that passes none.
  void SetPlaybackOptions(const PlaybackOptions& options) { playback_ = options; }
  const PlaybackOptions& playbackOptions() const { return playback_; }

  void SetSettings(const WaveOutSettings& settings) { settings_ = settings; }
  const WaveOutSettings& settings() const { return settings_; }

  bool deviceOpen() const { return deviceOpen_; }
  int32_t queued() const { return queued_; }
  const AudioFormat& currentFormat() const { return currentFormat_; }

 private:
  int32_t PlayWaveStream(ByteSource& source, const PlaybackOptions& options);
  // How many slots may be with the device at once (maxQueued within 1..4).
  int32_t SlotLimit() const;
  int32_t SlotToUse() const;
  void ReportDeviceError(int32_t code);

  Platform& platform_;
  EventPump& pump_;
  DeviceErrorListener* errorListener_ = nullptr;
  WaveOutSettings settings_;
  PlaybackOptions playback_;
  bool deviceOpen_ = false;
  AudioFormat currentFormat_{0, 0, 0};
  std::array<std::vector<uint8_t>, kSlotCount> slots_;
  std::array<bool, kSlotCount> withDevice_{};
  int32_t nextSlot_ = 0;  // the slot used last, 1-based; 0 before the first
  int32_t queued_ = 0;
  std::vector<uint8_t> stagingBuffer_;
  std::vector<uint8_t> cutBuffer_;  // one piece, shortened by DropPeriods
};

}  // namespace zb
