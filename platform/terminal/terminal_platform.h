#pragma once
// The terminal backend: the console's 80 x 25 screen drawn in a text
// terminal (for SSH and terminal screen readers), keys decoded from the
// terminal's bytes, sound through ALSA (no window system loaded).
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_session.h"

namespace zb {

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  ColourMode colours = ColourMode::Ansi16;
  TerminalFeatures features;
  // The ALSA PCM the sound goes to; empty: none, the sound is only paced.
  std::string soundDevice = "default";

  // Standard input and output, kind of terminal from TERM and COLORTERM.
  static TerminalOptions FromEnvironment();
};

class TerminalPlatform : public Platform {
 public:
  explicit TerminalPlatform(const TerminalOptions& options);
  ~TerminalPlatform() override;

  Window& window() override;
  AudioDevice& audio() override;
  Clipboard& clipboard() override;
  Clock& clock() override;
  void PostEvent(const Event& event) override;
  bool PollEvent(Event& event) override;
  void WaitEvent() override;
  void WaitEventFor(uint32_t milliseconds) override;
  Modifiers modifiers() const override;
  bool ReportsKeyReleases() const override { return false; }

  // Key presses waiting in the queue (at most 64, and Ctrl+Break).
  size_t queuedKeys() const;
  // What has gone to the terminal so far (bytes, write calls).
  uint64_t bytesWritten() const;
  uint64_t writeCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zb
