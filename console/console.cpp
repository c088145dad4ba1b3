#include "console/console.h"

#include "console/pending_exit.h"

namespace zb {

// The parts, and the links between them: each part knows the others only
// through the narrow interface it needs, which this object implements by
// handing the call to the part concerned. The links are made before any
// part, so a part may keep them while the parts after it are still built.
struct Console::Parts final : ScreenDisplay,
                              KeyReader,
                              WindowEvents,
                              KeyEvents,
                              CaretDisplay,
                              WindowKeys {
  Parts(Platform& platformRef, Configuration& configuration)
      : platform(platformRef),
        events(platform, pendingExit, *this, *this),
        screen(*this, events, *this, pendingExit),
        keyboard(platform, events, *this, screen),
        window(platform, configuration, screen, *this, pendingExit) {}

  // ScreenDisplay: what the text screen's writes ask of the window.
  void DrawCells(int32_t row, int32_t first, int32_t end) override {
    window.DrawCells(row, first, end);
  }
  void ScrollDisplay() override { window.ScrollDisplay(); }
  void Beep() override { window.Beep(); }
  void OpenWindow() override { window.OpenConsoleWindow(); }  // WindowEvents too
  void BeginUpdate() override { window.BeginUpdate(); }
  void EndUpdate() override { window.EndUpdate(); }
  void RepaintWindow() override { window.RepaintWindow(); }
  // KeyReader: the text screen's line reader.
  uint8_t ReadKeyCode() override { return keyboard.ReadKeyCode(); }
  // WindowEvents and KeyEvents: the event loop's receivers.
  void EnsureWindow() override { window.EnsureWindow(); }
  bool Detached() const override { return window.detached(); }
  void HandleWindowEvent(const Event& event) override { window.HandleWindowEvent(event); }
  void HandleKeyEvent(const Event& event) override { keyboard.HandleKeyEvent(event); }
  bool KeyQueued() const override { return keyboard.KeyQueued(); }
  void RefreshBraille() override { keyboard.RefreshBraille(); }
  // CaretDisplay: the keyboard's waits show the window's caret.
  void BeginReading() override { window.BeginReading(); }
  void EndReading() override { window.EndReading(); }
  // WindowKeys: the window's opening and closing.
  void SetBrailleMode(int32_t mode) override { keyboard.SetBrailleMode(mode); }
  void DiscardKeys() override { keyboard.DiscardKeys(); }

  Platform& platform;
  PendingExit pendingExit;
  EventLoop events;
  TextScreen screen;
  Keyboard keyboard;
  ConsoleWindow window;
};

Console::Console(Platform& platform, Configuration& configuration)
    : parts_(std::make_unique<Parts>(platform, configuration)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
Console::~Console() = default;

TextScreen& Console::screen() { return parts_->screen; }
const TextScreen& Console::screen() const { return parts_->screen; }
ConsoleWindow& Console::window() { return parts_->window; }
const ConsoleWindow& Console::window() const { return parts_->window; }
Keyboard& Console::keyboard() { return parts_->keyboard; }
EventLoop& Console::events() { return parts_->events; }
Platform& Console::platform() { return parts_->platform; }

}  // namespace zb
