#pragma once
// The text screen: the 80 x 25 screen buffer with its cursor and colours,
// the text device over it (writing, cursor, clearing, colours), the line
// reader and the standard text streams bound to it. It never paints: what a
// write changed goes to its ScreenDisplay.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

#include "console/console_streams.h"
#include "console/screen_buffer.h"

namespace zb {

class EventPump;
class PendingExit;

// What writing asks of the window.
class ScreenDisplay : public ScreenDamage {
 public:
  // Writing opens the console first; the opening sets the screen's colours
  // from the display settings and creates its buffer (the platform window
  // follows at the first wait, and paints what was written).
  virtual void OpenWindow() = 0;
  // Between these the window is brought up to date once, at the end: a
  // scroll's full repaint and every Present wait until then. They nest.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void RepaintWindow() = 0;

 protected:
  ~ScreenDisplay() = default;
};

// Where the line reader takes its keys from.
class KeyReader {
 public:
  // Waits for the next key code.
  virtual uint8_t ReadKeyCode() = 0;

 protected:
  ~KeyReader() = default;
};

class TextScreen {
 public:
  // The streams' output pumps `pump` after each flush; an exit that happens
  // there is kept in `pendingExit`.
  TextScreen(ScreenDisplay& display, EventPump& pump, KeyReader& keys, PendingExit& pendingExit);
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  void WriteText(const uint8_t* text, uint16_t length);
  void WriteText(std::string_view text);  // in pieces of at most 65535 bytes
  // Writes in the colours of `attr` for this text only (a selection).
  void WriteTextInAttr(std::string_view text, uint8_t attr);
  void WriteChar(uint8_t byte);
  void MoveCursor(int32_t column, int32_t row);  // 1-based, clamped
  int32_t CursorColumn() const;                  // 1-based; 81 at the pending wrap
  int32_t CursorRow() const;
  void ClearScreen();
  void ClearToLineEnd();
  void SetTextColour(uint8_t colour);
  void SetBackColour(uint8_t colour);
  uint8_t ScreenCharAt(int32_t row, int32_t column) const;  // 1-based
  uint8_t ScreenAttrAt(int32_t row, int32_t column) const;
  // Reads keys up to Enter, echoing them (Backspace takes one back); the
  // text ends in CR LF. Returns the bytes stored.
  int32_t ReadTextLine(char* buffer, int32_t capacity);

  // The colours of written text: foreground in the low nibble.
  uint8_t textAttr() const { return textAttr_; }
  bool coloursLocked() const { return coloursLocked_; }  // the colour setters change nothing
  const TextWindow& textWindow() const { return buffer_.textWindow(); }

  // The standard text streams bound to the screen: 128-byte buffers; output
  // flushes through WriteText and then KeyWaiting.
  std::ostream& out() { return out_; }
  std::istream& in() { return in_; }

  // The window's side: the colours of the display settings, the buffer's
  // life with the window's, and the cells it paints.
  void ApplyColours(uint8_t textAttr, bool coloursLocked);
  void CreateBuffer() { buffer_.Create(textAttr_); }
  void ReleaseBuffer() { buffer_.Release(); }
  const ScreenBuffer& buffer() const { return buffer_; }

 private:
  ScreenDisplay& display_;
  KeyReader& keys_;
  ScreenBuffer buffer_;
  uint8_t textAttr_ = 0x0F;
  bool coloursLocked_ = false;
  ConsoleOutputBuffer outBuffer_;
  ConsoleInputBuffer inBuffer_;
  std::ostream out_;
  std::istream in_;
};

}  // namespace zb
