#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/system_clock.h"
#include "platform/alsa/alsa_audio.h"
#include "platform/terminal/terminal_clipboard.h"
#include "platform/terminal/terminal_key_decoder.h"
#include "platform/terminal/terminal_window.h"

namespace zb {
namespace {

struct QueuedEvent {
  Event event;
  bool fromKeyboard = false;
  Modifiers modifiers;
  bool endsKey = false;  // the last event of a key press
};

// Keys waiting in the queue at most, as the console's own key queue holds:
// what is typed or pasted faster than the program reads is dropped, so
// endless input keeps memory at a small constant.
constexpr size_t kMaxQueuedKeys = 64;

// The events of one key press: its down, its character, its up; or a
// character alone.
struct KeyPress {
  size_t first = 0;
  size_t count = 0;
};

std::vector<KeyPress> KeyPresses(const std::vector<DecodedKey>& keys) {
  std::vector<KeyPress> presses;
  bool open = false;  // a key down seen, its up not yet
  for (size_t i = 0; i < keys.size(); ++i) {
    const EventType type = keys[i].event.type;
    if (open) {
      ++presses.back().count;
      open = type != EventType::KeyUp;
      continue;
    }
    presses.push_back({i, 1});
    open = type == EventType::KeyDown || type == EventType::SysKeyDown;
  }
  return presses;
}

// Ctrl+Break ends the program: it is never dropped.
bool IsCtrlBreak(const DecodedKey& key) {
  return (key.event.type == EventType::KeyDown || key.event.type == EventType::SysKeyDown) &&
         key.event.key == vk::Cancel;
}

bool IsKeyboardEvent(EventType type) {
  return type == EventType::KeyDown || type == EventType::SysKeyDown ||
         type == EventType::KeyUp || type == EventType::Char;
}

Event EventOfType(EventType type) {
  Event event;
  event.type = type;
  return event;
}

}  // namespace

TerminalOptions TerminalOptions::FromEnvironment() {
  TerminalOptions options;
  options.inputFd = STDIN_FILENO;
  options.outputFd = STDOUT_FILENO;
  options.colours = ColourModeFromEnvironment(std::getenv("TERM"), std::getenv("COLORTERM"));
  options.features = TerminalFeaturesFromEnvironment(std::getenv("TERM"));
  return options;
}

struct TerminalPlatform::Impl {
  explicit Impl(TerminalPlatform& owner, const TerminalOptions& options)
      : inputFd(options.inputFd),
        session(options.inputFd, options.outputFd, options.features),
        window(session, options.colours, [&owner](const Event& e) { owner.PostEvent(e); }),
        clipboard(options.features.osc
                      ? std::function<void(std::string_view)>(
                            [this](std::string_view bytes) { WriteIfOpen(bytes); })
                      : nullptr) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      wakeRead = fds[0];
      wakeWrite = fds[1];
    }
    audio = std::make_unique<AlsaAudioDevice>([&owner](const Event& e) { owner.PostEvent(e); },
                                              options.soundDevice, options.inputFd);
  }

  ~Impl() {
    audio.reset();  // its thread posts into the queue: stop it first
    session.Restore();
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
  }

  void WriteIfOpen(std::string_view bytes) {
    if (session.active()) session.Write(bytes);
  }

  void Push(const Event& event) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(QueuedEvent{event, false, {}, false});
  }

  // Queues the events of one key press unless the queue holds its fill of
  // keys; tells whether it was queued.
  bool PushKeyPress(const DecodedKey* events, size_t count) {
    std::lock_guard<std::mutex> lock(mutex);
    if (queuedKeys >= kMaxQueuedKeys && !IsCtrlBreak(events[0])) return false;
    for (size_t i = 0; i < count; ++i) {
      queue.push_back({events[i].event, true, events[i].modifiers, i + 1 == count});
    }
    ++queuedKeys;
    return true;
  }

  bool QueueEmpty() {
    std::lock_guard<std::mutex> lock(mutex);
    return queue.empty();
  }

  // Waits at most `timeoutMs` (-1: no limit) for terminal bytes, a posted
  // event or a signal, and turns what came into queued events.
  void PumpInput(int timeoutMs) {
    pollfd fds[3];
    nfds_t count = 0;
    int inputSlot = -1, signalSlot = -1;
    if (!inputClosed) {
      inputSlot = static_cast<int>(count);
      fds[count++] = {inputFd, POLLIN, 0};
    }
    int wakeSlot = static_cast<int>(count);
    fds[count++] = {wakeRead, POLLIN, 0};
    if (session.signalFd() >= 0) {
      signalSlot = static_cast<int>(count);
      fds[count++] = {session.signalFd(), POLLIN, 0};
    }
    if (poll(fds, count, timeoutMs) > 0) {
      if (inputSlot >= 0 && fds[inputSlot].revents != 0) ReadTerminal();
      if (fds[wakeSlot].revents != 0) Drain(wakeRead);
      if (signalSlot >= 0 && fds[signalSlot].revents != 0) HandleSignals();
    }
    if (decoder.HasPending() && clock.Milliseconds() - lastInputMs >= kEscapeWait) {
      std::vector<DecodedKey> keys;
      decoder.Flush(keys);
      QueueKeys(keys);
      audio->KeyDecoded(!keys.empty());
    }
  }

  int WaitTimeoutMs() const {
    if (!decoder.HasPending()) return -1;
    uint64_t waited = clock.Milliseconds() - lastInputMs;
    return waited >= kEscapeWait ? 0 : static_cast<int>(kEscapeWait - waited);
  }

  void ReadTerminal() {
    char buffer[512];
    ssize_t n = read(inputFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      // The terminal is gone (hang-up, end of input): nothing can be typed
      // any more, so the program ends as on a quit message.
      inputClosed = true;
      Push(EventOfType(EventType::Quit));
      return;
    }
    if (!decoderReady) {
      decoder = TerminalKeyDecoder(session.EraseByte());
      decoderReady = true;
    }
    lastInputMs = clock.Milliseconds();
    std::vector<DecodedKey> keys;
    decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)), keys);
    QueueKeys(keys);
    // Any byte is a key on its way: the sound stops now, not when the key
    // has been told from the start of a sequence (a lone Esc waits for that).
    if (decoder.HasPending()) {
      audio->HoldForKey();
    } else {
      audio->KeyDecoded(!keys.empty());
    }
  }

  void QueueKeys(const std::vector<DecodedKey>& keys) {
    for (const KeyPress& press : KeyPresses(keys)) {
      if (!PushKeyPress(&keys[press.first], press.count)) continue;
      // Alt+F4 closes the window, as the system's own handling of it does.
      const DecodedKey& last = keys[press.first + press.count - 1];
      bool altF4 = last.event.type == EventType::KeyUp && last.event.key == vk::F1 + 3 &&
                   last.modifiers.alt && !last.modifiers.ctrl;
      if (altF4) Push(EventOfType(EventType::CloseRequest));
    }
  }

  void HandleSignals() {
    char signals[32];
    ssize_t n = read(session.signalFd(), signals, sizeof signals);
    // Signals that arrive together are acted on once each: one redraw.
    bool resized = false, resumed = false;
    for (ssize_t i = 0; i < n; ++i) {
      int signal = static_cast<unsigned char>(signals[i]);
      if (signal == SIGWINCH) {
        resized = true;
      } else if (signal == SIGCONT) {
        resumed = true;
      } else {
        Push(EventOfType(EventType::Quit));
      }
    }
    if (resized) {
      window.TerminalResized();
      Push(EventOfType(EventType::Resize));
    }
    if (resumed) window.TerminalResumed();
  }

  static void Drain(int fd) {
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
  }

  static constexpr uint64_t kEscapeWait = TerminalKeyDecoder::kLoneEscapeWaitMs;

  int inputFd;
  bool inputClosed = false;
  int wakeRead = -1, wakeWrite = -1;
  std::mutex mutex;
  std::deque<QueuedEvent> queue;
  size_t queuedKeys = 0;  // key presses in `queue`
  Modifiers modifiers;
  TerminalKeyDecoder decoder;
  bool decoderReady = false;  // built at the first byte, once raw mode tells the erase byte
  uint64_t lastInputMs = 0;
  SystemClock clock;
  TerminalSession session;
  TerminalWindow window;
  TerminalClipboard clipboard;
  std::unique_ptr<AlsaAudioDevice> audio;
};

