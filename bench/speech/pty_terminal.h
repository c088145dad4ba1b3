#pragma once
// The terminal backend on a pseudo-terminal of the benchmark's own, 80 x 25:
// what the program draws is read and thrown away.
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>

#include "platform/terminal/terminal_platform.h"

namespace zb::bench {

// Runs `body` with the platform and the pty's master side (to type keys
// into); says so on standard error, naming `who`, when no pty can be had.
inline void OnPtyTerminal(const char* who, const std::function<void(TerminalPlatform&, int)>& body) {
  int master = -1, slave = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::fprintf(stderr, "%s: openpty failed\n", who);
    return;
  }
  TerminalOptions options;
  options.inputFd = slave;
  options.outputFd = slave;
  std::thread reader([master] {
    char bytes[4096];
    while (read(master, bytes, sizeof bytes) > 0) {
    }
  });
  {
    // ALSA's default PCM; without a card the device paces itself.
    TerminalPlatform platform(options);
    body(platform, master);
  }
  close(slave);
  reader.join();
  close(master);
}

}  // namespace zb::bench
