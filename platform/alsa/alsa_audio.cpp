#include "platform/alsa/alsa_audio.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/error_lines.h"
#include "platform/square_tone.h"

namespace zb {
namespace {

// Tones without a wave stream play in this format.
constexpr AudioFormat kToneFormat{22050, 16, 1};
constexpr uint32_t kBeepHz = 1378;
constexpr uint32_t kBeepMs = 46;
constexpr snd_pcm_uframes_t kPeriodsPerBuffer = 3;

using SteadyClock = std::chrono::steady_clock;

// ALSA's own messages (a missing card, a missing sound server) would be
// written over the game's screen; the device says once, in its own words,
// that it plays without sound.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

uint64_t NowNs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch())
          .count());
}

size_t FrameBytes(const AudioFormat& format) {
  return size_t{format.bitsPerSample} / 8 * format.channels;
}

struct QueuedSlot {
  const uint8_t* data = nullptr;
  size_t length = 0;
  size_t offset = 0;
  uintptr_t slot = 0;
};

// An ALSA playback PCM in one format, non-blocking, started by the first
// period written.
class Pcm {
 public:
  ~Pcm() { Close(); }

  // Opens the PCM, without choosing its format yet.
  bool OpenHandle(const std::string& name) {
    Close();
    if (snd_pcm_open(&pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    return true;
  }

  // Ready to play in `format`: a PCM opened ahead by `OpenHandle` is only
  // configured, any other is opened again.
  bool Open(const std::string& name, const AudioFormat& format) {
    if ((pcm_ == nullptr || configured_) && !OpenHandle(name)) return false;
    if (!Configure(format)) {
      Close();
      return false;
    }
    configured_ = true;
    return true;
  }

  void Close() {
    if (pcm_ != nullptr) snd_pcm_close(pcm_);
    pcm_ = nullptr;
    configured_ = false;
  }

  // Open and in a format: ready to be written.
  bool IsOpen() const { return pcm_ != nullptr && configured_; }

  // Waits until one period fits, or until `wakeFd` or `inputFd` (when not
  // -1) is readable; `woken` then names which. False on a PCM error.
  bool WaitForRoom(int wakeFd, int inputFd, bool& woken) {
    woken = false;
    const int count = snd_pcm_poll_descriptors_count(pcm_);
    if (count <= 0) return false;
    std::vector<pollfd> fds(static_cast<size_t>(count) + 2);
    snd_pcm_poll_descriptors(pcm_, fds.data(), static_cast<unsigned>(count));
    fds[count] = {wakeFd, POLLIN, 0};
    fds[count + 1] = {inputFd, POLLIN, 0};
    const nfds_t watched = static_cast<nfds_t>(count) + (inputFd >= 0 ? 2 : 1);
    for (;;) {
      snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
      if (avail < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(avail), 1) < 0) return false;
        continue;
      }
      if (static_cast<snd_pcm_uframes_t>(avail) >= periodFrames_) return true;
      if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
      if (poll(fds.data(), watched, -1) < 0 && errno != EINTR) return false;
      if (fds[count].revents != 0 || (inputFd >= 0 && fds[count + 1].revents != 0)) {
        woken = true;
        return true;
      }
      unsigned short revents = 0;
      snd_pcm_poll_descriptors_revents(pcm_, fds.data(), static_cast<unsigned>(count), &revents);
      if ((revents & POLLERR) != 0 &&
          snd_pcm_recover(pcm_, snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN ? -EPIPE : -EIO, 1) < 0)
        return false;
    }
  }

