// A speech helper that misbehaves on purpose, for the tests of the program's
// side of the helper protocol. It answers Ready with one Brazilian voice,
// then treats each Speak as $ZB_STUB_HELPER says:
//   alive         Begin, then Alive every 50 ms, never End;
//   samples       Begin, then 10 ms of samples every 10 ms, never End;
//   second-hangs  the first text spoken (Begin, samples, End), the second
//                 never answered (no Alive either), as a helper that hangs
//                 after every restart.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engines/helper_protocol.h"

namespace {

using zb::helper::FrameType;
constexpr int kFd = zb::helper::kHelperSocketFd;
constexpr uint32_t kRate = 22050;

// Reads what has arrived within `timeoutMs`; false once the program has gone.
bool Receive(zb::helper::FrameReader& reader, int timeoutMs) {
  pollfd p{kFd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(kFd, buffer, sizeof buffer);
  return n > 0 && reader.Append(buffer, static_cast<size_t>(n));
}

bool Send(FrameType type, uint32_t id, std::string_view payload = {}) {
  return zb::helper::WriteFrame(kFd, type, id, payload);
}

// Never returns while the program is there.
void NeverEnd(zb::helper::FrameReader& reader, uint32_t id, std::string_view mode) {
  const std::string silence(2 * kRate / 100, '\0');
  while (Receive(reader, mode == "samples" ? 10 : 50)) {
    if (mode == "alive" && !Send(FrameType::Alive, id)) return;
    if (mode == "samples" && !Send(FrameType::Samples, id, silence)) return;
    if (mode == "second-hangs") continue;  // silent
  }
}

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  const char* env = std::getenv("ZB_STUB_HELPER");
  const std::string mode = env != nullptr ? env : "alive";
  zb::helper::ReadyInfo ready;
  ready.sampleRate = kRate;
  ready.voices.push_back({"pt-br", "Portuguese (Brazil)", "pt-br"});
  if (!Send(FrameType::Ready, 0, zb::helper::EncodeReady(ready))) return 1;
  zb::helper::FrameReader reader;
  int texts = 0;
  for (;;) {
    zb::helper::Frame frame;
    while (!reader.Next(frame)) {
      if (!Receive(reader, -1)) return 0;
    }
    if (frame.type == FrameType::Quit) return 0;
    if (frame.type != FrameType::Speak) continue;
    ++texts;
    if (mode == "second-hangs" && texts == 1) {
      Send(FrameType::Begin, frame.id);
      Send(FrameType::Samples, frame.id, std::string(2 * kRate / 10, '\0'));
      Send(FrameType::End, frame.id);
      continue;
    }
    if (mode != "second-hangs") Send(FrameType::Begin, frame.id);
    NeverEnd(reader, frame.id, mode);
    return 0;
  }
}
