#pragma once
// The console's window: opening it with the display settings, painting the
// text screen's cells, scrolling, the caret while a key is awaited, the
// magnifier, the title, the clipboard and the shut-down step.
//
// Opening comes in two steps. The first write opens the console: the
// display settings are read, the screen gets its colours and its buffer and
// the keyboard its braille mode. The platform window itself is made only at
// the first wait of the event loop (or when something needs it: the caret,
// the clipboard, the shut-down title), and its first paint draws the whole
// buffer. So a program's first words go to the sound device before the
// window system is touched.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/display_settings.h"
#include "platform/event.h"
#include "platform/platform.h"

namespace zb {

class Configuration;
class PendingExit;
class TextScreen;

// What the window asks of the keyboard.
class WindowKeys {
 public:
  // The braille mode of the display settings, when the console opens.
  virtual void SetBrailleMode(int32_t mode) = 0;
  // The keys still waiting when the window closes.
  virtual void DiscardKeys() = 0;

 protected:
  ~WindowKeys() = default;
};

class ConsoleWindow {
 public:
  // Paints `screen`; the display settings are read from `configuration`
  // when the console opens; the title is the program's path (code page
  // 1252, at most 79 bytes).
  ConsoleWindow(Platform& platform, Configuration& configuration, TextScreen& screen,
                WindowKeys& keys, const PendingExit& pendingExit);
  ConsoleWindow(const ConsoleWindow&) = delete;
  ConsoleWindow& operator=(const ConsoleWindow&) = delete;

  // Opens the console once (throws an exit kept from a stream flush); the
  // platform window waits for EnsureWindow.
  void OpenConsoleWindow();
  // Makes the platform window of an open console, once, and paints the
  // whole screen into it. Nothing before the console opens or while it
  // closes.
  void EnsureWindow();
  void DrawCells(int32_t row, int32_t first, int32_t end);
  void ScrollDisplay();
  void RepaintWindow();
  [[noreturn]] void CloseConsole();
  void ShutDownStep();  // the title becomes "Programa terminado"
  bool IsOpen() const { return open_; }
  // After the shut-down step no console handler runs.
  bool detached() const { return detached_; }
  void Beep();

  void CopyToClipboard(std::string_view text);
  void PasteFromClipboard(char* buffer, int32_t capacity);
  std::string PasteFromClipboard(int32_t capacity);

  const std::array<uint8_t, 16>& colourTable() const { return colourTable_; }
  int32_t magnifyFactor() const { return magnifyFactor_; }

  // Inside one write the window is brought up to date once, at its end: a
  // scroll's full repaint and every Present wait until then. They nest.
  void BeginUpdate() { ++batchDepth_; }
  void EndUpdate();

  // The caret shows while a key is awaited and the window has the focus.
  void BeginReading();
  void EndReading();

  // The event loop's window events: painting, resizing, focus, the close
  // request and the magnifier's mouse.
  void HandleWindowEvent(const Event& event);

 private:
  void LoadDisplaySettings();
  void Present();
  void Paint(const PixelRect& area);
  void DrawRuns(int32_t row, int32_t first, int32_t end);
  void ShowMagnified(int32_t x, int32_t y);
  PixelRect CaretBar() const;
  bool Drawable() const { return open_ && shown_ && !magnifying_; }

  Platform& platform_;
  Configuration& configuration_;  // where the display settings are read
  TextScreen& screen_;
  WindowKeys& keys_;
  const PendingExit& pendingExit_;

  // From the display settings.
  std::array<uint8_t, 16> colourTable_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int32_t magnifyFactor_ = 2;
  DisplaySettings settings_;

  bool open_ = false;
  bool windowMade_ = false;  // the platform window was asked for
  bool shown_ = false;       // it exists (drawing goes somewhere)
  bool detached_ = false;  // after the shut-down step no handler runs any more
  bool closing_ = false;
  bool painting_ = false;  // inside a paint: one Present at its end
  std::string title_;      // code page 1252, at most 79 bytes
  CellMetrics metrics_;
  bool magnifying_ = false;
  bool captured_ = false;
  bool reading_ = false;
  bool focused_ = false;
  bool caretShown_ = false;  // the caret went up when the reading began

  int batchDepth_ = 0;
  bool presentPending_ = false;
  bool repaintPending_ = false;
};

}  // namespace zb