  bool Write(const uint8_t* bytes, snd_pcm_uframes_t frames, size_t frameBytes) {
    while (frames > 0) {
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_, bytes, frames);
      if (written == -EAGAIN) return true;  // no room after all: the rest is dropped
      if (written < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return false;
        continue;
      }
      frames -= static_cast<snd_pcm_uframes_t>(written);
      bytes += static_cast<size_t>(written) * frameBytes;
    }
    return true;
  }

  // Frames written but not yet played; false when the PCM cannot tell.
  bool Delay(snd_pcm_sframes_t& frames) { return snd_pcm_delay(pcm_, &frames) == 0; }

  // Everything the PCM holds is discarded now; it is ready for more.
  void Drop() {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }

 private:
  bool Configure(const AudioFormat& format) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = format.sampleRate;
    periodFrames_ = kAlsaPeriodFrames;
    snd_pcm_uframes_t bufferFrames = kAlsaPeriodFrames * kPeriodsPerBuffer;
    int dir = 0;
    if (snd_pcm_hw_params_any(pcm_, hw) < 0 ||
        snd_pcm_hw_params_set_rate_resample(pcm_, hw, 1) < 0 ||
        snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(
            pcm_, hw, format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE) < 0 ||
        snd_pcm_hw_params_set_channels(pcm_, hw, format.channels) < 0 ||
        snd_pcm_hw_params_set_rate(pcm_, hw, rate, 0) < 0 ||
        snd_pcm_hw_params_set_period_size_near(pcm_, hw, &periodFrames_, &dir) < 0 ||
        snd_pcm_hw_params_set_buffer_size_near(pcm_, hw, &bufferFrames) < 0 ||
        snd_pcm_hw_params(pcm_, hw) < 0)
      return false;
    snd_pcm_hw_params_get_period_size(hw, &periodFrames_, &dir);
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    // Playing starts with the first period, not once the buffer is full.
    return snd_pcm_sw_params_current(pcm_, sw) == 0 &&
           snd_pcm_sw_params_set_start_threshold(pcm_, sw, periodFrames_) == 0 &&
           snd_pcm_sw_params_set_avail_min(pcm_, sw, periodFrames_) == 0 &&
           snd_pcm_sw_params(pcm_, sw) == 0 && snd_pcm_prepare(pcm_) == 0;
  }

  snd_pcm_t* pcm_ = nullptr;
  bool configured_ = false;
  snd_pcm_uframes_t periodFrames_ = kAlsaPeriodFrames;
};

}  // namespace

struct AlsaAudioDevice::Impl {
  Impl(std::function<void(const Event&)> postEvent, std::string name, int watchedInput,
       bool openFirst)
      : post(std::move(postEvent)), pcmName(std::move(name)), inputFd(watchedInput),
        openAtStart(openFirst) {
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
    thread = std::thread([this] { Run(); });
  }

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
    }
    Wake();
    thread.join();
    if (wakeFd >= 0) close(wakeFd);
  }

  void Wake() {
    const uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0) {
      // The counter is full: a wake-up is pending already.
    }
  }

  void DrainWake() {
    uint64_t count = 0;
    if (read(wakeFd, &count, sizeof count) < 0) {
      // Nothing pending.
    }
  }

  // Under the lock.
  bool HasWork() const {
    return !held && ((streamOpen && !slots.empty()) || tone.Active() || loop.Active());
  }
  bool Urgent() const { return quit || dropRequested || reopen; }

  // A sound handed over after a decoded key is wanted: the hold ends.
  void EndHoldOnNewSound() {
    if (releaseOnNextSound) held = releaseOnNextSound = false;
  }

  void SetFormat(const AudioFormat& wanted) {
    if (format == wanted && !reopen) return;
    const uint32_t oldRate = format.sampleRate;
    format = wanted;
    reopen = true;
    slots.clear();
    if (tone.Active() && oldRate != wanted.sampleRate) tone.Rescale(wanted.sampleRate);
  }

  void Run();
  void OpenAtStart();
  bool WaitForWork();
  void Reopen();
  void LosePcm();
  void FillPeriod(std::vector<uint8_t>& period, std::vector<uintptr_t>& done);
  void Deliver(const std::vector<uint8_t>& period);
  void Pace(std::chrono::nanoseconds periodTime);
  bool MustGiveWay();
  void NoteSoundEnd(uint64_t endNs) {
    std::lock_guard<std::mutex> lock(mutex);
    soundEndNs = endNs;
  }
  void CutSoundAt(uint64_t nowNs) { soundEndNs = std::min(soundEndNs, nowNs); }
  void PostDone(uintptr_t device, uintptr_t slot) {
    Event event;
    event.type = EventType::WaveDone;
    event.param1 = device;
    event.param2 = slot;
    post(event);
  }

  std::function<void(const Event&)> post;
  const std::string pcmName;
  const int inputFd;
  const bool openAtStart;
  int wakeFd = -1;
  std::thread thread;

  // Shared with the thread, under `mutex`.
  mutable std::mutex mutex;
  bool quit = false;
  bool reopen = false;
  bool dropRequested = false;
  bool held = false;
  bool releaseOnNextSound = false;
  bool streamOpen = false;
  AudioFormat format{0, 0, 0};
  uintptr_t opening = 0;
  std::deque<QueuedSlot> slots;
  SquareTone tone;
  LoopingSound loop;
  uint64_t soundEndNs = 0;
  bool startOpenTried = false;
  bool startOpenOk = false;
  std::condition_variable startOpenDone;

  // The thread's own.
  Pcm pcm;
  bool pcmFailed = false;  // said once; from then on the sound is only paced
  bool periodHasSound = false;  // the period being delivered holds wave samples
  SteadyClock::time_point nextTake{};
};

