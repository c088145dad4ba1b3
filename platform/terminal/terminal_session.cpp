/*
 * Switches a terminal to raw, full-screen use and gives it back, both through ordinary calls and
 * from inside signal handlers. Begin fills the static gSignals with descriptors, termios settings
 * and finished escape sequences before it installs the handlers, because these build nothing
 * themselves. Signals meant for the main loop travel as single bytes through a pipe whose read end
 * signalFd returns. Restore undoes Begin and marks gSignals as unused, so that another session can
 * begin.
 */
#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error_lines.h"

namespace zb {
namespace {

constexpr std::array<int, 4> kTerminationSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array<int, 3> kOtherSignals{SIGWINCH, SIGTSTP, SIGCONT};

// Signal handlers can reach only static data: the one active session's
// terminal state, kept here while it is active.
struct SignalState {
  int inputFd = -1;
  int outputFd = -1;
  termios saved{};
  termios raw{};
  bool haveTermios = false;
  int pipeRead = -1;
  int pipeWrite = -1;
  // Filled in advance by Begin, since a handler may not allocate memory or build strings.
  char restore[96] = {};
  size_t restoreLength = 0;
  char enter[96] = {};
  size_t enterLength = 0;
  // Set by the first termination signal and cleared again only by Begin.
  volatile sig_atomic_t terminations = 0;
  bool handlersInstalled = false;
  struct sigaction previous[NSIG] = {};
};
SignalState gSignals;

// Goes on after short writes and EINTR but stops at any other error, EAGAIN included, so that a
// handler does not wait for a slow terminal.
void WriteAllFromSignal(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void RestoreTerminalFromSignal() {
  WriteAllFromSignal(gSignals.outputFd, gSignals.restore, gSignals.restoreLength);
  if (gSignals.haveTermios) tcsetattr(gSignals.inputFd, TCSANOW, &gSignals.saved);
}

void EnterTerminalFromSignal() {
  if (gSignals.haveTermios) tcsetattr(gSignals.inputFd, TCSANOW, &gSignals.raw);
  WriteAllFromSignal(gSignals.outputFd, gSignals.enter, gSignals.enterLength);
}

// Keeps errno as it was, because the interrupted code may be about to read it. The signal number
// itself is the message: SIGINT is sent as the byte 2.
void ForwardSignal(int signal) {
  int savedErrno = errno;
  char byte = static_cast<char>(signal);
  if (write(gSignals.pipeWrite, &byte, 1) < 0) {
    // The pipe is full: the main loop has not caught up; nothing to add.
  }
  errno = savedErrno;
}

void OnSignal(int signal) {
  if (signal == SIGTSTP) {
    // Stopped from outside: give the terminal back while stopped.
    RestoreTerminalFromSignal();
    // SIGSTOP cannot be caught or blocked, so the process halts here and goes on with the
    // following lines once it is continued.
    raise(SIGSTOP);
    // Continuing delivers SIGCONT, which asks the main loop to redraw.
    EnterTerminalFromSignal();
    return;
  }
  if (signal != SIGWINCH && signal != SIGCONT) {
    if (gSignals.terminations != 0) {
      // Asked twice: the program is not getting to its queue; end it here.
      RestoreTerminalFromSignal();
      // _exit skips destructors and atexit functions, which must not run in a handler. The status
      // follows the shell convention: SIGTERM, 15, gives 143.
      _exit(128 + signal);
    }
    gSignals.terminations = 1;
  }
  ForwardSignal(signal);
}

void OnFatalSignal(int signal) {
  RestoreTerminalFromSignal();
  // SA_RESETHAND has put the default action back: die of the same signal.
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, &gSignals.previous[signal]);
}

void InstallHandlers() {
  for (int s : kTerminationSignals) Install(s, OnSignal, SA_RESTART);
  for (int s : kOtherSignals) Install(s, OnSignal, SA_RESTART);
  // SA_RESETHAND lets the handler run once, so a second fault inside it kills the process instead
  // of looping. SA_NODEFER leaves the signal unblocked, so the raise in OnFatalSignal acts at
  // once.
  for (int s : kFatalSignals) Install(s, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  gSignals.handlersInstalled = true;
}

void UninstallHandlers() {
  // Begin installs nothing when neither descriptor is a terminal, and then there are no earlier
  // actions to put back.
  if (!gSignals.handlersInstalled) return;
  auto put_back = [](int s) { sigaction(s, &gSignals.previous[s], nullptr); };
  for (int s : kTerminationSignals) put_back(s);
  for (int s : kOtherSignals) put_back(s);
  for (int s : kFatalSignals) put_back(s);
  gSignals.handlersInstalled = false;
}

// Cuts the text at the capacity and adds no terminating zero, so the buffer is usable only
// together with its length.
void CopySequence(const std::string& text, char* buffer, size_t capacity, size_t& length) {
  length = std::min(text.size(), capacity);
  std::memcpy(buffer, text.data(), length);
}

termios RawModeOf(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                         ICRNL | IXON);
  // Without ISIG, Ctrl-C arrives as the input byte 3 and raises no SIGINT. The output flags stay
  // as they were.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

TerminalFeatures TerminalFeaturesFromEnvironment(const char* term) {
  TerminalFeatures features;
  // Only this exact name switches the features off; null or any other name keeps both on.
  if (term != nullptr && std::strcmp(term, "linux") == 0) {
    features.osc = false;
    features.alternateScreen = false;
  }
  return features;
}

TerminalSession::TerminalSession(int inputFd, int outputFd, TerminalFeatures features)
    : inputFd_(inputFd), outputFd_(outputFd), features_(features) {}

TerminalSession::~TerminalSession() { Restore(); }

void TerminalSession::Begin() {
  // The pipe's write end doubles as the process-wide mark of an active session. A second object
  // returns here with active_ still false, so its Restore does nothing.
  if (active_ || gSignals.pipeWrite >= 0) return;  // one session at a time
  int fds[2];
  // Non-blocking, so that a handler cannot hang on a full pipe; close-on-exec, so that programs
  // started from here do not inherit it.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  gSignals.pipeRead = fds[0];
  gSignals.pipeWrite = fds[1];
  gSignals.inputFd = inputFd_;
  gSignals.outputFd = outputFd_;
  gSignals.terminations = 0;
  gSignals.haveTermios = isatty(inputFd_) && tcgetattr(inputFd_, &gSignals.saved) == 0;
  gSignals.raw = RawModeOf(gSignals.saved);

  std::string enter, restore = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h";
  if (features_.osc) enter += "\x1b[22;0t";  // keep the terminal's own title
  if (features_.alternateScreen) {
    enter += "\x1b[?1049h";
    restore += "\x1b[?1049l";
  }
  if (features_.osc) restore += "\x1b[23;0t";
  // Automatic wrapping goes off, so a character in the last column does not move the cursor to the
  // next row.
  enter += "\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
  CopySequence(enter, gSignals.enter, sizeof gSignals.enter, gSignals.enterLength);
  CopySequence(restore, gSignals.restore, sizeof gSignals.restore, gSignals.restoreLength);

  // The handlers come before the first change to the terminal, so that a signal arriving in
  // between still finds everything needed to undo it.
  if (isatty(inputFd_) || isatty(outputFd_)) InstallHandlers();
  active_ = true;
  if (gSignals.haveTermios) tcsetattr(inputFd_, TCSANOW, &gSignals.raw);
  Write(enter);
  HoldErrorLinesWhileTerminalShown(outputFd_);
}

void TerminalSession::Restore() {
  if (!active_) return;
  Write(std::string_view(gSignals.restore, gSignals.restoreLength));
  if (gSignals.haveTermios) tcsetattr(inputFd_, TCSANOW, &gSignals.saved);
  // Handlers are removed before the pipe is closed; otherwise a late signal could write to a
  // closed or reused descriptor.
  UninstallHandlers();
  close(gSignals.pipeRead);
  close(gSignals.pipeWrite);
  gSignals.pipeRead = gSignals.pipeWrite = -1;
  gSignals.haveTermios = false;
  active_ = false;
  ReleaseHeldErrorLines();
}

void TerminalSession::Write(std::string_view bytes) {
  ++writeCalls_;
  while (!bytes.empty()) {
    ssize_t n = write(outputFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{outputFd_, POLLOUT, 0};
      if (poll(&out, 1, 1000) <= 0) return;  // stuck for a second: give up
      continue;
    }
    if (n <= 0) return;  // the terminal went away
    bytesWritten_ += static_cast<uint64_t>(n);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalSession::Size(int32_t& columns, int32_t& rows) const {
  winsize size{};
  // The input is asked when the output gives no answer, so a size is still found if only the input
  // is a terminal.
  if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ioctl(inputFd_, TIOCGWINSZ, &size) != 0) {
    size = {};
  }
  columns = size.ws_col;
  rows = size.ws_row;
}

void TerminalSession::Resume() {
  if (active_) EnterTerminalFromSignal();
}

uint8_t TerminalSession::EraseByte() const {
  termios mode{};
  if (active_ && gSignals.haveTermios) {
    mode = gSignals.saved;
  } else if (!isatty(inputFd_) || tcgetattr(inputFd_, &mode) != 0) {
    return 127;
  }
  // Only 8 is passed on as it is; any other erase key is reported as 127.
  return mode.c_cc[VERASE] == 8 ? 8 : 127;
}

// Each Begin makes a new pipe, so the number must be fetched again after a Restore.
int TerminalSession::signalFd() const { return active_ ? gSignals.pipeRead : -1; }

}  // namespace zb
