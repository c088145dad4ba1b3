#pragma once
// The X display named by DISPLAY, checked before SDL's video starts: a
// connection made (authorisation included) and closed again, and the work
// area the desktop announces on it. This costs well under a millisecond, so
// the program can choose the window and start speaking while the window
// backend and SDL's video (the window system's libraries, the input method)
// load later. The X connection library is opened only by this check, so a
// program that never asks (the terminal backend) loads nothing of X.
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace zb {

struct XDisplayCheck {
  bool reachable = false;
  // The check's connection, kept open while this is held. An X server with
  // no client left resets, and refuses whoever connects meanwhile: held until
  // the window's own connection is made, there is no such moment.
  std::shared_ptr<void> connection;
  PixelRect workArea;  // the desktop's work area, else the whole screen
  std::string error;   // why not, when not reachable
};

XDisplayCheck CheckXDisplay();

}  // namespace zb
