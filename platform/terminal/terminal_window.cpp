/*
 * Joins the window interface to a screen model and a terminal session. Drawing and caret calls
 * change only screen_, and title sequences wait in pendingOutput_, until Present puts both into
 * one string for a single session write. The session is held by reference and must outlive the
 * window.
 */
#include "platform/terminal/terminal_window.h"

#include "platform/terminal/terminal_text.h"

namespace zb {
namespace {

// Titles longer than this are cut; terminals show far less anyway.
constexpr size_t kMaxTitleBytes = 255;

}  // namespace

TerminalWindow::TerminalWindow(TerminalSession& session, ColourMode colours,
                               std::function<void(const Event&)> post)
    : session_(session), screen_(colours), post_(std::move(post)) {}

bool TerminalWindow::Create(const WindowRequest& request, CellMetrics& metrics) {
  metrics = CellMetrics{1, 1, 0, 0};
  if (open_) return true;
  session_.Begin();
  // Set before the calls below, because SendTitle and Present do nothing while the window is
  // closed.
  open_ = true;
  SetTitle(request.title);
  screen_.Invalidate();
  TerminalResized();
  // A terminal that runs the program has the keyboard focus.
  Event focus;
  focus.type = EventType::FocusGained;
  post_(focus);
  return true;
}

void TerminalWindow::Destroy() {
  if (!open_) return;
  // The last changes must go out before Restore leaves the alternate screen.
  Present();
  session_.Restore();
  open_ = false;
}

PixelRect TerminalWindow::WorkArea() const {
  return {0, 0, TerminalScreen::kColumns, TerminalScreen::kRows};
}

void TerminalWindow::SetTitle(std::string_view cp1252Title) {
  // The cut counts bytes before conversion, so 255 euro signs still go out as 765 bytes of UTF-8.
  title_ = cp1252Title.substr(0, kMaxTitleBytes);
  SendTitle();
}

void TerminalWindow::SendTitle() {
  // The sequence ends at the BEL byte; TerminalText turns a BEL inside the title into a blank, so
  // it cannot end early.
  if (open_ && session_.features().osc) pendingOutput_ += "\x1b]0;" + TerminalText(title_) + "\x07";
}

void TerminalWindow::DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg,
                             Rgb bg, uint8_t fgIndex, uint8_t bgIndex) {
  screen_.DrawRun(column, row, cp1252Text, fg, bg, fgIndex, bgIndex);
}

void TerminalWindow::ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                                    Rgb fill) {
  screen_.ScrollUpOneRow(left, top, columns, rows, fill);
}

void TerminalWindow::Present() {
  if (!open_) return;
  std::string out = std::move(pendingOutput_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  pendingOutput_.clear();
  screen_.Render(out);
  if (!out.empty()) session_.Write(out);
}

// The terminal is the active window and always holds the whole screen.
bool TerminalWindow::ActiveAndAboveBottom(int32_t) const { return open_; }

void TerminalWindow::ShowCaret(int32_t x, int32_t y, int32_t, int32_t) {
  screen_.ShowCaret(x, y);
}

void TerminalWindow::HideCaret() { screen_.HideCaret(); }

void TerminalWindow::TerminalResized() {
  int32_t columns = 0, rows = 0;
  session_.Size(columns, rows);
  screen_.SetTerminalSize(columns, rows);
  Present();
}

void TerminalWindow::TerminalResumed() {
  session_.Resume();
  // Resume has cleared the terminal, so nothing drawn earlier can be taken as still shown.
  screen_.Invalidate();
  SendTitle();
  Present();
}

}  // namespace zb
