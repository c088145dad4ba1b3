/*
 * Records what is played and answers through events instead of making sound. QueueSlot copies the
 * data under the format of the last successful OpenStream, then either posts WaveDone for the slot
 * at once or, while holding, keeps it until ReleaseHeld or Reset reports it.
 */
#include "platform/headless/headless_audio.h"

namespace zb {
namespace {

// Appends `record`, dropping the oldest once `kept` are held.
template <typename Record>
void KeepRecent(std::vector<Record>& records, Record record, size_t kept) {
  if (records.size() >= kept) records.erase(records.begin());
  records.push_back(std::move(record));
}

}  // namespace

HeadlessAudioDevice::HeadlessAudioDevice(std::function<void(const Event&)> post)
    : post_(std::move(post)) {}

AudioOpenResult HeadlessAudioDevice::OpenStream(const AudioFormat& format) {
  // Forced failures come before the format check and leave an already open stream, its format and
  // the opening count untouched.
  if (failCount_ > 0) {
    --failCount_;
    return failResult_;
  }
  if (!IsPlayableFormat(format)) return AudioOpenResult::BadFormat;
  KeepRecent(openings_, format, kKeptRecords);
  ++opens_;
  format_ = format;
  open_ = true;
  return AudioOpenResult::Ok;
}

void HeadlessAudioDevice::CloseStream() {
  if (open_) ++closes_;
  open_ = false;
  // Held slots are dropped here without a WaveDone, unlike in Reset, which reports them.
  held_.clear();
}

bool HeadlessAudioDevice::StreamOpen() const { return open_; }

void HeadlessAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  pieces_.push_back({format_, std::vector<uint8_t>(data, data + length), slot});
  if (hold_) {
    held_.push_back(slot);
  } else {
    ReportDone(slot);
  }
  // Runs last, so the callback sees this piece recorded and, unless held, its WaveDone already
  // posted.
  if (onQueued_) onQueued_(pieces_.size());
}

void HeadlessAudioDevice::ReportDone(uintptr_t slot) {
  Event done;
  done.type = EventType::WaveDone;
  done.param2 = slot;
  post_(done);
}

void HeadlessAudioDevice::ReleaseHeld() {
  for (uintptr_t slot : held_) ReportDone(slot);
  held_.clear();
}

void HeadlessAudioDevice::Reset() {
  ++resets_;
  ReleaseHeld();
}

void HeadlessAudioDevice::Beep() { ++beeps_; }

void HeadlessAudioDevice::PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) {
  KeepRecent(tones_, PlayedTone{frequencyHz, durationMs}, kKeptRecords);
}

void HeadlessAudioDevice::PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) {
  PlayedLoop loop;
  // A null pointer is recorded as a loop with no samples.
  if (samples != nullptr) loop.samples.assign(samples, samples + length);
  loop.sampleRate = sampleRate;
  KeepRecent(loops_, std::move(loop), kKeptRecords);
}

void HeadlessAudioDevice::FailNextOpens(AudioOpenResult result, int count) {
  failResult_ = result;
  failCount_ = count;
}

}  // namespace zb
