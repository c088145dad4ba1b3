// libzembra-mbrola-bridge: MBROLA's entry points over a real `mbrola`
// program run as a child ("mbrola -e database - -.wav"): phoneme lines go to
// its standard input, WAV samples come back on its standard output.
//
// A child gives no sign that a text is finished, so the bridge counts: each
// flushed section owes the sum of its phones' durations in samples, and
// after a flush read_MBR waits for them. A child that sends nothing for the
// stall time (5 s, or $ZEMBRA_MBROLA_STALL_MS) is killed and reported.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/riff.h"
#include "quiva/mbrola/child_process.h"
#include "quiva/mbrola/caller_buffer.h"
#include "quiva/mbrola/exported.h"
#include "quiva/mbrola/phoneme_line.h"
#include "quiva/mbrola/synthesiser.h"

namespace {

using zb::mbrola::ChildProcess;
using zb::mbrola::CopyText;

constexpr int kErrorChild = -1;
// A flushed text counts as complete this close to its expected length (real
// mbrola rounds phone lengths its own way) once the child falls quiet.
constexpr int kToleranceMs = 20;
constexpr int kQuietMs = 30;
constexpr size_t kMaxHeaderBytes = 4096;

int StallMs() {
  const char* text = std::getenv("ZEMBRA_MBROLA_STALL_MS");
  const int ms = text != nullptr ? std::atoi(text) : 0;
  return ms > 0 ? ms : 5000;
}

struct Bridge {
  ChildProcess child;
  std::string database;
  int rate = 16000;
  bool noError = false;
  float volume = 1;
  // Output of the child: the WAV header until its data chunk, then samples.
  bool headerDone = false;
  std::vector<char> header, samples;
  // Accounting of what the child owes.
  zb::mbrola::PhoneDurations written;
  int64_t received = 0;
  int error = 0;
  std::string errorText;
};

Bridge& State() {
  static Bridge bridge;
  return bridge;
}

void Fail(int code, std::string text) {
  Bridge& b = State();
  b.error = code;
  b.errorText = std::move(text);
}

uint32_t U32(const char* p) { return zb::ReadLe32(reinterpret_cast<const uint8_t*>(p)); }

// Moves the child's bytes into `samples`, taking the WAV header off first
// (its format chunk gives the rate).
void TakeOutput(std::vector<char>& bytes) {
  Bridge& b = State();
  if (b.headerDone) {
    b.samples.insert(b.samples.end(), bytes.begin(), bytes.end());
    bytes.clear();
    return;
  }
  b.header.insert(b.header.end(), bytes.begin(), bytes.end());
  bytes.clear();
  if (b.header.size() < 12) return;
  if (std::memcmp(b.header.data(), "RIFF", 4) != 0 || std::memcmp(b.header.data() + 8, "WAVE", 4) != 0) {
    Fail(kErrorChild, "mbrola did not answer with WAV samples");
    b.header.clear();
    return;
  }
  size_t at = 12;
  while (at + 8 <= b.header.size()) {
    const uint32_t size = U32(b.header.data() + at + 4);
    if (std::memcmp(b.header.data() + at, "data", 4) == 0) {
      b.headerDone = true;
      b.samples.assign(b.header.begin() + long(at + 8), b.header.end());
      b.header.clear();
      return;
    }
    if (std::memcmp(b.header.data() + at, "fmt ", 4) == 0 && at + 16 <= b.header.size()) {
      b.rate = int(U32(b.header.data() + at + 12));
    }
    if (size > kMaxHeaderBytes) break;
    at += 8 + size + (size & 1);
  }
  if (b.header.size() > kMaxHeaderBytes) {
    Fail(kErrorChild, "mbrola sent a WAV header without data");
    b.header.clear();
  }
}

int64_t Expected() {
  const Bridge& b = State();
  return std::llround(b.written.flushedMs() * b.rate / 1000);
}


void ClearStream() {
  Bridge& b = State();
  b.headerDone = false;
  b.header.clear();
  b.samples.clear();
  b.written.Clear();
  b.received = 0;
}

bool StartChild() {
  Bridge& b = State();
  ClearStream();
  if (!b.child.Start({"mbrola", "-e", b.database, "-", "-.wav"})) return false;
  // A child that cannot open the database ends at once.
  std::vector<char> bytes;
  if (b.child.ReadAvailable(bytes, 100) < 0) {
    b.child.Stop();
    return false;
  }
  TakeOutput(bytes);
  return true;
}

bool Send(std::string text) {
  Bridge& b = State();
  if (!b.child.running()) {
    Fail(kErrorChild, "mbrola is not running");
    return false;
  }
  // The engine ends lines with CR LF; the program reads lines ending in LF.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  State().written.Add(text);
  std::vector<char> bytes;
  const bool ok = b.child.WriteAll(text, bytes, StallMs());
  TakeOutput(bytes);
  if (!ok) {
    b.child.Stop();
    Fail(kErrorChild, "mbrola stopped reading");
  }
  return ok;
}

// Waits for output: false when the child stalled or ended (it is stopped and
// the error set).
bool Collect(int timeoutMs) {
  Bridge& b = State();
  std::vector<char> bytes;
  const int n = b.child.ReadAvailable(bytes, timeoutMs);
  TakeOutput(bytes);
  if (n > 0) return true;
  if (n < 0) {
    b.child.Stop();
    Fail(kErrorChild, "mbrola ended");
  }
  return false;
}

int Read(short* out, int count) {
  Bridge& b = State();
  if (out == nullptr || count <= 0) return 0;
  while (b.child.running() && Collect(0)) {
  }
  for (;;) {
    const int available = int(std::min<size_t>(b.samples.size() / 2, size_t(count)));
    if (available > 0) {
      std::memcpy(out, b.samples.data(), size_t(available) * 2);
      b.samples.erase(b.samples.begin(), b.samples.begin() + 2L * available);
      if (b.volume != 1) {
        for (int i = 0; i < available; ++i) out[i] = short(std::clamp(std::lround(out[i] * b.volume), -32768L, 32767L));
      }
      b.received += available;
      return available;
    }
    const int64_t owed = Expected() - b.received;
    if (owed <= 0 || !b.child.running()) return b.error != 0 ? b.error : 0;
    if (owed <= int64_t(kToleranceMs) * b.rate / 1000) {
      if (!Collect(kQuietMs)) {
        b.received = Expected();
        return b.error != 0 ? b.error : 0;
      }
      continue;
    }
    if (!Collect(StallMs())) {
      if (b.child.running()) {
        b.child.Stop();
        Fail(kErrorChild, "mbrola stalled");
      }
      return b.error;
    }
  }
}

template <typename Body, typename Result>
Result Guarded(Body body, Result fallback) {
  try {
    return body();
  } catch (...) {
    Fail(kErrorChild, "internal error");
    return fallback;
  }
}

}  // namespace

