#pragma once
// The console's window: opening it with the display settings, painting the
// text screen's cells, scrolling, the caret while a key is awaited, the
// magnifier, the title, the clipboard and the shut-down step.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/display_settings.h"
#include "platform/event.h"
#include "platform/platform.h"

namespace zb {

class PendingExit;
class TextScreen;

// What the window asks of the keyboard.
class WindowKeys {
 public:
  // The braille mode of the display settings, when the window opens.
  virtual void SetBrailleMode(int32_t mode) = 0;
  // The keys still waiting when the window closes.
  virtual void DiscardKeys() = 0;

 protected:
  ~WindowKeys() = default;
};

class ConsoleWindow {
 public:
  // Paints `screen`; the title is the program's path (code page 1252, at
  // most 79 bytes).
  ConsoleWindow(Platform& platform, const std::string& programPath, TextScreen& screen,
                WindowKeys& keys, const PendingExit& pendingExit);
  ConsoleWindow(const ConsoleWindow&) = delete;
  ConsoleWindow& operator=(const ConsoleWindow&) = delete;

  // The program's configuration, read when the window opens; without one
  // every display setting keeps its default.
  void SetConfigLookup(ConfigLookup lookup) { config_ = std::move(lookup); }
  // Opens the window once (throws an exit kept from a stream flush).
  void OpenConsoleWindow();
  void LoadDisplaySettings();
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
  void Present();
  void Paint(const PixelRect& area);
  void DrawRuns(int32_t row, int32_t first, int32_t end);
  void ShowMagnified(int32_t x, int32_t y);
  PixelRect CaretBar() const;
  bool Drawable() const { return open_ && shown_ && !magnifying_; }

  Platform& platform_;
  TextScreen& screen_;
  WindowKeys& keys_;
  const PendingExit& pendingExit_;

  // From the display settings.
  std::array<uint8_t, 16> colourTable_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int32_t magnifyFactor_ = 2;
  ConfigLookup config_;  // where the display settings are read
  DisplaySettings settings_;

  bool open_ = false;
  bool shown_ = false;     // the platform window exists (drawing goes somewhere)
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
