#pragma once
// One run of our speech helper program, seen from the program: started with
// posix_spawn (no shell) with its end of a socket pair, and read by a thread
// of its own that collects the helper's frames, holds back when enough
// samples wait, and ends the helper when it hangs. Whatever the engine does
// (crash, hang, garbage), only this process suffers: the program learns of
// it as `ended`.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engines/helper_protocol.h"

namespace zb {

struct HelperOptions {
  std::string program;  // the helper executable
  std::string engine;   // its one argument: "espeak" or "speechd"
  // Called on the reader thread when frames or the end arrive (posts a
  // message so that the main thread's wait wakes up).
  std::function<void()> wake;
  // A helper that says nothing for this long while a text is in progress
  // (and is not held back by us) is taken as hung and ended.
  std::chrono::milliseconds hangLimit{4000};
  // Sample bytes waiting in the program above which the helper is no longer
  // read, so that a long text never fills the memory.
  size_t maxBufferedBytes = 4 * 44100;
  // How long a send may wait for the helper to take the bytes.
  std::chrono::milliseconds sendLimit{1000};
};

class HelperProcess {
 public:
  explicit HelperProcess(HelperOptions options);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // False when the program cannot be started.
  bool Spawn();
  // Asks the helper to quit, gives it a moment, then ends it; waits for the
  // reader thread.
  void Stop();
  // A helper that does not take a frame within the send limit is ended.
  bool Send(helper::FrameType type, uint32_t id, std::string_view payload = {});
  // Moves the frames received so far into `frames`; true once the helper
  // has ended (after its last frame).
  bool Take(std::deque<helper::Frame>& frames);
  // Blocks until a frame or the end arrives, at most `limit`.
  void WaitForNews(std::chrono::milliseconds limit);
  // Arms the hang watchdog while a text is in progress.
  void SetWorking(bool working);
  // The program has taken `bytes` of samples off its queue.
  void Release(size_t bytes);
  void Kill();

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !ended_.load(); }
  int exitStatus() const { return exitStatus_.load(); }

 private:
  void ReadLoop();
  void Reap();

  HelperOptions options_;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable news_;       // frames or the end arrived
  std::condition_variable released_;   // samples were taken: read again
  std::deque<helper::Frame> inbox_;
  size_t buffered_ = 0;  // sample bytes received and not yet released
  std::atomic<bool> ended_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> working_{false};
  std::atomic<int64_t> lastProgressMs_{0};
  std::atomic<int> exitStatus_{-1};
};

}  // namespace zb