ZB_EXPORT int init_MBR(char* database) {
  return Guarded(
      [&] {
        Bridge& b = State();
        b.child.Stop();
        b.error = 0;
        b.errorText.clear();
        b.database = database != nullptr ? database : "";
        if (!StartChild()) {
          Fail(zb::mbrola::kErrorNoDatabase, "mbrola cannot open " + b.database);
          return zb::mbrola::kErrorNoDatabase;
        }
        return 0;
      },
      -1);
}

ZB_EXPORT int init_rename_MBR(char* database, char*, char*) { return init_MBR(database); }

ZB_EXPORT int write_MBR(char* lines) {
  return Guarded([&] { return lines != nullptr && Send(lines) ? int(std::strlen(lines)) : 0; }, 0);
}

ZB_EXPORT int flush_MBR() {
  return Guarded([] { return Send("\n#\n") ? 1 : 0; }, 0);
}

ZB_EXPORT int read_MBR(void* buffer, int count) {
  return Guarded([&] { return Read(static_cast<short*>(buffer), count); }, -1);
}

ZB_EXPORT int readtype_MBR(void* buffer, int count, int type) {
  // Only 16-bit samples pass through the bridge.
  if (type != 0) return zb::mbrola::kErrorSyntax;
  return read_MBR(buffer, count);
}

ZB_EXPORT void close_MBR() {
  Guarded([] { State().child.Stop(); ClearStream(); return 0; }, 0);
}

// An idle child (everything written has been read back) is kept; one in the
// middle of a text is restarted, which is the only sure way to drop its
// queued lines and samples.
ZB_EXPORT int reset_MBR() {
  return Guarded(
      [] {
        Bridge& b = State();
        b.error = 0;
        b.errorText.clear();
        const bool idle = b.child.running() && !b.written.midLine() && b.written.sectionMs() == 0 &&
                          b.received >= Expected() && b.samples.empty();
        if (idle) {
          b.samples.clear();
          return 1;
        }
        if (!b.database.empty() && !StartChild()) {
          Fail(zb::mbrola::kErrorNoDatabase, "mbrola cannot be restarted");
          return 0;
        }
        return 1;
      },
      0);
}

ZB_EXPORT int lastError_MBR() { return State().error; }

ZB_EXPORT int lastErrorStr_MBR(char* buffer, int length) { return CopyText(State().errorText, buffer, length); }

ZB_EXPORT void resetError_MBR() {
  State().error = 0;
  State().errorText.clear();
}

// The child always runs with -e (missing diphones are silence); the flag is
// kept for getNoError_MBR.
ZB_EXPORT void setNoError_MBR(int noError) { State().noError = noError != 0; }
ZB_EXPORT int getNoError_MBR() { return State().noError ? 1 : 0; }
ZB_EXPORT void setFreq_MBR(int) {}
ZB_EXPORT int getFreq_MBR() { return State().rate; }

ZB_EXPORT void setVolumeRatio_MBR(float ratio) {
  if (std::isfinite(ratio) && ratio >= 0) State().volume = ratio;
}
ZB_EXPORT float getVolumeRatio_MBR() { return State().volume; }

ZB_EXPORT int getVersion_MBR(char* buffer, int length) {
  return CopyText("3.3 (zembra-mbrola bridge to the mbrola program)", buffer, length);
}

ZB_EXPORT int getDatabaseInfo_MBR(char* buffer, int length, int index) {
  return index == 0 ? CopyText(State().database, buffer, length) : 0;
}
