#include "platform/termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <thread>

namespace zb {
namespace {

constexpr std::array<int, 4> kTerminationSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The write end of the watcher's pipe, or -1: read by the handler.
std::atomic<int> gRouteFd{-1};
volatile sig_atomic_t gRouted = 0;  // signals already handed to the watcher

void EndBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);  // delivered when this handler returns
}

void OnTermination(int signal) {
  int savedErrno = errno;
  int fd = gRouteFd.load();
  if (fd < 0 || gRouted != 0) {
    EndBySignal(signal);
  } else {
    gRouted = 1;
    char byte = static_cast<char>(signal);
    if (write(fd, &byte, 1) < 0) EndBySignal(signal);
  }
  errno = savedErrno;
}

}  // namespace

void InstallTerminationHandling() {
  sigset_t unblock;
  sigemptyset(&unblock);
  for (int signal : kTerminationSignals) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // e.g. started with nohup
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
    sigaddset(&unblock, signal);
  }
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

struct TerminationWatcher::Impl {
  int signalPipe[2] = {-1, -1};
  int stopPipe[2] = {-1, -1};
  std::thread thread;

  void Run(const std::function<void()>& onSignal) {
    pollfd fds[2] = {{signalPipe[0], POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    while (true) {
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents != 0) return;
      if (fds[0].revents != 0) {
        char byte;
        if (read(signalPipe[0], &byte, 1) == 1) onSignal();
      }
    }
  }
};

TerminationWatcher::TerminationWatcher(std::function<void()> onSignal)
    : impl_(std::make_unique<Impl>()) {
  if (pipe2(impl_->signalPipe, O_CLOEXEC | O_NONBLOCK) != 0 ||
      pipe2(impl_->stopPipe, O_CLOEXEC) != 0) {
    return;  // without a pipe, a signal keeps ending the program at once
  }
  // The thread takes no signals: they reach the handler on another thread.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  impl_->thread = std::thread([impl = impl_.get(), onSignal = std::move(onSignal)] {
    impl->Run(onSignal);
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  gRouted = 0;
  gRouteFd.store(impl_->signalPipe[1]);
}

TerminationWatcher::~TerminationWatcher() {
  gRouteFd.store(-1);
  if (impl_->thread.joinable()) {
    char byte = 0;
    if (write(impl_->stopPipe[1], &byte, 1) < 0) {
      // The thread only waits on this pipe; a failed write cannot happen
      // while its read end is open.
    }
    impl_->thread.join();
  }
  for (int fd : {impl_->signalPipe[0], impl_->signalPipe[1], impl_->stopPipe[0], impl_->stopPipe[1]}) {
    if (fd >= 0) close(fd);
  }
}

}  // namespace zb