// Sleeps until there is something to play, or something urgent to do; a
// key's first byte on the watched input while sound plays holds it.
bool AlsaAudioDevice::Impl::WaitForWork() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (quit) return false;
      if (Urgent() || HasWork()) return true;
    }
    pollfd fds[1] = {{wakeFd, POLLIN, 0}};
    poll(fds, 1, -1);
    DrainWake();
  }
}

void AlsaAudioDevice::Impl::Reopen() {
  if (pcmName.empty()) return;
  if (pcm.Open(pcmName, format)) return;
  if (!pcmFailed) {
    // Held while the game shows on the terminal, written when it is given back.
    WriteErrorLineOnce("No sound device could be opened (" + pcmName +
                       "); continuing without sound.");
  }
  pcmFailed = true;
}

// The PCM failed while playing (the sound server ended, the card went
// away): the sound goes on paced and silent, said once, and no PCM is
// opened again, so a failing one is not retried for every sound.
void AlsaAudioDevice::Impl::LosePcm() {
  pcm.Close();
  if (!pcmFailed) {
    std::fprintf(stderr, "The sound device stopped (%s); continuing without sound.\n",
                 pcmName.c_str());
  }
  pcmFailed = true;
}

// The PCM is opened (a sound server's connection made) while the program
// prepares its first words; its format is set with the first sound.
void AlsaAudioDevice::Impl::OpenAtStart() {
  const bool ok = !pcmName.empty() && pcm.OpenHandle(pcmName);
  {
    std::lock_guard<std::mutex> lock(mutex);
    startOpenTried = true;
    startOpenOk = ok;
  }
  startOpenDone.notify_all();
}

void AlsaAudioDevice::Impl::Run() {
  if (openAtStart) OpenAtStart();
  std::vector<uint8_t> period;
  std::vector<uintptr_t> done;
  while (WaitForWork()) {
    uintptr_t device = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (reopen) {
        reopen = false;
        if (!pcmFailed) Reopen();
      }
      if (dropRequested) {
        dropRequested = false;
        if (pcm.IsOpen()) pcm.Drop();
        CutSoundAt(NowNs());
      }
      if (!HasWork()) continue;
      FillPeriod(period, done);
      device = opening;
    }
    for (uintptr_t slot : done) PostDone(device, slot);
    done.clear();
    Deliver(period);
  }
}

