#pragma once
// What the braille display shows of the console: the line of the focus
// (the line editor's field with its cursor, the review row with the review
// column) or else the row the console cursor is on, through a window of the
// display's width that pans to keep the cursor in view. It is shown again
// whenever it changed, at each pump of the event loop. The display's
// routing keys and line keys come back as key codes for the focus.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/braille_display.h"

namespace zb {

class TextScreen;

struct BrailleLine {
  std::string text;     // code page 1252
  int32_t cursor = -1;  // 0-based, -1 none
};

// The line editor and screen review while they run.
class BrailleFocus {
 public:
  virtual ~BrailleFocus() = default;
  virtual BrailleLine Line() const = 0;
  // The display's line up and down keys come as the Up and Down keys.
  virtual bool StepsRows() const { return false; }
};

class BrailleView {
 public:
  // A routing key comes as the extended code 0, kRouteKeyCode; the focus then
  // takes the index into its line with TakeRoute.
  static constexpr uint8_t kRouteKeyCode = 250;

  explicit BrailleView(const TextScreen& screen) : screen_(screen) {}

  void SetDisplay(BrailleDisplay* display);
  void Connect();
  // Returns the focus it replaces, for the caller to put back.
  BrailleFocus* SetFocus(BrailleFocus* focus);
  void Refresh();
  // A BrailleKey event. Key codes go through `push` (false: no room).
  template <typename Push>
  void Command(BrailleCommand command, uintptr_t cell, Push&& push);
  std::optional<int32_t> TakeRoute();

  // The window shown last: its first index in the line, its text and cursor.
  int32_t windowStart() const { return windowStart_; }
  const std::string& shownText() const { return shownText_; }
  int32_t shownCursor() const { return shownCursor_; }

 private:
  BrailleLine CurrentLine() const;
  void PanToCursor(const BrailleLine& line, int32_t cells);

  const TextScreen& screen_;
  BrailleDisplay* display_ = nullptr;
  BrailleFocus* focus_ = nullptr;
  int32_t windowStart_ = 0;
  int32_t shownCells_ = 0;  // 0: nothing shown yet (or shown again at once)
  std::string shownText_;
  int32_t shownCursor_ = -1;
  std::optional<int32_t> route_;
};

template <typename Push>
void BrailleView::Command(BrailleCommand command, uintptr_t cell, Push&& push) {
  constexpr uint8_t kUp = 72, kDown = 80;
  switch (command) {
    case BrailleCommand::kDisplayChanged:
      shownCells_ = 0;
      Refresh();
      return;
    case BrailleCommand::kRoute:
      if (focus_ == nullptr || shownCells_ == 0 || cell >= static_cast<uintptr_t>(shownCells_)) return;
      if (push(kRouteKeyCode)) route_ = windowStart_ + static_cast<int32_t>(cell);
      return;
    case BrailleCommand::kLineUp:
    case BrailleCommand::kLineDown:
      if (focus_ != nullptr && focus_->StepsRows()) push(command == BrailleCommand::kLineUp ? kUp : kDown);
      return;
  }
}

}  // namespace zb
