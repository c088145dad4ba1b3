#include "platform/braille/brlapi_connection.h"

#include <brlapi.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include "platform/braille_display.h"

namespace zb {
namespace {

// More cells than any display has: a server claiming more is cut to this.
constexpr unsigned kMaxCells = 1024;

BrlapiConnectionState::Phase Ended() { return BrlapiConnectionState::Phase::kEnded; }

// Frees the handle and closes the connection however the thread leaves.
class Handle {
 public:
  Handle() : memory_(std::malloc(brlapi_getHandleSize())) {}
  ~Handle() {
    if (open_) brlapi__closeConnection(get());
    std::free(memory_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  brlapi_handle_t* get() { return static_cast<brlapi_handle_t*>(memory_); }
  void MarkOpen() { open_ = true; }

 private:
  void* memory_;
  bool open_ = false;
};

std::string BrlapiProblem(const char* what) {
  return std::string(what) + ": " + brlapi_strerror(&brlapi_error);
}

// A broken connection is an error return, never the library's abort.
void IgnoreException(brlapi_handle_t*, int, brlapi_packetType_t, const void*, size_t) {}

// The virtual console the program runs on, or 0 (a window, a terminal
// emulator, SSH): there the display is taken with an empty tty path, which
// also works when BRLTTY follows no screen.
int VirtualConsoleNumber() {
  for (int fd = 0; fd <= 2; ++fd) {
    const char* name = ttyname(fd);
    if (name == nullptr) continue;
    unsigned number = 0;
    char rest = 0;
    if (std::sscanf(name, "/dev/tty%u%c", &number, &rest) == 1 && number > 0) {
      return static_cast<int>(number);
    }
  }
  return 0;
}

bool TakeDisplay(brlapi_handle_t* handle) {
  const int console = VirtualConsoleNumber();
  if (console > 0 && brlapi__enterTtyModeWithPath(handle, &console, 1, nullptr) >= 0) return true;
  return brlapi__enterTtyModeWithPath(handle, nullptr, 0, nullptr) >= 0;
}

// Only routing and the line keys come to the program; BRLTTY keeps the rest.
bool AcceptOnlyOurKeys(brlapi_handle_t* handle) {
  if (brlapi__ignoreAllKeys(handle) < 0) return false;
  const brlapi_keyCode_t command = BRLAPI_KEY_TYPE_CMD;
  const brlapi_range_t ranges[] = {
      {command | BRLAPI_KEY_CMD_ROUTE, command | BRLAPI_KEY_CMD_ROUTE | BRLAPI_KEY_CMD_ARG_MASK},
      {command | BRLAPI_KEY_CMD_LNUP, command | BRLAPI_KEY_CMD_LNUP},
      {command | BRLAPI_KEY_CMD_LNDN, command | BRLAPI_KEY_CMD_LNDN},
  };
  return brlapi__acceptKeyRanges(handle, ranges, 3) >= 0;
}

// Under the lock: the display object clears `post` when it goes, and a
// thread left stuck in BrlAPI must not post into a queue that is gone.
void Post(BrlapiConnectionState& state, BrailleCommand command, uintptr_t cell = 0) {
  Event event;
  event.type = EventType::BrailleKey;
  event.param1 = static_cast<uintptr_t>(command);
  event.param2 = cell;
  std::lock_guard lock(state.mutex);
  if (state.post) state.post(event);
}

void PostKey(BrlapiConnectionState& state, brlapi_keyCode_t code) {
  if ((code & BRLAPI_KEY_TYPE_MASK) != BRLAPI_KEY_TYPE_CMD) return;
  const brlapi_keyCode_t command = code & BRLAPI_KEY_CODE_MASK;
  const brlapi_keyCode_t block = command & BRLAPI_KEY_CMD_BLK_MASK;
  if (block == BRLAPI_KEY_CMD_ROUTE) {
    Post(state, BrailleCommand::kRoute, static_cast<uintptr_t>(command & BRLAPI_KEY_CMD_ARG_MASK));
  } else if (command == BRLAPI_KEY_CMD_LNUP) {
    Post(state, BrailleCommand::kLineUp);
  } else if (command == BRLAPI_KEY_CMD_LNDN) {
    Post(state, BrailleCommand::kLineDown);
  }
}

class Connection {
 public:
  explicit Connection(BrlapiConnectionState& state) : state_(state) {}

  // Returns why the connection ended, or "" when it was stopped.
  std::string Run() {
    if (brlapi__openConnection(handle_.get(), nullptr, nullptr) < 0) {
      return BrlapiProblem("no connection to BrlAPI");
    }
    handle_.MarkOpen();
    brlapi__setExceptionHandler(handle_.get(), IgnoreException);
    unsigned width = 0, height = 0;
    if (brlapi__getDisplaySize(handle_.get(), &width, &height) < 0) {
      return BrlapiProblem("BrlAPI gave no display size");
    }
    if (!TakeDisplay(handle_.get())) return BrlapiProblem("BrlAPI did not give the display");
    if (!AcceptOnlyOurKeys(handle_.get())) return BrlapiProblem("BrlAPI refused the key ranges");
    cells_ = std::min(width, kMaxCells);
    {
      std::lock_guard lock(state_.mutex);
      if (state_.stop) return "";
      state_.cells = static_cast<int32_t>(cells_);
      state_.phase = BrlapiConnectionState::Phase::kUp;
      state_.wasUp = true;
    }
    state_.phaseChanged.notify_all();
    Post(state_, BrailleCommand::kDisplayChanged);
    std::string problem = Serve();
    brlapi__leaveTtyMode(handle_.get());
    return problem;
  }

 private:
  std::string Serve() {
    const int brlapiFd = brlapi__getFileDescriptor(handle_.get());
    for (;;) {
      pollfd fds[2] = {{state_.wakeFd, POLLIN, 0}, {brlapiFd, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return std::string("waiting for the braille display: ") + std::strerror(errno);
      }
      if (fds[0].revents != 0) {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t got = ::read(state_.wakeFd, &count, sizeof count);
        if (Stopped()) return "";
        if (!WriteLatest()) return BrlapiProblem("the braille display's connection was lost");
      }
      if (fds[1].revents != 0 && !ReadKeys()) {
        return BrlapiProblem("the braille display's connection was lost");
      }
    }
  }

  bool Stopped() {
    std::lock_guard lock(state_.mutex);
    return state_.stop;
  }

  // The newest text only: asks that came meanwhile are skipped.
  bool WriteLatest() {
    std::wstring text;
    int32_t cursor = -1;
    {
      std::lock_guard lock(state_.mutex);
      if (state_.version == written_) return true;
      written_ = state_.version;
      text = state_.text;
      cursor = state_.cursor;
    }
    if (cells_ == 0) return true;
    text.resize(cells_, L' ');
    const int brlapiCursor = cursor >= 0 && static_cast<unsigned>(cursor) < cells_ ? cursor + 1
                                                                                 : BRLAPI_CURSOR_OFF;
    if (brlapi__writeWText(handle_.get(), brlapiCursor, text.c_str()) < 0) return false;
    if (state_.onWritten) state_.onWritten();
    return true;
  }

  bool ReadKeys() {
    for (;;) {
      brlapi_keyCode_t code = 0;
      const int got = brlapi__readKey(handle_.get(), 0, &code);
      if (got < 0) return false;
      if (got == 0) return true;
      PostKey(state_, code);
    }
  }

  BrlapiConnectionState& state_;
  Handle handle_;
  unsigned cells_ = 0;
  uint64_t written_ = 0;
};

}  // namespace

BrlapiConnectionState::~BrlapiConnectionState() {
  if (wakeFd >= 0) ::close(wakeFd);
}

void BrlapiConnectionState::Wake() const {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t put = ::write(wakeFd, &one, sizeof one);
}

// Signals go to the main thread; a write to a closed socket fails with
// EPIPE here instead of ending the process.
void RunBrlapiConnection(std::shared_ptr<BrlapiConnectionState> state) {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::string problem = Connection(*state).Run();
  {
    std::lock_guard lock(state->mutex);
    state->phase = Ended();
    state->problem = std::move(problem);
    state->cells = 0;
  }
  state->phaseChanged.notify_all();
  Post(*state, BrailleCommand::kDisplayChanged);
}

}  // namespace zb
