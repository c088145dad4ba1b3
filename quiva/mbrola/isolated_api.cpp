// libzembra-mbrola-isolated: MBROLA's entry points over another MBROLA
// library that runs in our helper process (zembra-mbrola-host), as the
// bridge runs the `mbrola` program: a library the configuration names is
// never loaded into the program.
//
// Every call is a request to the helper and waits for its answer, at most
// the stall time (1 s, or $ZEMBRA_MBROLA_STALL_MS; five times that to open
// a database). A helper that crashes, does not answer in time, or sends
// more samples than the text can hold (half as much again as the phones'
// durations, plus half a second) is ended: the call reports an error, the
// failure is counted (zembra_failures_MBR), and the next reset starts a new
// helper.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "quiva/mbrola/audio_coding.h"
#include "quiva/mbrola/caller_buffer.h"
#include "quiva/mbrola/child_process.h"
#include "quiva/mbrola/exported.h"
#include "quiva/mbrola/host_protocol.h"
#include "quiva/mbrola/phoneme_line.h"
#include "quiva/mbrola/synthesiser.h"

namespace {

using zb::mbrola::ChildProcess;
using zb::mbrola::CopyText;
using zb::mbrola::host::Call;
using Clock = std::chrono::steady_clock;

// Forwards MBROLA's C calls to a helper process and keeps the helper's failures away from the
// caller. A call goes through Request, which sends it encoded, and TakeAnswer, which gathers bytes
// in a shared inbox until a whole answer is there. The calls share the one object behind State()
// without a lock, so they must not overlap. zembra_isolate_MBR has to name the helper and the
// library before init_MBR opens a database; then come writes, a flush and reads, with reset_MBR
// between texts. Volume and the limit on samples are applied on this side, in Read.
constexpr int kErrorHelper = -1;
constexpr int kOpenLimitFactor = 5;
constexpr double kSampleAllowanceFactor = 1.5;
constexpr double kSampleAllowanceMs = 500;

// Unset, zero, negative and non-numeric values all give 1000 ms, since atoi yields 0 for text that
// does not start with a number.
int StallMs() {
  const char* text = std::getenv("ZEMBRA_MBROLA_STALL_MS");
  const int ms = text != nullptr ? std::atoi(text) : 0;
  return ms > 0 ? ms : 1000;
}

// The program paths and the database name are kept after use because a replacement helper must be
// started and opened with the same ones.
struct Isolated {
  ChildProcess child;
  std::string hostProgram, library, database;
  std::vector<char> inbox;  // the helper's bytes not yet taken as an answer
  // Stands until init_MBR learns the database's rate from the helper; it also scales the sample
  // limit.
  int rate = 16000;
  bool noError = false;
  // Applied in Read and not sent to the helper, so a restart does not lose it.
  float volume = 1;
  int failures = 0;
  // An error raised on this side. While it is not 0, it takes precedence over the helper's own
  // error in lastError_MBR and lastErrorStr_MBR.
  int error = 0;
  std::string errorText;
  // What the text written since the last reset may hold.
  zb::mbrola::PhoneDurations written;
  int64_t received = 0;
};

Isolated& State() {
  static Isolated state;
  return state;
}

void Fail(int code, std::string text) {
  State().error = code;
  State().errorText = std::move(text);
}

// The inbox is emptied along with the helper: a half-received answer would otherwise be taken for
// the start of the next helper's first one. Nothing is restarted here; that is left to reset_MBR
// or init_MBR.
void HelperFailed(const std::string& why) {
  Isolated& s = State();
  s.child.Stop();
  s.inbox.clear();
  ++s.failures;
  Fail(kErrorHelper, "the MBROLA library " + why);
}

// Waits for one whole answer; nothing when the helper ended or ran out of time.
std::optional<int32_t> TakeAnswer(std::string* payload, Clock::time_point deadline) {
  Isolated& s = State();
  // The inbox is examined before any waiting, because bytes may already have arrived while the
  // request was being written.
  for (;;) {
    if (s.inbox.size() >= zb::mbrola::host::kAnswerHeader) {
      const uint32_t length = zb::mbrola::host::GetU32(s.inbox.data() + 4);
      if (length > zb::mbrola::host::kMaxPayload) {
        HelperFailed("sent a garbled answer");
        return std::nullopt;
      }
      // For 640 samples the payload is 1280 bytes, so the whole answer is 8 + 1280 = 1288 bytes;
      // with fewer in the inbox, the loop reads on.
      const size_t whole = zb::mbrola::host::kAnswerHeader + length;
      if (s.inbox.size() >= whole) {
        const auto result = static_cast<int32_t>(zb::mbrola::host::GetU32(s.inbox.data()));
        if (payload != nullptr) {
          payload->assign(s.inbox.data() + zb::mbrola::host::kAnswerHeader, length);
        }
        s.inbox.erase(s.inbox.begin(), s.inbox.begin() + static_cast<long>(whole));
        return result;
      }
    }
    // The deadline is fixed by the caller, so a helper that sends its answer in small pieces gains
    // no extra time. The cast drops fractions, so less than 1 ms left counts as none.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      HelperFailed("did not answer in time");
      return std::nullopt;
    }
    if (s.child.ReadAvailable(s.inbox, static_cast<int>(left.count())) < 0) {
      HelperFailed("ended (crashed)");
      return std::nullopt;
    }
  }
}

