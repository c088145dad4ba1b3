#pragma once
// A Speech Dispatcher of the test's own: a private configuration (the
// system's, with audio through libao's null driver, so that begin, end and
// cancel notifications arrive on a machine without a sound device) and a
// private socket, which SPEECHD_ADDRESS names for the helpers the test
// starts. Ended by its pid when the test ends.
#include <sys/types.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace zb::test {

class PrivateSpeechDispatcher {
 public:
  PrivateSpeechDispatcher();
  ~PrivateSpeechDispatcher();
  // False when speech-dispatcher is not installed or did not come up.
  bool running() const { return pid_ > 0; }
  // Ends the daemon (SIGTERM, then SIGKILL after 3 s), as a crash or a
  // user's stop would.
  void Stop();
  std::string folder() const { return folder_.path().string(); }

 private:
  TempFolder folder_;  // removed after the daemon has ended
  pid_t pid_ = -1;
};

}  // namespace zb::test
