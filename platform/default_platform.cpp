#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace zb {
namespace {

bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // An explicit SDL video driver (offscreen, dummy) counts as a display too.
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// The window backend lives in a module of its own, with SDL and the window
// system's libraries behind it; it is opened only here, and stays loaded for
// the life of the program. Its symbols are bound as they are first called:
// binding all of its libraries' at once costs about a millisecond before
// the first words (the module itself is linked with every symbol defined).
std::unique_ptr<Platform> OpenWindowModule(const std::string& path) {
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "The window backend could not be loaded: %s\n", dlerror());
    return nullptr;
  }
  using Create = Platform* (*)();
  auto create = reinterpret_cast<Create>(dlsym(module, "zb_create_window_platform"));
  if (create == nullptr) return nullptr;
  return std::unique_ptr<Platform>(create());
}

}  // namespace

std::unique_ptr<Platform> CreateDefaultPlatform(bool preferTerminal, const std::string& windowModule) {
  if (!preferTerminal && DisplayAvailable()) {
    if (std::unique_ptr<Platform> platform = OpenWindowModule(windowModule)) return platform;
  }
  return CreateTerminalPlatform();
}

}  // namespace zb
