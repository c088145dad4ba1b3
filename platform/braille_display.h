#pragma once
// A refreshable braille display, as the console shows its line on it. The
// backend owns the connection to the display's server on a thread of its own
// and posts what the display's keys ask for as BrailleKey events into the
// event queue; everything here is called on the main thread.
#include <cstdint>
#include <memory>
#include <string_view>

namespace zb {

class Platform;

// BrailleKey events: param1 says what, param2 the cell (0-based) for kRoute.
enum class BrailleCommand : uintptr_t {
  kRoute = 1,          // a routing key above a cell
  kLineUp = 2,         // the display's line up key
  kLineDown = 3,       // the display's line down key
  kDisplayChanged = 4  // taken, lost, or its size changed: show the line again
};

class BrailleDisplay {
 public:
  virtual ~BrailleDisplay() = default;
  // Takes the display when no connection is in progress or up: waits at most
  // 100 ms for it; without one the program goes on (said once on standard
  // error) and a later call tries again.
  virtual void Connect() = 0;
  // The cells of the display's line now; 0 without a display. A connection
  // lost since the last call is said once on standard error.
  virtual int32_t Poll() = 0;
  // Shows code page 1252 text (cut or padded to the cells) with the cursor
  // at a 0-based cell, or none for -1. Returns at once; the display follows.
  virtual void Show(std::string_view cp1252, int32_t cursor) = 0;
};

// The display behind BrlAPI (BRLAPI_HOST, BRLAPI_AUTH, the default socket);
// in a build without BrlAPI one that never connects. Nothing is tried
// before the first Connect.
std::unique_ptr<BrailleDisplay> CreateBrailleDisplay(Platform& platform);

}  // namespace zb
