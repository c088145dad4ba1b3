// An MBROLA library for the tests of a library the configuration names: it
// has every entry point, writes the file $ZB_STUB_MBROLA_MARK when it is
// loaded (as a planted library's constructor would run), and its read_MBR
// does what $ZB_STUB_MBROLA says:
//   crash    crashes;
//   hang     never returns;
//   endless  always returns a full buffer of samples;
//   anything else: a quiet tone as long as the phones written.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

long pendingSamples = 0;

std::string Mode() {
  const char* mode = std::getenv("ZB_STUB_MBROLA");
  return mode != nullptr ? mode : "";
}

__attribute__((constructor)) void MarkLoaded() {
  if (const char* mark = std::getenv("ZB_STUB_MBROLA_MARK")) {
    if (std::FILE* file = std::fopen(mark, "a")) {
      std::fprintf(file, "loaded in process %d\n", static_cast<int>(getpid()));
      std::fclose(file);
    }
  }
}

// The durations of the lines "name ms ...", at 16 000 samples a second.
void Account(const char* lines) {
  const char* at = lines;
  while (*at != '\0') {
    const char* end = std::strchr(at, '\n');
    std::string line(at, end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at));
    char name[64];
    double ms = 0;
    if (line[0] != ';' && std::sscanf(line.c_str(), "%63s %lf", name, &ms) == 2 && ms > 0 && ms < 60000) {
      pendingSamples += static_cast<long>(ms * 16);
    }
    if (end == nullptr) break;
    at = end + 1;
  }
}

}  // namespace

STUB_EXPORT int init_MBR(char*) { return 0; }
STUB_EXPORT int init_rename_MBR(char*, char*, char*) { return 0; }
STUB_EXPORT int write_MBR(char* lines) {
  if (lines != nullptr) Account(lines);
  return lines != nullptr ? static_cast<int>(std::strlen(lines)) : 0;
}
STUB_EXPORT int flush_MBR() { return 1; }
STUB_EXPORT int read_MBR(short* buffer, int count) {
  const std::string mode = Mode();
  if (mode == "crash") raise(SIGSEGV);
  if (mode == "hang") {
    for (;;) pause();
  }
  const int n = mode == "endless" ? count : static_cast<int>(std::min<long>(count, pendingSamples));
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<short>((i / 40) % 2 == 0 ? 800 : -800);
  pendingSamples -= std::min<long>(pendingSamples, n);
  return n;
}
STUB_EXPORT int readtype_MBR(void* buffer, int count, int) { return read_MBR(static_cast<short*>(buffer), count); }
STUB_EXPORT void close_MBR() {}
STUB_EXPORT int reset_MBR() {
  pendingSamples = 0;
  return 1;
}
STUB_EXPORT int lastError_MBR() { return 0; }
STUB_EXPORT int lastErrorStr_MBR(char* buffer, int length) {
  if (buffer != nullptr && length > 0) buffer[0] = '\0';
  return 0;
}
STUB_EXPORT void setNoError_MBR(int) {}
STUB_EXPORT int getNoError_MBR() { return 1; }
STUB_EXPORT void setFreq_MBR(int) {}
STUB_EXPORT int getFreq_MBR() { return 16000; }
STUB_EXPORT void setVolumeRatio_MBR(float) {}
STUB_EXPORT float getVolumeRatio_MBR() { return 1; }
STUB_EXPORT int getVersion_MBR(char* buffer, int length) { return lastErrorStr_MBR(buffer, length); }
STUB_EXPORT int getDatabaseInfo_MBR(char* buffer, int length, int) { return lastErrorStr_MBR(buffer, length); }
STUB_EXPORT void setParser_MBR(void*) {}
STUB_EXPORT void* init_Phone(char*, float) { return nullptr; }
STUB_EXPORT void reset_Phone(void*) {}
STUB_EXPORT void close_Phone(void*) {}
STUB_EXPORT void appendf0_Phone(void*, float, float) {}
