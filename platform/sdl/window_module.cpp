// The window backend as a module of its own: the program opens it (and with
// it SDL, the window system's and the sound server's libraries) only when it
// opens a window, so the terminal backend starts without them.
#include "platform/sdl/sdl_platform.h"

extern "C" __attribute__((visibility("default"))) zb::Platform* zb_create_window_platform() {
  return zb::SdlPlatform::Create().release();
}
