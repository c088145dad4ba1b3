#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/font_configuration_preload.h"
#include "platform/loading_window_platform.h"
#include "platform/platform.h"
#include "platform/window_module_start.h"
#include "platform/x_display.h"

namespace zb {
namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool DisplayAvailable() {
  // An explicit SDL video driver (offscreen, dummy) counts as a display too.
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") ||
         EnvironmentSet("SDL_VIDEODRIVER");
}

// X11 chosen by DISPLAY alone: the display can be checked without the window
// backend, so the backend may load while the program starts speaking.
bool XDisplayChosen() { return !EnvironmentSet("SDL_VIDEODRIVER") && EnvironmentSet("DISPLAY"); }

// The window backend lives in a module of its own, with SDL and the window
// system's libraries behind it; it is opened only here, and stays loaded for
// the life of the program. Its symbols are bound as they are first called:
// binding all of its libraries' at once costs about a millisecond before
// the first words (the module itself is linked with every symbol defined).
void* OpenModule(const std::string& path) {
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "The window backend could not be loaded: %s\n", dlerror());
  }
  return module;
}

template <typename Entry>
Entry FindEntry(void* module, const char* name) {
  auto entry = reinterpret_cast<Entry>(dlsym(module, name));
  if (entry == nullptr) std::fprintf(stderr, "The window backend has no %s\n", name);
  return entry;
}

// The backend that starts SDL itself (Wayland, or the driver SDL_VIDEODRIVER
// names), and decides there whether a window can be had.
std::unique_ptr<Platform> OpenWindowModule(const std::string& path) {
  void* module = OpenModule(path);
  if (module == nullptr) return nullptr;
  using Create = Platform* (*)();
  auto create = FindEntry<Create>(module, "zb_create_window_platform");
  if (create == nullptr) return nullptr;
  return std::unique_ptr<Platform>(create());
}

// The backend on an X display already checked; runs on the loading thread,
// while fontconfig's lists are read on another (the window's first font
// needs them; the module's creation takes them over).
std::unique_ptr<Platform> OpenWindowModuleOnX(const std::string& path, const PixelRect& workArea) {
  FontConfigurationPreload fonts;
  void* module = OpenModule(path);
  if (module == nullptr) return nullptr;
  using Create = Platform* (*)(const WindowModuleStart*);
  auto create = FindEntry<Create>(module, "zb_create_window_platform_on_x");
  if (create == nullptr) return nullptr;
  WindowModuleStart start;
  start.workArea = workArea;
  start.fontConfiguration = fonts.Take();
  return std::unique_ptr<Platform>(create(&start));
}

}  // namespace

std::unique_ptr<Platform> CreateDefaultPlatform(bool preferTerminal, const std::string& windowModule) {
  if (preferTerminal || !DisplayAvailable()) return CreateTerminalPlatform();
  if (!XDisplayChosen()) {
    if (std::unique_ptr<Platform> platform = OpenWindowModule(windowModule)) return platform;
    return CreateTerminalPlatform();
  }
  // The display is decided now, so an unreachable one gives the terminal at
  // once; only the module's load runs in the background.
  const XDisplayCheck display = CheckXDisplay();
  if (!display.reachable) {
    std::fprintf(stderr, "The window system could not start: %s\n", display.error.c_str());
    return CreateTerminalPlatform();
  }
  auto platform = std::make_unique<LoadingWindowPlatform>(
      [windowModule, workArea = display.workArea] { return OpenWindowModuleOnX(windowModule, workArea); },
      [] { return CreateTerminalPlatform(); }, "default", display.workArea);
  platform->HoldUntilFirstWait(display.connection);
  return platform;
}

}  // namespace zb
