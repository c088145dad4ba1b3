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

}  // namespace

std::unique_ptr<Platform> CreateDefaultPlatform(bool preferTerminal) {
  if (!preferTerminal && DisplayAvailable()) {
    if (std::unique_ptr<Platform> platform = CreateWindowPlatform()) return platform;
  }
  return CreateTerminalPlatform();
}

}  // namespace zb
