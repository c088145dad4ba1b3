#pragma once
// The in-process backend for tests: keys are scripted, drawing and the
// clipboard are recorded, audio "plays" at once (each slot comes back done at
// the next pump) and the clock is simulated (Sleep advances it).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "platform/platform.h"

namespace zb {

struct DrawnRun {
  int32_t column = 0, row = 0;
  std::string text;  // code page 1252
  Rgb fg, bg;
};

// What the console did to the window besides drawing runs.
struct HeadlessWindowState {
  int uses = 0;  // calls of Platform::window(), whatever was asked of it
  bool open = false;
  int creates = 0;
  WindowRequest request;      // as given to the last Create
  int presents = 0;
  int scrolls = 0;            // ScrollUpOneRow calls
  bool caretVisible = false;
  PixelRect caret;
  bool magnifying = false;
  int captures = 0;           // CaptureForMagnifier calls
  PixelRect magnifiedSource;  // the last ShowMagnified source
  bool activeAndAboveBottom = true;  // what ActiveAndAboveBottom answers
  PixelRect workArea{0, 0, 1024, 734};
};

// Thrown by WaitEvent when the program waits and the script has nothing left:
// a test that forgot a key fails instead of hanging.
struct HeadlessScriptExhausted {};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  ~HeadlessPlatform() override;

  Window& window() override;
  AudioDevice& audio() override;
  Clipboard& clipboard() override;
  Clock& clock() override;
  void PostEvent(const Event& event) override;
  bool PollEvent(Event& event) override;
  void WaitEvent() override;
  void WaitEventFor(uint32_t milliseconds) override;
  Modifiers modifiers() const override;

  // Script: each step is released into the queue when the program waits with
  // an empty queue, one step per wait, in order.
  void ScriptKey(uint32_t virtualKey, Modifiers mods = {});  // down, translated character, up
  void ScriptText(std::string_view cp1252);                  // one step per character
  void ScriptEvent(const Event& event);
  // Puts a key into the queue now, ahead of the script.
  void InjectKey(uint32_t virtualKey, Modifiers mods = {});
  void InjectText(std::string_view cp1252);
  // One key event alone (a key-down or key-up), with the modifiers held.
  void InjectKeyEvent(const Event& event, Modifiers mods);
  size_t ScriptStepsLeft() const;

  // Records.
  const std::vector<DrawnRun>& drawnRuns() const;
  void ClearDrawn();
  HeadlessAudioDevice& headlessAudio();
  std::string title() const;
  HeadlessWindowState& windowState();
  // The clipboard, readable and settable by tests.
  std::string& clipboardText();
  // The simulated clock's current local time; tests may set it.
  void SetLocalTime(const LocalDateTime& time);
  void SetUtcTime(const LocalDateTime& time);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zb
