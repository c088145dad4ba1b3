#pragma once
// The terminal as a device: raw key input, the alternate screen, its size,
// whole writes, and the promise that it is given back as it was found
// (cooked mode, cursor shown, colours reset, alternate screen left) on every
// way out: Restore, the destructor, a termination signal, a fatal signal.
#include <cstdint>
#include <string_view>

namespace zb {

struct TerminalFeatures {
  bool alternateScreen = true;
  // Operating-system commands: the window title and the clipboard (OSC 0/2,
  // OSC 52). The Linux text console prints them as text, so they are off there.
  bool osc = true;
};

TerminalFeatures TerminalFeaturesFromEnvironment(const char* term);

class TerminalSession {
 public:
  TerminalSession(int inputFd, int outputFd, TerminalFeatures features);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Raw mode (when the input is a terminal), alternate screen, hidden cursor,
  // and the signal handlers. Only one session is active in a process at a time.
  void Begin();
  void Restore();  // may be called any number of times
  // After the process was stopped and continued: raw mode and the alternate
  // screen again (the caller redraws).
  void Resume();
  bool active() const { return active_; }

  // Writes all of `bytes`, retrying short writes; a vanished terminal is ignored.
  void Write(std::string_view bytes);
  uint64_t bytesWritten() const { return bytesWritten_; }
  uint64_t writeCalls() const { return writeCalls_; }

  // Columns and rows; 0, 0 when the output is not a terminal.
  void Size(int32_t& columns, int32_t& rows) const;
  // The byte the terminal sends for Backspace (127 when unknown).
  uint8_t EraseByte() const;

  // Readable when a signal arrived; each byte read is a signal number.
  int signalFd() const;
  const TerminalFeatures& features() const { return features_; }

 private:
  int inputFd_;
  int outputFd_;
  TerminalFeatures features_;
  bool active_ = false;
  uint64_t bytesWritten_ = 0;
  uint64_t writeCalls_ = 0;
};

}  // namespace zb
