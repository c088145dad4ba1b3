#pragma once
// A child program with its standard input and output on sockets of ours
// (sockets rather than pipes, so that writing to a child that has died is
// an error and not SIGPIPE). Started with posix_spawnp: no shell.
#include <sys/types.h>

#include <string>
#include <vector>

namespace zb::mbrola {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  // Starts `arguments[0]` (looked up on PATH) with the arguments.
  bool Start(const std::vector<std::string>& arguments);
  // Kills the child (if any) and waits for it.
  void Stop();
  bool running() const { return pid_ > 0; }

  // Writes everything, collecting the child's output meanwhile so that a
  // child blocked on a full output never blocks us; false on failure or when
  // the child takes nothing and sends nothing for `stallMs`.
  bool WriteAll(const std::string& text, std::vector<char>& output, int stallMs);
  // Appends what the child wrote, waiting up to `timeoutMs` for the first
  // bytes (0: only what is there). 0 = nothing, -1 = end or error.
  int ReadAvailable(std::vector<char>& output, int timeoutMs);

 private:
  pid_t pid_ = -1;
  int input_ = -1;   // our end of the child's standard input
  int output_ = -1;  // our end of the child's standard output
};

}  // namespace zb::mbrola