// One period from the slots (silence after them) with the tone mixed in.
void AlsaAudioDevice::Impl::FillPeriod(std::vector<uint8_t>& period,
                                       std::vector<uintptr_t>& done) {
  const size_t length = kAlsaPeriodFrames * FrameBytes(format);
  period.assign(length, format.bitsPerSample == 8 ? 0x80 : 0);
  size_t at = 0;
  while (streamOpen && at < length && !slots.empty()) {
    QueuedSlot& slot = slots.front();
    const size_t n = std::min(length - at, slot.length - slot.offset);
    std::memcpy(period.data() + at, slot.data + slot.offset, n);
    at += n;
    slot.offset += n;
    if (slot.offset == slot.length) {
      done.push_back(slot.slot);
      slots.pop_front();
    }
  }
  periodHasSound = at > 0;
  tone.MixInto(period.data(), length, format);
  loop.MixInto(period.data(), length, format);
}

// Hands the period to the PCM, or, without one, waits out its time. A drop,
// a quit or a key's first byte cuts the wait short and the period is not
// played.
void AlsaAudioDevice::Impl::Deliver(const std::vector<uint8_t>& period) {
  const auto periodTime = std::chrono::nanoseconds(uint64_t{kAlsaPeriodFrames} * 1000000000 /
                                                   std::max<uint32_t>(format.sampleRate, 1));
  if (!pcm.IsOpen()) {
    Pace(periodTime);
    return;
  }
  for (;;) {
    bool woken = false;
    if (!pcm.WaitForRoom(wakeFd, inputFd, woken)) {
      LosePcm();
      return;
    }
    if (!woken) break;
    if (MustGiveWay()) return;
  }
  if (!pcm.Write(period.data(), kAlsaPeriodFrames, FrameBytes(format))) {
    LosePcm();
    return;
  }
  // The period sounds once what the PCM already holds has played.
  snd_pcm_sframes_t delay = 0;
  if (periodHasSound && pcm.Delay(delay)) {
    NoteSoundEnd(NowNs() + static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(delay, 0)) *
                               1000000000 / std::max<uint32_t>(format.sampleRate, 1));
  }
}

// Without a PCM the period takes its own time, as a card would take it; only
// something urgent (a drop, a quit, a key's first byte) cuts it short.
void AlsaAudioDevice::Impl::Pace(std::chrono::nanoseconds periodTime) {
  const auto start = SteadyClock::now();
  if (nextTake < start - periodTime) nextTake = start;
  nextTake += periodTime;
  if (periodHasSound) {
    NoteSoundEnd(static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(nextTake.time_since_epoch())
            .count()));
  }
  for (;;) {
    const auto now = SteadyClock::now();
    if (now >= nextTake) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextTake - now);
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {inputFd, POLLIN, 0}};
    if (poll(fds, inputFd >= 0 ? 2 : 1, static_cast<int>(left.count())) > 0 && MustGiveWay())
      return;
  }
}

// Woken while a period waits: takes the wake-up and holds the sound if a
// key's first byte is there. True when the period must give way.
bool AlsaAudioDevice::Impl::MustGiveWay() {
  std::lock_guard<std::mutex> lock(mutex);
  DrainWake();
  // A key is arriving: nothing more plays until it has been handed on.
  if (inputFd >= 0 && !held && !quit) {
    pollfd input{inputFd, POLLIN, 0};
    if (poll(&input, 1, 0) > 0) held = dropRequested = true;
  }
  return Urgent();
}

AlsaAudioDevice::AlsaAudioDevice(std::function<void(const Event&)> post, std::string pcmName,
                                 int inputFd, bool openAtStart)
    : impl_(std::make_unique<Impl>(std::move(post), std::move(pcmName), inputFd, openAtStart)) {}

AlsaAudioDevice::~AlsaAudioDevice() = default;

AudioOpenResult AlsaAudioDevice::OpenStream(const AudioFormat& format) {
  if (!IsPlayableFormat(format)) return AudioOpenResult::BadFormat;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!(impl_->format == format)) ++impl_->opening;
    impl_->SetFormat(format);
    impl_->streamOpen = true;
    impl_->EndHoldOnNewSound();
  }
  impl_->Wake();
  return AudioOpenResult::Ok;
}

