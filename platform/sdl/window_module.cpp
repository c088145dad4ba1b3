// The window backend as a module of its own: the program opens it (and with
// it SDL, the window system's and the sound server's libraries) only when it
// opens a window, so the terminal backend starts without them.
#include "platform/sdl/font_resolver.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/window_module_start.h"

// The program speaks its first words before the window is made (see
// SdlWindow::DeferCreationToFirstWait).
extern "C" __attribute__((visibility("default"))) zb::Platform* zb_create_window_platform() {
  std::unique_ptr<zb::SdlPlatform> platform = zb::SdlPlatform::Create();
  if (platform) platform->sdlWindow().DeferCreationToFirstWait();
  return platform.release();
}

// The program's window on the X display it has checked, loaded while the
// program starts speaking: the sound is the program's own, on ALSA; this
// backend's SDL audio plays only where ALSA has no PCM.
extern "C" __attribute__((visibility("default"))) zb::Platform* zb_create_window_platform_on_x(
    const zb::WindowModuleStart* start) {
  if (start == nullptr) return nullptr;
  std::unique_ptr<zb::SdlPlatform> platform = zb::SdlPlatform::CreateOnCheckedXDisplay(
      start->workArea, zb::AdoptFontConfiguration(start->fontConfiguration));
  return platform.release();
}
