#pragma once
// The console's module state, shared by the files that implement Console.
#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "console/console.h"
#include "console/display_settings.h"
#include "console/event_loop.h"
#include "console/pending_exit.h"
#include "console/keyboard.h"
#include "console/screen_buffer.h"
#include "console/text_screen.h"
#include "platform/program_exit.h"

namespace zb {

struct Console::Impl : ScreenDisplay, KeyReader, WindowEvents, KeyEvents, CaretDisplay {
  Impl(Console& owner, Platform& platform, const Paths& paths);

  // ScreenDisplay: what a write asks of the window.
  void DrawCells(int32_t row, int32_t first, int32_t end) override { owner.DrawCells(row, first, end); }
  void ScrollDisplay() override { owner.ScrollDisplay(); }
  void Beep() override { platform.audio().Beep(); }
  void BeginUpdate() override { ++batchDepth; }
  void EndUpdate() override {
    if (--batchDepth == 0) EndBatch();
  }
  void RepaintWindow() override { owner.RepaintWindow(); }
  // KeyReader: the line reader's keys.
  uint8_t ReadKeyCode() override { return keyboard.ReadKeyCode(); }

  Console& owner;
  Platform& platform;
  Paths paths;

  // Colours and modes from the display settings.
  std::array<uint8_t, 16> colourTable{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int32_t magnifyFactor = 2;

  // Window state.
  bool open = false;
  bool shown = false;     // the platform window exists (drawing goes somewhere)
  bool detached = false;  // after the shut-down step no handler runs any more
  bool closing = false;
  bool painting = false;  // inside a paint: one Present at its end
  std::string title;      // code page 1252, at most 79 bytes
  CellMetrics metrics;
  ConfigLookup config;  // where the display settings are read
  DisplaySettings settings;
  bool magnifying = false;
  bool captured = false;

  // Keyboard state.
  bool reading = false;
  bool focused = false;
  bool caretShown = false;  // the caret went up when the reading began

  PendingExit pendingExit;
  EventLoop events{platform, pendingExit, *this, *this};

  // WindowEvents and KeyEvents: the event loop's two receivers.
  void OpenWindow() override { owner.OpenConsoleWindow(); }
  bool Detached() const override { return detached; }
  void HandleWindowEvent(const Event& event) override;
  void HandleKeyEvent(const Event& event) override { keyboard.HandleKeyEvent(event); }
  bool KeyQueued() const override { return keyboard.KeyQueued(); }
  void RefreshBraille() override { keyboard.RefreshBraille(); }
  // CaretDisplay: the caret while a key is awaited.
  void BeginReading() override;
  void EndReading() override;

  TextScreen text{*this, events, *this, pendingExit};
  Keyboard keyboard{platform, events, *this, text};

  // Inside one WriteText the window is brought up to date once, at its end:
  // a scroll's full repaint and every Present wait until then.
  int batchDepth = 0;
  bool presentPending = false;
  bool repaintPending = false;
  void Present();
  void EndBatch();

  // Paints the cells inside a pixel rectangle of the client area.
  void Paint(const PixelRect& area);
  void DrawRuns(int32_t row, int32_t first, int32_t end);
  void ShowMagnified(int32_t x, int32_t y);
  PixelRect CaretBar() const;
};

}  // namespace zb
