/*
 * Records a sound server's monitor source through PulseAudio's threaded main loop. Start connects
 * the context, then a record stream, sleeping until callbacks on the loop's thread report each
 * state change. From then on that thread passes each fragment with data to Take, which updates the
 * largest gap, keeps the samples while recording is on and dates the last sound. Callers read the
 * two times as atomics, while the recording changes hands under a mutex.
 */
#include "bench/speech/sink_monitor.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "bench/support/latency_samples.h"

#ifdef ZB_HAVE_PULSE
#include <pulse/pulseaudio.h>
#endif

namespace zb {
namespace {

constexpr uint32_t kRate = SinkMonitor::kRate;
// Resampling may leave a count or two of noise where the speech stopped.
constexpr int kSilenceLevel = 4;

using bench::NowNs;

}  // namespace

struct SinkMonitor::Impl {
  // The loop's thread stops first, so no callback can touch the stream or context while they are
  // released. Both use the loop's API, so the loop is freed last. The null checks cover a Start
  // that never ran or ended early.
  ~Impl() {
#ifdef ZB_HAVE_PULSE
    if (loop != nullptr) pa_threaded_mainloop_stop(loop);
    if (stream != nullptr) pa_stream_unref(stream);
    if (context != nullptr) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    if (loop != nullptr) pa_threaded_mainloop_free(loop);
#endif
  }

#ifdef ZB_HAVE_PULSE
  // The server's latency for a record stream is the time from the moment a
  // sample was taken (for a monitor: played by the sink) to the moment it is
  // read; for a monitor it is negative while the sink still holds the
  // sample. So the first sample of the fragment sounds at now - latency.
  static void OnRead(pa_stream* stream, size_t, void* self) {
    auto* impl = static_cast<Impl*>(self);
    const uint64_t now = NowNs();
    const void* data = nullptr;
    size_t length = 0;
    if (pa_stream_peek(stream, &data, &length) < 0) return;
    // Length 0 means an empty buffer, which must not be dropped. Null data with a length is a
    // hole: nothing to take, but it still has to be dropped for the read position to move on.
    if (length == 0) return;
    if (data != nullptr) impl->Take(stream, static_cast<const int16_t*>(data),
                                    length / sizeof(int16_t), now);
    pa_stream_drop(stream);
  }

  void Take(pa_stream* s, const int16_t* samples, size_t count, uint64_t now) {
    // The first fragment has no predecessor and only sets previousNs. Only the loop's thread
    // writes largestGapNs, so a separate load and store are enough.
    if (previousNs != 0 && static_cast<int64_t>(now - previousNs) > largestGapNs)
      largestGapNs = static_cast<int64_t>(now - previousNs);
    previousNs = now;
    {
      std::lock_guard<std::mutex> lock(recordingMutex);
      if (recording) kept.insert(kept.end(), samples, samples + count);
    }
    // `count` stands for "no sound found"; a quiet fragment then leaves lastSoundNs as it was.
    size_t last = count;
    for (size_t i = count; i-- > 0;) {
      if (std::abs(samples[i]) > kSilenceLevel) {
        last = i;
        break;
      }
    }
    if (last == count) return;
    pa_usec_t latency = 0;
    int negative = 0;
    int64_t latencyNs = 0;  // without timing yet: as it arrives
    if (pa_stream_get_latency(s, &latency, &negative) == 0)
      latencyNs = (negative ? -1 : 1) * static_cast<int64_t>(latency) * 1000;
    // Signed arithmetic, because a negative latency moves the time past `now`. With latency -5 ms
    // and the last loud sample at index 110, the sound is dated now + 5 ms + 4.99 ms.
    lastSoundNs = static_cast<uint64_t>(static_cast<int64_t>(now) - latencyNs +
                                        static_cast<int64_t>(last * 1000000000ull / kRate));
  }