std::optional<int32_t> Request(Call call, int32_t argument, std::string_view payload = {},
                               std::string* answer = nullptr, int limitMs = StallMs()) {
  Isolated& s = State();
  // A call made without a helper fails at once and is not counted as a failure, because the
  // helper's end was dealt with before.
  if (!s.child.running()) {
    Fail(kErrorHelper, "the MBROLA library's helper is not running");
    return std::nullopt;
  }
  // Taken before the write, so time spent sending the request counts against the wait for its
  // answer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  if (!s.child.WriteAll(zb::mbrola::host::EncodeRequest(call, argument, payload), s.inbox, limitMs)) {
    HelperFailed("stopped taking calls");
    return std::nullopt;
  }
  return TakeAnswer(answer, deadline);
}

// Both must start over together: samples received for the old text would otherwise use up the
// allowance of the new one.
void ForgetText() {
  Isolated& s = State();
  s.written.Clear();
  s.received = 0;
}


// For 1000 ms of phones at 16000 Hz this gives (1000 * 1.5 + 500) * 16000 / 1000 = 32000 samples.
int64_t SamplesAllowed() {
  const Isolated& s = State();
  return std::llround((s.written.totalMs() * kSampleAllowanceFactor + kSampleAllowanceMs) * s.rate / 1000);
}

// Starts the helper and waits for its word that the library loaded.
bool StartHelper() {
  Isolated& s = State();
  s.inbox.clear();
  if (!s.child.Start({s.hostProgram, s.library})) return false;
  // The host speaks first, before any request. Its word must be taken here, or it would pass for
  // the answer to the first call and shift every later answer by one.
  const auto loaded =
      TakeAnswer(nullptr, Clock::now() + std::chrono::milliseconds(kOpenLimitFactor * StallMs()));
  // An empty optional is not equal to 1, so a timeout, a crash and a plain 0 all end here.
  if (loaded == 1) return true;
  s.child.Stop();
  return false;
}

// A new helper for a database opened before: opened again, with the flag.
bool RestartHelper() {
  Isolated& s = State();
  // The name is empty before the first init_MBR and after close_MBR, and then there is nothing to
  // reopen.
  if (s.database.empty() || !StartHelper()) return false;
  const auto opened = Request(Call::Init, 0, s.database, nullptr, kOpenLimitFactor * StallMs());
  if (!opened || *opened < 0) {
    s.child.Stop();
    return false;
  }
  // The new process knows nothing of a flag set earlier, so it is sent again.
  Request(Call::SetNoError, s.noError ? 1 : 0);
  return true;
}

int Read(short* out, int count) {
  Isolated& s = State();
  std::string samples;
  const auto n = Request(Call::Read, count, {}, &samples);
  if (!n) return kErrorHelper;
  // The caller's buffer holds count samples, so a longer payload is cut to that; an odd last byte
  // is dropped by the division.
  const int got = static_cast<int>(std::min<size_t>(samples.size() / 2, static_cast<size_t>(count)));
  if (*n <= 0) return *n;
  if (got <= 0) return 0;  // a count without its samples: nothing to give
  s.received += got;
  // Tested before the copy, so the block that passes the limit does not reach the caller.
  if (s.received > SamplesAllowed()) {
    HelperFailed("never ended the text");
    return kErrorHelper;
  }
  std::memcpy(out, samples.data(), static_cast<size_t>(got) * 2);
  if (s.volume != 1) {
    for (int i = 0; i < got; ++i) {
      // Rounded and clamped to 16 bits: 30000 at volume 1.5 would be 45000 and becomes 32767.
      out[i] = static_cast<short>(std::clamp(std::lround(out[i] * s.volume), -32768L, 32767L));
    }
  }
  return got;
}

// No exception may cross the C interface. Bodies of void entry points return 0 because Result
// needs a value.
template <typename Body, typename Result>
Result Guarded(Body body, Result fallback) {
  try {
    return body();
  } catch (...) {
    Fail(kErrorHelper, "internal error");
    return fallback;
  }
}

}  // namespace

// The old database name is dropped, so that reset_MBR cannot open it in the newly named library.
ZB_EXPORT int zembra_isolate_MBR(const char* hostProgram, const char* library) {
  return Guarded(
      [&] {
        Isolated& s = State();
        s.child.Stop();
        s.hostProgram = hostProgram != nullptr ? hostProgram : "";
        s.library = library != nullptr ? library : "";
        s.database.clear();
        return StartHelper() ? 1 : 0;
      },
      0);
}

ZB_EXPORT int zembra_failures_MBR() { return State().failures; }