// What the PCM holds plays out, so the end of a sound is not clipped.
void AlsaAudioDevice::CloseStream() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->streamOpen = false;
  impl_->slots.clear();
  impl_->held = impl_->releaseOnNextSound = false;
}

bool AlsaAudioDevice::StreamOpen() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->streamOpen;
}

void AlsaAudioDevice::QueueSlot(const uint8_t* data, size_t length, uintptr_t slot) {
  uintptr_t device = 0;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    device = impl_->opening;
    if (impl_->streamOpen && length > 0) {
      impl_->slots.push_back({data, length, 0, slot});
      impl_->EndHoldOnNewSound();
      slot = 0;
    }
  }
  if (slot != 0) {
    impl_->PostDone(device, slot);
    return;
  }
  impl_->Wake();
}

// Silent at once: the slots come back and what the PCM holds is dropped.
void AlsaAudioDevice::Reset() {
  std::vector<uintptr_t> done;
  uintptr_t device = 0;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (const QueuedSlot& slot : impl_->slots) done.push_back(slot.slot);
    impl_->slots.clear();
    impl_->dropRequested = true;
    impl_->held = impl_->releaseOnNextSound = false;
    device = impl_->opening;
  }
  impl_->Wake();
  for (uintptr_t slot : done) impl_->PostDone(device, slot);
}

void AlsaAudioDevice::Beep() { PlayLoopingTone(kBeepHz, kBeepMs); }

void AlsaAudioDevice::PlayLoopingTone(uint32_t frequencyHz, uint32_t durationMs) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (frequencyHz == 0) {
      impl_->tone.Stop();
      return;
    }
    if (!impl_->streamOpen && impl_->format.sampleRate == 0) impl_->SetFormat(kToneFormat);
    const uint32_t rate = impl_->format.sampleRate;
    const uint64_t frames = uint64_t{durationMs} * rate / 1000;
    impl_->tone.Start(frequencyHz, durationMs == 0 ? 0 : std::max<uint64_t>(frames, 1), rate);
    impl_->EndHoldOnNewSound();
  }
  impl_->Wake();
}

void AlsaAudioDevice::PlayLoop(const uint8_t* samples, size_t length, uint32_t sampleRate) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (samples == nullptr || length == 0 || sampleRate == 0) {
      impl_->loop.Stop();
      return;
    }
    if (!impl_->streamOpen && impl_->format.sampleRate == 0) impl_->SetFormat(kToneFormat);
    impl_->loop.Start(samples, length, sampleRate);
    impl_->EndHoldOnNewSound();
  }
  impl_->Wake();
}

bool AlsaAudioDevice::PcmOpened() {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (!impl_->openAtStart) return false;
  impl_->startOpenDone.wait(lock, [this] { return impl_->startOpenTried; });
  return impl_->startOpenOk;
}

bool AlsaAudioDevice::PcmTriedWithin(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (!impl_->openAtStart) return true;
  return impl_->startOpenDone.wait_for(lock, limit, [this] { return impl_->startOpenTried; });
}

void AlsaAudioDevice::HoldForKey() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->held = impl_->dropRequested = true;
    impl_->releaseOnNextSound = false;
  }
  impl_->Wake();
}

// A key silenced the sound for good: its slots come back at once, as after a
// reset, so that a program that reads the key without stopping the sound
// (and then waits for that sound to end) is not left waiting for ever.
void AlsaAudioDevice::KeyDecoded(bool gaveKey) {
  std::vector<uintptr_t> done;
  uintptr_t device = 0;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->held) return;
    if (gaveKey) {
      impl_->releaseOnNextSound = true;
      for (const QueuedSlot& slot : impl_->slots) done.push_back(slot.slot);
      impl_->slots.clear();
      device = impl_->opening;
    } else {
      impl_->held = false;
    }
  }
  impl_->Wake();
  for (uintptr_t slot : done) impl_->PostDone(device, slot);
}

uint64_t AlsaAudioDevice::SoundEndNs() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->soundEndNs;
}

}  // namespace zb
