#pragma once
// The termination signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT), handled by the
// program itself from its first instant. SDL is told to install no handlers
// of its own: those turn a signal into a quit event that a program still
// starting, or one drawing in the terminal, never reads.
//
// Until a backend takes the signals as events, a termination signal ends
// the program at once, as by the signal's default action: nothing the
// player did exists yet, and no terminal state has been changed. Signals are
// process-wide, so this state is too.
#include <functional>
#include <memory>

namespace zb {

// Called first in main(): installs the handlers (a signal the parent set to
// be ignored stays ignored) and unblocks the signals.
void InstallTerminationHandling();

// While one exists, a termination signal calls `onSignal` on a thread of its
// own (the window backend posts a close request from there) instead of
// ending the program; a second signal before the program ends ends it.
class TerminationWatcher {
 public:
  explicit TerminationWatcher(std::function<void()> onSignal);
  ~TerminationWatcher();
  TerminationWatcher(const TerminationWatcher&) = delete;
  TerminationWatcher& operator=(const TerminationWatcher&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zb
