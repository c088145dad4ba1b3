// Termination signals from the program's first instant, in a child process
// each (a signal here would end the test program).
#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "platform/sdl/sdl_platform.h"
#include "platform/terminal/terminal_platform.h"

namespace zb {
namespace {

// Runs `body` in a child; returns its wait status.
int InChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

bool EndedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

// Before any backend takes signals as events (a start still reading its
// files), a signal ends the program, even after the audio device started.
TEST(TerminationSignals, DuringStartUpTheProgramEnds) {
  for (int signal : {SIGINT, SIGTERM}) {
    int status = InChild([signal] {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      InstallTerminationHandling();
      int in[2], out[2];
      if (pipe(in) != 0 || pipe(out) != 0) return 2;
      TerminalOptions options;
      options.inputFd = in[0];
      options.outputFd = out[1];
      TerminalPlatform platform(options);
      raise(signal);
      return 0;  // the signal was swallowed
    });
    EXPECT_TRUE(EndedBy(status, signal)) << signal << " status " << status;
  }
}

// In the window, a signal is one close request, which the program acts on;
// a second one before it does ends the program.
TEST(TerminationSignals, TheWindowGetsOneCloseRequest) {
  int status = InChild([] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InstallTerminationHandling();
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create();
    if (!platform) return 3;
    raise(SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Event event;
    while (std::chrono::steady_clock::now() < deadline) {
      while (platform->PollEvent(event)) {
        if (event.type == EventType::CloseRequest) {
          raise(SIGTERM);
          return 4;  // still running after the second signal
        }
      }
      usleep(1000);
    }
    return 5;  // no close request
  });
  EXPECT_TRUE(EndedBy(status, SIGTERM)) << "status " << status;
}

}  // namespace
}  // namespace zb