TerminalPlatform::TerminalPlatform(const TerminalOptions& options)
    : impl_(std::make_unique<Impl>(*this, options)) {}

TerminalPlatform::~TerminalPlatform() = default;

Window& TerminalPlatform::window() { return impl_->window; }
AudioDevice& TerminalPlatform::audio() { return *impl_->audio; }
Clipboard& TerminalPlatform::clipboard() { return impl_->clipboard; }
Clock& TerminalPlatform::clock() { return impl_->clock; }

void TerminalPlatform::PostEvent(const Event& event) {
  impl_->Push(event);
  char wake = 0;
  if (write(impl_->wakeWrite, &wake, 1) < 0) {
    // The pipe is full: the main thread has wake-ups pending already.
  }
}

bool TerminalPlatform::PollEvent(Event& event) {
  impl_->PumpInput(0);
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->queue.empty()) return false;
  const QueuedEvent& next = impl_->queue.front();
  event = next.event;
  if (next.fromKeyboard && IsKeyboardEvent(next.event.type)) impl_->modifiers = next.modifiers;
  if (next.endsKey) --impl_->queuedKeys;
  impl_->queue.pop_front();
  return true;
}

void TerminalPlatform::WaitEvent() {
  // Everything drawn is shown before the program sleeps.
  impl_->window.Present();
  while (impl_->QueueEmpty()) impl_->PumpInput(impl_->WaitTimeoutMs());
}

void TerminalPlatform::WaitEventFor(uint32_t milliseconds) {
  const uint64_t deadline = impl_->clock.Milliseconds() + milliseconds;
  while (impl_->QueueEmpty()) {
    const uint64_t now = impl_->clock.Milliseconds();
    if (now >= deadline) return;
    int timeout = static_cast<int>(deadline - now);
    // A lone Esc still being told from a sequence is decoded on time.
    const int escapeTimeout = impl_->WaitTimeoutMs();
    if (escapeTimeout >= 0) timeout = std::min(timeout, escapeTimeout);
    impl_->PumpInput(timeout);
  }
}

Modifiers TerminalPlatform::modifiers() const { return impl_->modifiers; }

size_t TerminalPlatform::queuedKeys() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->queuedKeys;
}

uint64_t TerminalPlatform::bytesWritten() const { return impl_->session.bytesWritten(); }
uint64_t TerminalPlatform::writeCalls() const { return impl_->session.writeCalls(); }

std::unique_ptr<Platform> CreateTerminalPlatform() {
  return std::make_unique<TerminalPlatform>(TerminalOptions::FromEnvironment());
}

}  // namespace zb