ZB_EXPORT int init_MBR(char* database) {
  return Guarded(
      [&] {
        Isolated& s = State();
        s.error = 0;
        s.errorText.clear();
        ForgetText();
        // Remembered before the open is tried, since RestartHelper reads it from here.
        s.database = database != nullptr ? database : "";
        if (!s.child.running() && !StartHelper()) {
          Fail(zb::mbrola::kErrorNoDatabase, "the MBROLA library's helper did not start");
          return zb::mbrola::kErrorNoDatabase;
        }
        const auto opened = Request(Call::Init, 0, s.database, nullptr, kOpenLimitFactor * StallMs());
        if (!opened) return zb::mbrola::kErrorNoDatabase;
        if (*opened >= 0) {
          const auto rate = Request(Call::Frequency, 0);
          if (rate && *rate > 0) s.rate = *rate;
        }
        // A negative result is passed on without setting an error here, so lastErrorStr_MBR asks
        // the helper for the reason.
        return *opened;
      },
      -1);
}

ZB_EXPORT int init_rename_MBR(char* database, char*, char*) { return init_MBR(database); }

ZB_EXPORT int write_MBR(char* lines) {
  return Guarded(
      [&] {
        if (lines == nullptr) return 0;
        // Counted before the request, so that the allowance already covers these phones when
        // reading begins.
        State().written.Add(lines);
        return Request(Call::Write, 0, lines).value_or(0);
      },
      0);
}

ZB_EXPORT int flush_MBR() {
  return Guarded([] { return Request(Call::Flush, 0).value_or(0); }, 0);
}

ZB_EXPORT int read_MBR(void* buffer, int count) {
  return Guarded(
      [&] { return buffer != nullptr && count > 0 ? Read(static_cast<short*>(buffer), count) : 0; },
      kErrorHelper);
}

ZB_EXPORT int readtype_MBR(void* buffer, int count, int type) {
  if (type == zb::mbrola::kLin16) return read_MBR(buffer, count);
  if (buffer == nullptr || count <= 0) return 0;
  std::vector<int16_t> samples(static_cast<size_t>(count));
  const int n = read_MBR(samples.data(), count);
  if (n > 0) zb::mbrola::EncodeSamples(samples.data(), n, type, static_cast<uint8_t*>(buffer));
  return n;
}

ZB_EXPORT void close_MBR() {
  Guarded(
      [] {
        Isolated& s = State();
        if (s.child.running()) Request(Call::Close, 0);
        s.child.Stop();
        // With no name left, reset_MBR cannot bring the helper back; init_MBR is needed first.
        s.database.clear();
        ForgetText();
        return 0;
      },
      0);
}

// A helper that was ended is replaced here, at the start of the next text.
ZB_EXPORT int reset_MBR() {
  return Guarded(
      [] {
        Isolated& s = State();
        s.error = 0;
        s.errorText.clear();
        ForgetText();
        if (!s.child.running()) {
          if (!RestartHelper()) {
            Fail(kErrorHelper, "the MBROLA library's helper could not be restarted");
            return 0;
          }
          return 1;
        }
        return Request(Call::Reset, 0).value_or(0);
      },
      0);
}

ZB_EXPORT int lastError_MBR() {
  return Guarded(
      [] {
        Isolated& s = State();
        if (s.error != 0 || !s.child.running()) return s.error;
        // If this request itself fails, Request has just stored an error, and that one is
        // returned.
        return Request(Call::LastError, 0).value_or(State().error);
      },
      kErrorHelper);
}

ZB_EXPORT int lastErrorStr_MBR(char* buffer, int length) {
  return Guarded(
      [&] {
        Isolated& s = State();
        if (s.error != 0 || !s.child.running()) return CopyText(s.errorText, buffer, length);
        std::string text;
        if (!Request(Call::LastErrorText, length, {}, &text)) text = State().errorText;
        return CopyText(text, buffer, length);
      },
      0);
}

ZB_EXPORT void resetError_MBR() {
  Guarded(
      [] {
        Isolated& s = State();
        s.error = 0;
        s.errorText.clear();
        if (s.child.running()) Request(Call::ResetError, 0);
        return 0;
      },
      0);
}

ZB_EXPORT void setNoError_MBR(int noError) {
  Guarded(
      [&] {
        State().noError = noError != 0;
        if (State().child.running()) Request(Call::SetNoError, noError != 0 ? 1 : 0);
        return 0;
      },
      0);
}

ZB_EXPORT int getNoError_MBR() { return State().noError ? 1 : 0; }
ZB_EXPORT void setFreq_MBR(int) {}
ZB_EXPORT int getFreq_MBR() { return State().rate; }

// NaN, infinite and negative ratios leave the volume as it was. A new one takes effect at the next
// read, even for text already written.
ZB_EXPORT void setVolumeRatio_MBR(float ratio) {
  if (std::isfinite(ratio) && ratio >= 0) State().volume = ratio;
}
ZB_EXPORT float getVolumeRatio_MBR() { return State().volume; }

ZB_EXPORT int getVersion_MBR(char* buffer, int length) {
  return CopyText("3.3 (zembra-mbrola: the named library in a helper process)", buffer, length);
}

ZB_EXPORT int getDatabaseInfo_MBR(char* buffer, int length, int index) {
  return index == 0 ? CopyText(State().database, buffer, length) : 0;
}
