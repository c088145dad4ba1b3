// zembra-speech-helper: runs one speech engine for the program in a process
// of its own, so that a crash or a hang of the engine never takes the
// program down. The program starts it with posix_spawn, one argument naming
// the engine ("espeak" or "speechd") and its end of a socket on descriptor 3
// (see engines/helper_protocol.h for the frames).
#include <csignal>
#include <cstring>

#include "tools/speech-helper/engines.h"

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  zb::helper::Channel channel(zb::helper::kHelperSocketFd);
  if (argc == 2 && std::strcmp(argv[1], "espeak") == 0) return zb::helper::RunEspeak(channel);
#ifdef ZB_WITH_SPEECHD
  if (argc == 2 && std::strcmp(argv[1], "speechd") == 0) {
    return zb::helper::RunSpeechDispatcher(channel);
  }
#endif
  channel.Send(zb::helper::FrameType::Failed, 0, "usage: zembra-speech-helper espeak|speechd");
  return 2;
}
