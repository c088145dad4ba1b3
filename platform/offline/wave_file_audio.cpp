/*
 * Turns each queued slot into samples at the file's rate, appends them and reports the slot as
 * finished before QueueSlot returns. The running sample count is the measure of time: the end of
 * the sound is worked out from it, and the clock is then moved there. If the clock has gone past
 * that end when the next slot comes, the gap is filled with zeros first. StartFile writes a header
 * with no length and Finish writes it again with the final count, so slots belong between the two.
 */
#include "platform/offline/wave_file_audio.h"

#include <algorithm>
#include <array>

namespace zb {
namespace {

// The RIFF size field holds 36 plus the data bytes and must itself fit in 32 bits.
constexpr uint32_t kMaxWaveDataBytes = 0xFFFFFFFFu - 36;

// Stores the lowest byte first whatever the host's byte order: 22050 (0x5622) in four bytes
// becomes 22 56 00 00.
void PutLe(std::array<uint8_t, 44>& header, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, 44> WaveHeader(uint32_t rate, uint64_t samples) {
  // Limited while still 64 bits wide, so a very long recording gets the largest size instead of a
  // wrapped one.
  const auto dataBytes = static_cast<uint32_t>(std::min<uint64_t>(samples * 2, kMaxWaveDataBytes));
  std::array<uint8_t, 44> header{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
  PutLe(header, 4, 36 + dataBytes, 4);
  PutLe(header, 24, rate, 4);
  PutLe(header, 28, rate * 2, 4);
  PutLe(header, 32, 2, 2);
  PutLe(header, 34, 16, 2);
  header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
  PutLe(header, 40, dataBytes, 4);
  return header;
}

// One frame of the slot as a signed 16-bit mono value (stereo averaged).
int16_t FrameAt(const uint8_t* data, size_t frame, const AudioFormat& format) {
  int32_t sum = 0;
  for (uint16_t channel = 0; channel < format.channels; ++channel) {
    const size_t index = frame * format.channels + channel;
    if (format.bitsPerSample == 8) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      sum += (static_cast<int32_t>(data[index]) - 128) * 256;
    } else {
      sum += static_cast<int16_t>(data[2 * index] | data[2 * index + 1] << 8);
    }
  }
  return static_cast<int16_t>(sum / format.channels);
}

}  // namespace

WaveFileAudioDevice::WaveFileAudioDevice(uint32_t outputRate, std::function<uint64_t()> nowMs,
                                         std::function<void(uint64_t)> advanceToMs,
                                         std::function<void(const Event&)> post)
    : rate_(outputRate),
      nowMs_(std::move(nowMs)),
      advanceToMs_(std::move(advanceToMs)),
      post_(std::move(post)) {}

WaveFileAudioDevice::~WaveFileAudioDevice() {
  // Finish leaves file_ null, so this closes only a file that was not finished; its header still
  // gives a length of zero.
  if (file_) std::fclose(file_);
}

bool WaveFileAudioDevice::StartFile(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  const auto header = WaveHeader(rate_, 0);
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return !failed_;
}

bool WaveFileAudioDevice::Finish() {
  if (!file_) return false;
  const auto header = WaveHeader(rate_, written_);
  // Failures are collected rather than returned at once, so the file is closed in every case. The
  // result of fclose counts too, because it flushes the last buffered bytes.
  failed_ |= std::fseek(file_, 0, SEEK_SET) != 0;
  failed_ |= std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  failed_ |= std::fclose(file_) != 0;
  file_ = nullptr;
  return !failed_;
}

AudioOpenResult WaveFileAudioDevice::OpenStream(const AudioFormat& format) {
  if (!IsPlayableFormat(format)) return AudioOpenResult::BadFormat;
  format_ = format;
  open_ = true;
  // A new stream starts exactly on its first frame. The sample count and times stay, so its sound
  // follows on in the same file.
  phase_ = 0;
  return AudioOpenResult::Ok;
}

void WaveFileAudioDevice::CloseStream() { open_ = false; }

// Silence from the end of what is written to `ms`; the file starts with the
// first sound, not with the time before it.
void WaveFileAudioDevice::WriteSilenceUntil(uint64_t ms) {
  if (!started_ || ms <= endMs_) return;
  // Counted from the file's start, not from the gap, so rounding does not add up: at 22050 Hz, 500
  // ms after the start means 11025 samples in total.
  const uint64_t target = (ms - startMs_) * rate_ / 1000;
  if (target <= written_) return;
  WriteSamples(std::vector<int16_t>(target - written_, 0));
}

void WaveFileAudioDevice::WriteSamples(const std::vector<int16_t>& samples) {
  if (file_ && !samples.empty()) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    failed_ |= std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
  }
  // Counted even without a file, since the end time depends on it.
  written_ += samples.size();
  endMs_ = startMs_ + written_ * 1000 / rate_;
}

// Converted to the file's rate by straight lines between input frames.
void WaveFileAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  const uint64_t now = nowMs_();
  if (!started_) {
    started_ = true;
    startMs_ = endMs_ = now;
  }
  WriteSilenceUntil(now);
  const size_t frameBytes = size_t{format_.channels} * (format_.bitsPerSample / 8);
  // Whole frames only: leftover bytes at the slot's end are dropped.
  const size_t frames = frameBytes == 0 ? 0 : length / frameBytes;
  // Input frames per output sample: 11025 Hz into 22050 Hz gives 0.5, so every second output
  // sample lies halfway between two frames.
  const double step = static_cast<double>(format_.sampleRate) / rate_;
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(frames / step) + 2);
  // The last frame has no neighbour in the slot and is held.
  for (; phase_ < static_cast<double>(frames); phase_ += step) {
    const auto i = static_cast<size_t>(phase_);
    const double t = phase_ - static_cast<double>(i);
    const size_t next = std::min(i + 1, frames - 1);
    const double value = (1 - t) * FrameAt(data, i, format_) + t * FrameAt(data, next, format_);
    out.push_back(static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
  }
  // Carries the overshoot into the next slot to keep the spacing even: with step 2 and 5 frames,
  // positions 0, 2 and 4 are used, and the next slot starts at 1.
  phase_ = std::max(0.0, phase_ - static_cast<double>(frames));
  WriteSamples(out);
  // The clock moves before the event is posted, so whoever takes WaveDone already sees the time at
  // which the slot ended.
  advanceToMs_(endMs_);
  Event done;
  done.type = EventType::WaveDone;
  done.param2 = slot;
  post_(done);
}

}  // namespace zb
