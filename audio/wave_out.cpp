/*
 * Feeds sound from a file, from bytes in memory or from a parsed image to the device in pieces of
 * at most 65534 bytes. The three routes meet in PlayPcm, which sets the device format, waits for a
 * slot and queues. Finished slots lower queued_ only when the pump delivers them, so waits go
 * through the pump and never just sleep. File and byte playback wait for the sound to end, while
 * image playback returns once its last piece is queued.
 */
#include "audio/wave_out.h"

#include <algorithm>
#include <cstring>

#include "audio/byte_source.h"
#include "audio/wave_file_reader.h"
#include "platform/platform.h"

namespace zb {
namespace {

// The longest wait for a free slot between two looks at the keyboard; a key or
// a returned slot ends it at once.
constexpr uint16_t kSlotPollMs = 10;

}  // namespace

WaveOut::WaveOut(Platform& platform, EventPump& pump)
    : platform_(platform),
      pump_(pump),
      stagingBuffer_(kPieceCapacity),
      cutBuffer_(kPieceCapacity) {
  // Full size from the start, because QueueWaveBuffer copies into a slot without growing it.
  for (auto& slot : slots_) slot.resize(kPieceCapacity);
  platform_.SetWaveDoneListener(this);
}

// At shut-down the device is closed as it is, without a reset.
WaveOut::~WaveOut() {
  if (deviceOpen_) platform_.audio().CloseStream();
  // If another listener has been installed since, it stays in place.
  if (platform_.waveDoneListener() == this) platform_.SetWaveDoneListener(nullptr);
}

bool WaveOut::KeyStops() { return settings_.stopOnKey && pump_.KeyWaiting(); }

int32_t WaveOut::PlayWaveFile(const std::string& path) { return PlayWaveFile(path, playback_); }

int32_t WaveOut::PlayWaveFile(const std::string& path, const PlaybackOptions& options) {
  if (KeyStops()) return 0;
  int32_t result = 0;
  {
    // The inner scope closes the file before the wait, so it is not held open while the last slots
    // play.
    FileByteSource file(path);
    if (!file.IsOpen()) return wave_error::kUnreadable;
    result = PlayWaveStream(file, options);
  }
  // Whatever happened above, the sound already queued is waited for.
  while (SoundPlaying()) pump_.WaitMessage();
  return result;
}

int32_t WaveOut::PlayWaveBytes(std::string_view file) {
  if (KeyStops()) return 0;
  MemoryByteSource source(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const int32_t result = PlayWaveStream(source, playback_);
  while (SoundPlaying()) pump_.WaitMessage();
  return result;
}

int32_t WaveOut::PlayWaveStream(ByteSource& source, const PlaybackOptions& options) {
  WaveFileReader reader(source, stagingBuffer_.data(), stagingBuffer_.size());
  if (!reader.ReadHeaders()) return wave_error::kUnreadable;
  const WaveFormatRecord format = reader.format();
  while (reader.remaining() > 0) {
    const size_t got = reader.ReadPiece();
    // The headers promised more bytes than the source gave. Pieces queued earlier still play out
    // in the caller's wait.
    if (got == 0) return wave_error::kUnreadable;
    const int32_t result = PlayPcm(stagingBuffer_.data(), got, format.sampleRate,
                                   format.bitsPerSample, format.channels, options);
    if (result != 0) return result;
    // PlayPcm also returns 0 when a key stops it, so the key is checked again here to end the
    // reading too.
    if (KeyStops()) return 0;
  }
  return 0;
}

void WaveOut::PlayWaveImage(const uint8_t* image, size_t size) {
  PlayWaveImage(image, size, playback_);
}

// An image without a "data" chunk plays nothing.
void WaveOut::PlayWaveImage(const uint8_t* image, size_t size, const PlaybackOptions& options) {
  WaveImageView view;
  if (!ParseWaveImage(image, size, view)) return;
  PlayPcm(view.data, view.dataLength, view.format.sampleRate, view.format.bitsPerSample,
          view.format.channels, options);
}

int32_t WaveOut::PlayPcm(const uint8_t* samples, size_t length, uint32_t sampleRate,
                         uint16_t bitsPerSample, uint16_t channels) {
  return PlayPcm(samples, length, sampleRate, bitsPerSample, channels, playback_);
}

int32_t WaveOut::PlayPcm(const uint8_t* samples, size_t length, uint32_t sampleRate,
                         uint16_t bitsPerSample, uint16_t channels,
                         const PlaybackOptions& options) {
  // The product is taken in 64 bits so a large rate cannot wrap; 11025 becomes 16537.
  if (options.fastPlayback) sampleRate = static_cast<uint32_t>(uint64_t{sampleRate} * 3 / 2);
  const bool cut = options.cutPeriods && channels == 1;
  // Cut 16-bit mono is narrowed to 8 bits before it is queued.
  const uint16_t deviceBits = (cut && bitsPerSample == 16) ? 8 : bitsPerSample;
  // With an unchanged format the open device is kept, so successive pieces follow on without a
  // wait. A changed one first lets the running sound end.
  const int32_t result = SetWaveFormat(sampleRate, deviceBits, channels);
  if (result != 0) return result;
  while (length > 0) {
    while (queued_ >= SlotLimit()) {
      if (KeyStops()) {
        StopSound();
        return 0;
      }
      pump_.WaitMessageFor(kSlotPollMs);
    }
    // Catches a key that came while a slot was already free and the loop above did not run.
    if (KeyStops()) {
      StopSound();
      return 0;
    }
    const size_t n = std::min(length, kPieceCapacity);
    if (cut) {
      // DropPeriods works in place, and these samples belong to the caller.
      std::memcpy(cutBuffer_.data(), samples, n);
      const size_t kept = DropPeriods(cutBuffer_.data(), n, bitsPerSample, sampleRate);
      if (kept > 0) QueueWaveBuffer(cutBuffer_.data(), kept);
    } else {
      QueueWaveBuffer(samples, n);
    }
    samples += n;
    length -= n;
  }
  return 0;
}

size_t WaveOut::DropPeriods(uint8_t* samples, size_t length, uint16_t bitsPerSample,
                            uint32_t sampleRate) const {
  // The rate is the one the device was set to, so 11025 played fast arrives as 16537 and takes
  // cutOtherRates.
  const PeriodCut& cut = sampleRate == 11025 ? settings_.cutAt11025 : settings_.cutOtherRates;
  return zb::DropPeriods(samples, length, bitsPerSample, cut);
}

}  // namespace zb
