#pragma once
// The narrow interface between the system and Linux. Everything above it
// speaks code page 1252 and runs the game on the main thread; threads that
// read a helper process's pipe or wait for signals reach that thread only
// through PostEvent. Only backends know about SDL, terminals, files and
// processes. Three backends: window (SDL2), terminal, headless (tests).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio_device.h"
#include "platform/event.h"
#include "platform/event_pump.h"

namespace zb {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct PixelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// What the console asks for when it creates its window.
struct WindowRequest {
  std::string title;          // code page 1252
  std::string fontFace;       // [VIDEO] FONTE, e.g. "Lucida Console"
  int32_t charWidth = 0;      // requested font width in pixels (0: from height)
  int32_t charHeight = 0;     // requested font height in pixels
  int32_t columns = 80, rows = 25;
  bool maximized = false;
};

// Cell metrics of the font actually used.
struct CellMetrics {
  int32_t cellWidth = 8;
  int32_t cellHeight = 16;
  int32_t ascent = 12;
  int32_t overhang = 0;
};

// The drawing surface: a grid of character cells drawn in pixels.
class Window {
 public:
  virtual ~Window() = default;
  virtual bool Create(const WindowRequest& request, CellMetrics& metrics) = 0;
  virtual void Destroy() = 0;
  virtual bool IsOpen() const = 0;
  // The display's usable bounds (the work area), in pixels.
  virtual PixelRect WorkArea() const = 0;
  virtual void SetTitle(std::string_view cp1252Title) = 0;
  // One run of cells of equal colours: text at (column, row), opaque background.
  // `fgIndex`/`bgIndex` are palette indexes (for backends with fixed colours).
  virtual void DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg,
                       Rgb bg, uint8_t fgIndex, uint8_t bgIndex) = 0;
  // Moves the pixels of the cell rectangle up by one cell row and fills the
  // freed bottom row with `fill` (pixel scroll).
  virtual void ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                              Rgb fill) = 0;
  // Makes everything drawn so far visible ("update at once").
  virtual void Present() = 0;
  // True when the window is the active one and its bottom edge lies above the
  // screen's bottom minus `margin` pixels (the pixel-scroll condition).
  virtual bool ActiveAndAboveBottom(int32_t margin) const = 0;
  // The caret: a bar at a pixel position, or none.
  virtual void ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void HideCaret() = 0;
  // Magnifier: capture what is shown now, then show the captured source
  // rectangle stretched over the whole client area, then end.
  virtual void CaptureForMagnifier() = 0;
  virtual void ShowMagnified(const PixelRect& source) = 0;
  virtual void EndMagnifier() = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool SetText(std::string_view cp1252) = 0;
  // False when no text is available.
  virtual bool GetText(std::string& cp1252) = 0;
};

struct LocalDateTime {
  uint16_t year = 1970, month = 1, day = 1, weekday = 4;  // weekday 0 = Sunday
  uint16_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Local() const = 0;
  virtual LocalDateTime Utc() const = 0;
  // Monotonic milliseconds.
  virtual uint64_t Milliseconds() const = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Window& window() = 0;
  virtual AudioDevice& audio() = 0;
  virtual Clipboard& clipboard() = 0;
  virtual Clock& clock() = 0;

  // The event queue. PostEvent may be called from any thread.
  virtual void PostEvent(const Event& event) = 0;
  virtual bool PollEvent(Event& event) = 0;
  // Blocks until at least one event is pending.
  virtual void WaitEvent() = 0;
  // Blocks until an event is pending or `milliseconds` have passed: a key, a
  // post from another thread or a finished sound buffer ends the wait at once.
  // The headless backend only advances its simulated clock, so scripted keys
  // arrive at the same steps as with a plain sleep.
  virtual void WaitEventFor(uint32_t milliseconds) = 0;
  // Modifier state as of the last key event taken from the queue.
  virtual Modifiers modifiers() const = 0;
  // False when the backend cannot tell when a key is released (a key-up
  // then follows its key-down at once).
  virtual bool ReportsKeyReleases() const { return true; }

  // A message with an OK button. The window shows a modal box and returns
  // true once OK is pressed. Where there is no box (terminal, headless, or a
  // window system that refuses it) the text is a line on standard error
  // (held while the terminal shows the game): false, and the caller has the
  // user acknowledge it in the console.
  virtual bool ShowMessageBox(std::string_view cp1252Title, std::string_view cp1252Text);

  // Who the pump hands each WaveDone event to (null: nobody). Set and used
  // on the main thread only.
  void SetWaveDoneListener(WaveDoneListener* listener) { waveDoneListener_ = listener; }
  WaveDoneListener* waveDoneListener() const { return waveDoneListener_; }
  // Who the pump tells of each WaveDone and posted message (null: nobody).
  // Set and used on the main thread only.
  void SetMessageListener(MessageListener* listener) { messageListener_ = listener; }
  MessageListener* messageListener() const { return messageListener_; }

 private:
  WaveDoneListener* waveDoneListener_ = nullptr;
  MessageListener* messageListener_ = nullptr;
};

std::unique_ptr<Platform> CreateWindowPlatform();
std::unique_ptr<Platform> CreateTerminalPlatform();
// Picks the window backend (the module at `windowModule`, the layout's) when
// a display is available and `preferTerminal` is false, otherwise the
// terminal backend.
std::unique_ptr<Platform> CreateDefaultPlatform(bool preferTerminal, const std::string& windowModule);

}  // namespace zb
