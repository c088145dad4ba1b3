#pragma once
// What the program hands the window module when it creates the window backend
// on an X display it has checked itself (entry point
// `zb_create_window_platform_on_x`, called on the thread that loads the
// module). Plain data: the module is built from the same sources.
#include "platform/platform.h"

namespace zb {

struct WindowModuleStart {
  PixelRect workArea;              // the checked display's work area
  void* fontConfiguration = nullptr;  // an FcConfig* the module takes over; null: it reads its own
};

}  // namespace zb
