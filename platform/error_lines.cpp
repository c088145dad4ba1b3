#include "platform/error_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zb {
namespace {

// Lines remembered (and so written) at most: a flood of distinct problems,
// as damaged data can raise, must not fill memory or bury the screen.
constexpr size_t kMaxRememberedLines = 1000;

struct ErrorLines {
  std::mutex mutex;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::set<std::string, std::less<>> written;
  std::vector<std::string> held;
  bool holding = false;
  bool overflowSaid = false;
};

ErrorLines& Lines() {
  static ErrorLines lines;
  return lines;
}

// One write may take only part of the bytes, so the loop continues from there; on an error other
// than EINTR the rest is dropped.
void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string Formatted(std::string_view line) {
  return std::string(program_invocation_short_name) + ": " + std::string(line) + "\n";
}

void Emit(ErrorLines& lines, std::string_view line) {
  if (lines.holding) {
    // A line repeated all game long is held this many times at most.
    if (lines.held.size() < kMaxRememberedLines) lines.held.push_back(Formatted(line));
  } else {
    WriteAll(Formatted(line));
  }
}

// Two descriptors reach the same terminal when they name the same device.
bool SameTerminal(int a, int b) {
  struct stat first {}, second {};
  return isatty(a) && isatty(b) && fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

}  // namespace

void WriteErrorLine(std::string_view line) {
  ErrorLines& lines = Lines();
  std::lock_guard lock(lines.mutex);
  // Remembered here too, so a later WriteErrorLineOnce with the same text stays silent. At the
  // limit the line is still emitted, just not remembered.
  if (lines.written.size() < kMaxRememberedLines) lines.written.emplace(line);
  Emit(lines, line);
}

void WriteErrorLineOnce(std::string_view line) {
  ErrorLines& lines = Lines();
  std::lock_guard lock(lines.mutex);
  if (lines.written.contains(line)) return;
  // With 1000 lines remembered, the next new one yields the overflow notice and later new ones
  // yield nothing.
  if (lines.written.size() >= kMaxRememberedLines) {
    if (!lines.overflowSaid) Emit(lines, "more problems were found; they are not shown");
    lines.overflowSaid = true;
    return;
  }
  lines.written.emplace(line);
  Emit(lines, line);
}

void HoldErrorLinesWhileTerminalShown(int terminalFd) {
  ErrorLines& lines = Lines();
  std::lock_guard lock(lines.mutex);
  lines.holding = SameTerminal(terminalFd, STDERR_FILENO);
}

void ReleaseHeldErrorLines() {
  ErrorLines& lines = Lines();
  std::lock_guard lock(lines.mutex);
  lines.holding = false;
  // Held lines were formatted when they were stored, so they go out unchanged.
  for (const std::string& line : lines.held) WriteAll(line);
  lines.held.clear();
}

}  // namespace zb
