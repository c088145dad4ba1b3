/*
 * Drives a TerminalPlatform over real file descriptors and checks both directions: typed bytes
 * become events, and window or clipboard calls become escape sequences. PipedTerminal serves where
 * plain pipes are enough, PtyTerminal where terminal modes, window size or signals matter. Input
 * written to one end comes out through WaitEvent and PollEvent, and output is collected with
 * ReadAvailable. In both fixtures the platform must go before its descriptors close, because its
 * destruction still writes to the terminal.
 */
#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zb {
namespace {

// Whatever is waiting on `fd`, without blocking.
std::string ReadAvailable(int fd) {
  std::string text;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  // A zero timeout makes poll return at once, so the loop ends as soon as nothing more is waiting.
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

std::vector<Event> TakeEvents(Platform& platform) {
  std::vector<Event> events;
  // Waits once, then drains the queue. The result holds what was decoded by then, which may be
  // only part of what was typed.
  platform.WaitEvent();
  for (Event e; platform.PollEvent(e);) events.push_back(e);
  return events;
}

// The platform on two pipes: the test types into one and reads the screen
// from the other.
struct PipedTerminal {
  PipedTerminal() {
    EXPECT_EQ(pipe(keys), 0);
    EXPECT_EQ(pipe(screen), 0);
    // Only the test's reading end is non-blocking: a read from an empty screen fails instead of
    // hanging the test.
    fcntl(screen[0], F_SETFL, O_NONBLOCK);
    TerminalOptions options;
    options.soundDevice = "";
    options.inputFd = keys[0];
    options.outputFd = screen[1];
    platform = std::make_unique<TerminalPlatform>(options);
  }
  ~PipedTerminal() {
    // Destroying the platform writes the restoring sequences, so the pipe ends must still be open
    // here.
    platform.reset();
    for (int fd : {keys[0], keys[1], screen[0], screen[1]}) {
      // A test that closes an end itself sets it to -1, so that the same number is not closed
      // twice.
      if (fd >= 0) close(fd);
    }
  }
  void Type(std::string_view bytes) {
    // The test both types and reads on one thread, so the bytes must fit in the pipe or this write
    // would block. The longest text typed this way is 20001 bytes, below Linux's usual 65536.
    ASSERT_EQ(write(keys[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void OpenWindow(const std::string& title = "VALDORIM") {
    WindowRequest request;
    request.title = title;
    CellMetrics metrics;
    ASSERT_TRUE(platform->window().Create(request, metrics));
    EXPECT_EQ(metrics.cellWidth, 1);
    EXPECT_EQ(metrics.cellHeight, 1);
  }
  int keys[2] = {-1, -1};
  int screen[2] = {-1, -1};
  std::unique_ptr<TerminalPlatform> platform;
};

TEST(TerminalPlatform, TypedKeysArriveWithTheirModifiers) {
  PipedTerminal t;
  // The first sequence is F1 with modifier parameter 5, which is 1 plus 4 for Ctrl. The bytes C3
  // A3 are UTF-8 for U+00E3.
  t.Type("\x1b[1;5P\xc3\xa3");
  std::vector<Event> events = TakeEvents(*t.platform);
  // The two keys may be decoded in separate waits, so waiting goes on until F1's down and up and
  // the character are all in.
  while (events.size() < 3) {
    std::vector<Event> more = TakeEvents(*t.platform);
    events.insert(events.end(), more.begin(), more.end());
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, EventType::KeyDown);
  EXPECT_EQ(events[0].key, vk::F1);
  EXPECT_EQ(events[1].type, EventType::KeyUp);
  EXPECT_EQ(events[2].type, EventType::Char);
  EXPECT_EQ(events[2].character, 0xE3);
  EXPECT_FALSE(t.platform->modifiers().ctrl);  // as of the last key taken: the plain "ã"
}

TEST(TerminalPlatform, ModifiersAreThoseOfTheKeyLastTaken) {
  PipedTerminal t;
  t.Type("\x1b[1;5P");
  // Takes just the first event, so that no later key can replace the modifiers being checked.
  t.platform->WaitEvent();
  Event e;
  ASSERT_TRUE(t.platform->PollEvent(e));
  EXPECT_EQ(e.key, vk::F1);
  EXPECT_TRUE(t.platform->modifiers().ctrl);
  EXPECT_FALSE(t.platform->modifiers().alt);
}

TEST(TerminalPlatform, ALoneEscArrivesAfterTheTerminalFallsSilent) {
  PipedTerminal t;
  // This byte also begins every escape sequence, so it counts as the Esc key only once nothing has
  // followed it.
  t.Type("\x1b");
  std::vector<Event> events = TakeEvents(*t.platform);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, EventType::KeyDown);
  EXPECT_EQ(events[0].key, vk::Escape);
}

TEST(TerminalPlatform, AltF4AsksToCloseTheWindow) {
  PipedTerminal t;
  // F4 with modifier parameter 3, which is 1 plus 2 for Alt. The close request comes after the
  // key's own events.
  t.Type("\x1b[1;3S");
  std::vector<Event> events = TakeEvents(*t.platform);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, EventType::SysKeyDown);
  EXPECT_EQ(events[2].type, EventType::CloseRequest);
}

// Typed or pasted faster than the program reads: at most 64 keys wait, the
// rest is dropped, and the platform still answers the next key.
TEST(TerminalPlatform, EndlessInputKeepsAtMostSixtyFourKeysWaiting) {
  PipedTerminal t;
  // 4194304 bytes, sent as 1024 chunks of 4096. A pipe holds far less, so the writer needs its own
  // thread and blocks until the platform reads.
  constexpr size_t kSent = 4 << 20;
  std::atomic<bool> sending{true};
  std::thread writer([&] {
    const std::string chunk(4096, '5');
    for (size_t sent = 0; sent < kSent; sent += chunk.size()) {
      if (write(t.keys[1], chunk.data(), chunk.size()) <= 0) break;
    }
    sending = false;
  });
  size_t characters = 0, mostWaiting = 0;
  for (Event e; sending || t.platform->PollEvent(e);) {
    if (!t.platform->PollEvent(e)) continue;
    if (e.type == EventType::Char) ++characters;
    mostWaiting = std::max(mostWaiting, t.platform->queuedKeys());
  }
  // After the join nothing more is written, but bytes and keys may still be waiting. The loop
  // below empties them before the queue is expected to be 0.
  writer.join();
  for (Event e; t.platform->PollEvent(e);) {
    if (e.type == EventType::Char) ++characters;
  }
  EXPECT_LE(mostWaiting, 64u);
  EXPECT_LT(characters, kSent);
  EXPECT_EQ(t.platform->queuedKeys(), 0u);

  t.Type("7");
  std::vector<Event> events = TakeEvents(*t.platform);
  // A plain ASCII key gives key down, character and key up, which puts the character at index 1.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].type, EventType::Char);
  EXPECT_EQ(events[1].character, '7');
}

// Ctrl+Backslash ends the game even behind a full queue of keys.
TEST(TerminalPlatform, CtrlBackslashIsCtrlBreakEvenBehindAFullQueue) {
  PipedTerminal t;
  // Far more keys than the 64 that may wait, with the Ctrl+Backslash byte last, so it would be
  // lost if it were dropped like the others.
  t.Type(std::string(20000, '5') + "\x1c");
  bool ctrlBreak = false;
  // The bound counts polls, not events, and turns a break that never comes into a failure instead
  // of an endless loop.
  for (int i = 0; i < 100000 && !ctrlBreak; ++i) {
    Event e;
    if (!t.platform->PollEvent(e)) continue;
    ctrlBreak = e.type == EventType::KeyDown && e.key == vk::Cancel;
    if (ctrlBreak) {
      EXPECT_TRUE(t.platform->modifiers().ctrl);
    }
  }
  EXPECT_TRUE(ctrlBreak);
}

TEST(TerminalPlatform, TheEndOfInputEndsTheProgram) {
  PipedTerminal t;
  // Closing the pipe's only writing end makes the platform's next read report end of file.
  close(t.keys[1]);
  t.keys[1] = -1;
  std::vector<Event> events = TakeEvents(*t.platform);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::Quit);
}

TEST(TerminalPlatform, TheWindowEntersTheTerminalAndGivesItBack) {
  PipedTerminal t;
  // The title is given in code page 1252, where E3 is "ã", and must reach the terminal as the
  // UTF-8 bytes C3 A3.
  t.OpenWindow("Jogo de S\xe3o Paulo");
  std::string entered = ReadAvailable(t.screen[0]);
  EXPECT_NE(entered.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(entered.find("\x1b]0;Jogo de S\xc3\xa3o Paulo\x07"), std::string::npos);
  // A pipe has no window size to report, so 80 columns is the assumed width.
  EXPECT_EQ(t.platform->window().WorkArea().width, 80);

  // Opening the window has already written, so only the difference counts: two runs and one
  // Present must add exactly one write.
  uint64_t writesBefore = t.platform->writeCalls();
  t.platform->window().DrawRun(0, 0, "Ol\xe1", {255, 255, 255}, {0, 0, 0}, 15, 0);
  t.platform->window().DrawRun(0, 1, "mundo", {255, 255, 255}, {0, 0, 0}, 15, 0);
  t.platform->window().Present();
  EXPECT_EQ(t.platform->writeCalls(), writesBefore + 1);  // one write per Present
  std::string drawn = ReadAvailable(t.screen[0]);
  EXPECT_NE(drawn.find("Ol\xc3\xa1"), std::string::npos);

  // Reset here, while the pipe is open, to read what leaving writes: the normal screen, the
  // visible cursor and the default colours.
  t.platform.reset();
  std::string restored = ReadAvailable(t.screen[0]);
  EXPECT_NE(restored.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(restored.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(restored.find("\x1b[0m"), std::string::npos);
}

TEST(TerminalPlatform, TheClipboardKeepsTextAndHandsItToTheTerminal) {
  PipedTerminal t;
  t.OpenWindow();
  // Discards the opening output, so that the clipboard sequence can be compared as the whole of
  // what follows.
  ReadAvailable(t.screen[0]);
  std::string text;
  EXPECT_FALSE(t.platform->clipboard().GetText(text));
  EXPECT_TRUE(t.platform->clipboard().SetText("p\xe3o"));
  ASSERT_TRUE(t.platform->clipboard().GetText(text));
  EXPECT_EQ(text, "p\xe3o");
  // The text goes out as UTF-8 in base64: 70 C3 A3 gives "cMOj" and the remaining 6F gives "bw==".
  EXPECT_EQ(ReadAvailable(t.screen[0]), "\x1b]52;c;cMOjbw==\x07");
}

// A pseudo-terminal, as under SSH or a terminal emulator.
struct PtyTerminal {
  PtyTerminal() {
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~PtyTerminal() {
    platform.reset();
    close(master);
    close(slave);
  }
  // Kept apart from the constructor, so that a test can look at the untouched terminal first, or
  // start the platform only in a forked child.
  void Start() {
    TerminalOptions options;
    options.soundDevice = "";
    options.inputFd = slave;
    options.outputFd = slave;
    platform = std::make_unique<TerminalPlatform>(options);
    WindowRequest request;
    CellMetrics metrics;
    platform->window().Create(request, metrics);
  }
  // True only with both line editing and echo on. The mode starts zeroed, so a failed query gives
  // false.
  bool Canonical() const {
    termios mode{};
    tcgetattr(slave, &mode);
    return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
  }
  int master = -1, slave = -1;
  std::unique_ptr<TerminalPlatform> platform;
};

TEST(TerminalPlatform, RawModeLastsWhileTheWindowIsOpen) {
  PtyTerminal t;
  ASSERT_TRUE(t.Canonical());
  t.Start();
  EXPECT_FALSE(t.Canonical());
  t.platform->window().Destroy();
  EXPECT_TRUE(t.Canonical());
}

TEST(TerminalPlatform, ATerminationSignalBecomesAQuitEvent) {
  PtyTerminal t;
  t.Start();
  // Takes whatever opening the window queued, so that the single event expected later can only
  // come from the signal.
  for (Event e; t.platform->PollEvent(e);) {
  }
  raise(SIGTERM);
  std::vector<Event> events = TakeEvents(*t.platform);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::Quit);
}

TEST(TerminalPlatform, AResizedTerminalIsDrawnAgainForItsSize) {
  PtyTerminal t;
  t.Start();
  for (Event e; t.platform->PollEvent(e);) {
  }
  ReadAvailable(t.master);
  winsize size{};
  size.ws_col = 40;
  size.ws_row = 10;
  // Both ends of a pseudo-terminal share one size, so setting it on the master changes what the
  // platform reads from the slave.
  ioctl(t.master, TIOCSWINSZ, &size);
  raise(SIGWINCH);  // the kernel sends it only to the terminal's own processes
  std::vector<Event> events = TakeEvents(*t.platform);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::Resize);
  EXPECT_NE(ReadAvailable(t.master).find("Terminal pequeno: 40 x 10"), std::string::npos);
}

TEST(TerminalPlatform, AFatalSignalGivesTheTerminalBack) {
  PtyTerminal t;
  // The child inherits both descriptors, so the parent can inspect the same terminal after the
  // child has died.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    t.Start();
    // abort runs no destructors, so the terminal can only be restored while the signal is being
    // handled.
    abort();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  // After restoring the terminal the process must still die of the original signal, as its parent
  // expects.
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_TRUE(t.Canonical());
  std::string shown = ReadAvailable(t.master);
  size_t entered = shown.find("\x1b[?1049h");
  size_t left = shown.rfind("\x1b[?1049l");
  ASSERT_NE(entered, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_GT(left, entered);
  // The search starts 20 bytes before the leaving sequence, since the cursor may be shown again
  // just ahead of it.
  EXPECT_NE(shown.find("\x1b[?25h", left - 20), std::string::npos);
}

}  // namespace
}  // namespace zb
