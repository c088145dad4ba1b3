/*
 * Starts one helper on the far end of a socket pair and runs a thread that moves its frames into
 * an inbox. The owner sends directly on the socket, while received frames pass through inbox_
 * under mutex_. The same lock covers buffered_, whose level decides whether the reader goes on
 * reading. Only the reader thread waits for the process and sets ended_, and once that is set Send
 * refuses. Spawn comes first, and Stop must run before the descriptor and thread go away.
 */
#include "engines/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zb {

namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

int64_t NowMs() {
  return std::chrono::duration_cast<milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

// Bounds how late the reader notices stopping_ or a passed hang limit.
constexpr int kPollStepMs = 50;
constexpr milliseconds kQuitGrace{300};

// Spawns `program engine` with `childFd` as descriptor 3 and /dev/null as its
// standard streams (its messages must never reach the player's terminal),
// in a process group of its own (terminal signals are ours to handle).
pid_t SpawnHelper(const std::string& program, const std::string& engine, int childFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 has no close-on-exec flag, so descriptor 3 survives the exec while the
  // original closes.
  posix_spawn_file_actions_adddup2(&actions, childFd, helper::kHelperSocketFd);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so these are put back to their defaults
  // explicitly.
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) {
    sigaddset(&defaults, signal);
  }
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string arg0 = program, arg1 = engine;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, and pid means something only when that is 0.
  return error == 0 ? pid : -1;
}

}  // namespace

HelperProcess::HelperProcess(HelperOptions options) : options_(std::move(options)) {}

HelperProcess::~HelperProcess() { Stop(); }

bool HelperProcess::Spawn() {
  int pair[2];
  // Close-on-exec keeps our end out of the helper, which could otherwise never see the stream end
  // when we close it.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  int childFd = pair[1];
  // dup2 onto itself would keep close-on-exec: move it off descriptor 3 first.
  if (childFd == helper::kHelperSocketFd) {
    childFd = ::fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    ::close(pair[1]);
  }
  // Our copy of the child's end is closed right after, started or not. If it stayed open, the
  // reader would get no end of stream when the helper exits.
  pid_ = SpawnHelper(options_.program, options_.engine, childFd);
  ::close(childFd);
  if (pid_ <= 0) {
    ::close(pair[0]);
    pid_ = -1;
    return false;
  }
  fd_ = pair[0];
  lastProgressMs_ = NowMs();
  reader_ = std::thread([this] { ReadLoop(); });
  return true;
}

// stopping_ is set only after the grace period, because it makes the reader leave its loop and
// Reap kills at once. The socket is closed after the join, since the reader still polls it until
// then. A second call returns immediately.
void HelperProcess::Stop() {
  if (pid_ <= 0 && !reader_.joinable()) return;
  if (!ended_) {
    Send(helper::FrameType::Quit, 0);
    std::unique_lock lock(mutex_);
    news_.wait_for(lock, kQuitGrace, [this] { return ended_.load(); });
  }
  if (!ended_) Kill();
  stopping_ = true;
  released_.notify_all();
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pid_ = -1;
}

void HelperProcess::Kill() {
  if (pid_ > 0 && !ended_) ::kill(pid_, SIGKILL);
}

// One deadline covers the whole frame, however many pieces it takes. A frame cut off midway leaves
// the stream unreadable for the helper, so giving up also kills it.
bool HelperProcess::Send(helper::FrameType type, uint32_t id, std::string_view payload) {
  if (fd_ < 0 || ended_) return false;
  const std::string frame = helper::EncodeFrame(type, id, payload);
  const int64_t deadline = NowMs() + options_.sendLimit.count();
  size_t sent = 0;
  while (sent < frame.size()) {
    // MSG_NOSIGNAL turns a vanished helper into an error instead of a SIGPIPE, and MSG_DONTWAIT
    // leaves the waiting to the poll below, which has a limit.
    ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int64_t left = deadline - NowMs();
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0) {
      Kill();
      return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  return true;
}

bool HelperProcess::Take(std::deque<helper::Frame>& frames) {
  std::lock_guard lock(mutex_);
  for (helper::Frame& frame : inbox_) frames.push_back(std::move(frame));
  inbox_.clear();
  // ReadLoop sets ended_ under this lock after its last push, so true means no frame will follow.
  return ended_;
}

void HelperProcess::WaitForNews(milliseconds limit) {
  std::unique_lock lock(mutex_);
  news_.wait_for(lock, limit, [this] { return !inbox_.empty() || ended_.load(); });
}

void HelperProcess::SetWorking(bool working) {
  // The time is refreshed before working_ is set, so the reader cannot see an armed watchdog with
  // an old idle time. Repeated calls with true do not extend the limit.
  if (working && !working_) lastProgressMs_ = NowMs();
  working_ = working;
}

void HelperProcess::Release(size_t bytes) {
  {
    std::lock_guard lock(mutex_);
    // Stops at zero because the unsigned count would wrap: releasing 150 of 100 leaves 0.
    buffered_ = bytes > buffered_ ? 0 : buffered_ - bytes;
  }
  released_.notify_all();
}

void HelperProcess::ReadLoop() {
  helper::FrameReader reader;
  char buffer[65536];
  while (!stopping_) {
    {
      std::unique_lock lock(mutex_);
      // While this holds, the socket fills and the helper's sends stall. The check precedes a
      // read, so the total can overshoot by what that read completes.
      if (buffered_ > options_.maxBufferedBytes) {
        // Held back by us: not a hang, so the watchdog restarts afterwards.
        released_.wait_for(lock, milliseconds(kPollStepMs));
        lastProgressMs_ = NowMs();
        continue;
      }
    }
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, kPollStepMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
      if (n > 0) {
        reader.Append(buffer, static_cast<size_t>(n));
        std::deque<helper::Frame> got;
        helper::Frame frame;
        while (reader.Next(frame)) got.push_back(std::move(frame));
        if (reader.broken()) break;
        // Any bytes count as progress, even part of a frame.
        lastProgressMs_ = NowMs();
        if (!got.empty()) {
          bool wasEmpty;
          {
            std::lock_guard lock(mutex_);
            wasEmpty = inbox_.empty();
            for (helper::Frame& f : got) {
              // Only samples are counted, as only they are given back through Release.
              if (f.type == helper::FrameType::Samples) buffered_ += f.payload.size();
              inbox_.push_back(std::move(f));
            }
          }
          news_.notify_all();
          // One wake per filled inbox is enough because Take empties it completely. It runs
          // outside the lock, so the callback may call back into this object.
          if (wasEmpty && options_.wake) options_.wake();
        }
      }
    }
    // With a limit of 4000 and last progress at 10000, the loop ends at the first check from 14001
    // on.
    if (working_ && NowMs() - lastProgressMs_ > options_.hangLimit.count()) break;
  }
  // Reaping comes before ended_, so whoever sees the end also finds the exit status stored.
  Reap();
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  news_.notify_all();
  if (!stopping_ && options_.wake) options_.wake();
}

// The helper is ended for good (it may have closed the socket and still run,
// or hang) and waited for, so no zombie stays behind.
void HelperProcess::Reap() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // This is the raw wait status. A helper that had already exited keeps its own status despite the
  // kill.
  exitStatus_ = status;
}

}  // namespace zb