  // Call with the loop locked: the wait releases the lock while it sleeps and holds it again on
  // return. Any state change may wake it, hence the loop. Without a stream it waits for the
  // context, afterwards for the stream, and a lost context ends either wait.
  bool WaitForState(std::string& error) {
    for (;;) {
      const pa_context_state_t c = pa_context_get_state(context);
      if (c == PA_CONTEXT_FAILED || c == PA_CONTEXT_TERMINATED) {
        error = pa_strerror(pa_context_errno(context));
        return false;
      }
      if (stream != nullptr) {
        const pa_stream_state_t s = pa_stream_get_state(stream);
        if (s == PA_STREAM_READY) return true;
        if (s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED) {
          error = pa_strerror(pa_context_errno(context));
          return false;
        }
      } else if (c == PA_CONTEXT_READY) {
        return true;
      }
      pa_threaded_mainloop_wait(loop);
    }
  }

  static void Signal(void* self) {
    pa_threaded_mainloop_signal(static_cast<Impl*>(self)->loop, 0);
  }

  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  uint64_t previousNs = 0;  // the loop thread's own
#endif

  // Guards `recording` and `kept`, which the caller's thread and the loop's thread both use.
  std::mutex recordingMutex;
  bool recording = false;
  std::vector<int16_t> kept;
  std::atomic<uint64_t> lastSoundNs{0};
  std::atomic<int64_t> largestGapNs{0};
};

SinkMonitor::SinkMonitor() : impl_(std::make_unique<Impl>()) {}
SinkMonitor::~SinkMonitor() = default;

bool SinkMonitor::Start(const std::string& source, std::string& error) {
#ifdef ZB_HAVE_PULSE
  Impl& m = *impl_;
  m.loop = pa_threaded_mainloop_new();
  m.context = pa_context_new(pa_threaded_mainloop_get_api(m.loop), "bench_key_to_silence");
  pa_context_set_state_callback(
      m.context, [](pa_context*, void* self) { Impl::Signal(self); }, &m);
  if (pa_context_connect(m.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(m.loop) < 0) {
    error = pa_strerror(pa_context_errno(m.context));
    return false;
  }
  // The loop's thread is running from here on, so the context and stream are only touched under
  // its lock.
  pa_threaded_mainloop_lock(m.loop);
  bool ready = m.WaitForState(error);
  if (ready) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
    m.stream = pa_stream_new(m.context, "sink monitor", &format, nullptr);
    pa_stream_set_state_callback(
        m.stream, [](pa_stream*, void* self) { Impl::Signal(self); }, &m);
    pa_stream_set_read_callback(m.stream, &Impl::OnRead, &m);
    // Fragments of 10 ms, delivered as the sink plays them: the monitor asks
    // the sink for that latency, as a low-latency client of a card would.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // 22050 / 100 = 220 samples of 2 bytes, so 440 bytes a fragment.
    attr.fragsize = kRate / 100 * sizeof(int16_t);
    // The two timing flags keep the latency that Take asks for up to date between server replies.
    // The wait is skipped if the connect request is refused.
    ready = pa_stream_connect_record(m.stream, source.c_str(), &attr,
                                     static_cast<pa_stream_flags_t>(
                                         PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE |
                                         PA_STREAM_ADJUST_LATENCY)) == 0 &&
            m.WaitForState(error);
  }
  pa_threaded_mainloop_unlock(m.loop);
  return ready;
#else
  (void)source;
  error = "built without the sound server's client library";
  return false;
#endif
}

uint64_t SinkMonitor::LastSoundNs() const { return impl_->lastSoundNs.load(); }

double SinkMonitor::LargestGapMs() const { return impl_->largestGapNs.load() / 1e6; }

void SinkMonitor::StartRecording() {
  std::lock_guard<std::mutex> lock(impl_->recordingMutex);
  // Drops whatever an earlier recording left, so each one starts empty.
  impl_->kept.clear();
  impl_->recording = true;
}

std::vector<int16_t> SinkMonitor::TakeRecording() {
  std::lock_guard<std::mutex> lock(impl_->recordingMutex);
  // Cleared under the lock that Take holds while appending, so no fragment can land in `kept` once
  // it has been moved out.
  impl_->recording = false;
  return std::move(impl_->kept);
}

}  // namespace zb
