#pragma once
// The console's window in a text terminal: one character cell is one
// "pixel" (cell metrics 1 x 1), so the console's pixel positions are cells.
// Drawing collects in the screen model; Present writes the changes at once.
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_session.h"

namespace zb {

class TerminalWindow : public Window {
 public:
  TerminalWindow(TerminalSession& session, ColourMode colours,
                 std::function<void(const Event&)> post);

  bool Create(const WindowRequest& request, CellMetrics& metrics) override;
  void Destroy() override;
  bool IsOpen() const override { return open_; }
  PixelRect WorkArea() const override;
  void SetTitle(std::string_view cp1252Title) override;
  void DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg, Rgb bg,
               uint8_t fgIndex, uint8_t bgIndex) override;
  void ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                      Rgb fill) override;
  void Present() override;
  bool ActiveAndAboveBottom(int32_t margin) const override;
  void ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void HideCaret() override;
  // A terminal has no magnifier of its own; the terminal's zoom does that.
  void CaptureForMagnifier() override {}
  void ShowMagnified(const PixelRect&) override {}
  void EndMagnifier() override {}

  // The terminal changed size, or came back after a stop: draw it all again.
  void TerminalResized();
  void TerminalResumed();

 private:
  void SendTitle();

  TerminalSession& session_;
  TerminalScreen screen_;
  std::function<void(const Event&)> post_;
  bool open_ = false;
  std::string title_;
  std::string pendingOutput_;  // control sequences that go out with the next Present
};

}  // namespace zb
