// zembra-mbrola-host LIBRARY: runs an MBROLA library that the configuration
// names in a process of its own, answering the calls of our isolating
// library (libzembra-mbrola-isolated) over its standard input and output
// (see host_protocol.h). A library that crashes, hangs or never ends a text
// takes only this process down; the program ends it and speaks on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "quiva/mbrola/host_protocol.h"
#include "quiva/mbrola_open.h"

namespace {

using zb::mbrola::host::Call;

// The largest read answered at once (the engine asks for 16 000).
constexpr int kMaxReadSamples = 65536;
constexpr int kMaxErrorText = 1024;

bool ReadExactly(int fd, char* to, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, to + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

class Host {
 public:
  explicit Host(MbrolaLibrary& library) : library_(library) {}

  // The answer to one call: its result and the bytes that go with it.
  int32_t Answer(Call call, int32_t argument, std::string& payload) {
    std::string in;
    in.swap(payload);
    switch (call) {
      case Call::Init: return library_.init_MBR(in.data());
      case Call::Write: return library_.write_MBR(in.data());
      case Call::Flush: return library_.flush_MBR();
      case Call::Read: return Read(argument, payload);
      case Call::Reset: return library_.reset_MBR();
      case Call::LastError: return library_.lastError_MBR();
      case Call::LastErrorText: return ErrorText(argument, payload);
      case Call::Close: library_.close_MBR(); return 0;
      case Call::SetNoError: library_.setNoError_MBR(argument); return 0;
      case Call::ResetError:
        if (library_.resetError_MBR != nullptr) library_.resetError_MBR();
        return 0;
      case Call::Frequency: return library_.getFreq_MBR();
    }
    return -1;
  }

 private:
  int32_t Read(int32_t wanted, std::string& payload) {
    const int count = std::clamp(wanted, 0, kMaxReadSamples);
    samples_.assign(static_cast<size_t>(count), 0);
    const int n = count > 0 ? library_.read_MBR(samples_.data(), count) : 0;
    const int kept = std::clamp(n, 0, count);
    payload.assign(reinterpret_cast<const char*>(samples_.data()), static_cast<size_t>(kept) * 2);
    return n > count ? count : n;
  }

  int32_t ErrorText(int32_t length, std::string& payload) {
    std::vector<char> text(static_cast<size_t>(std::clamp(length, 1, kMaxErrorText)) + 1, '\0');
    const int n = library_.lastErrorStr_MBR(text.data(), static_cast<int>(text.size() - 1));
    payload.assign(text.data(), ::strnlen(text.data(), text.size() - 1));
    return n;
  }

  MbrolaLibrary& library_;
  std::vector<short> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 2) return 2;
  // The conversation moves off descriptors 0 and 1: whatever the library
  // prints on standard output goes nowhere, never into the answers (nor
  // over the game's screen in a terminal).
  const int in = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  const int out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  if (in < 0 || out < 0) return 1;
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing >= 0) {
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
  }

  MbrolaLibrary library;
  const bool loaded = OpenMbrolaFile(library, argv[1]);
  if (!WriteAll(out, zb::mbrola::host::EncodeAnswer(loaded ? 1 : 0, "")) || !loaded) return 1;
  Host host(library);
  for (;;) {
    char header[zb::mbrola::host::kRequestHeader];
    if (!ReadExactly(in, header, sizeof header)) return 0;
    const uint32_t length = zb::mbrola::host::GetU32(header + 8);
    if (length > zb::mbrola::host::kMaxPayload) return 1;
    std::string payload(length, '\0');
    if (!ReadExactly(in, payload.data(), length)) return 0;
    payload.push_back('\0');  // the library reads zero-terminated texts
    const auto call = static_cast<Call>(zb::mbrola::host::GetU32(header));
    const auto argument = static_cast<int32_t>(zb::mbrola::host::GetU32(header + 4));
    const int32_t result = host.Answer(call, argument, payload);
    if (!WriteAll(out, zb::mbrola::host::EncodeAnswer(result, payload))) return 0;
  }
}
