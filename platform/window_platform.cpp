#include "platform/platform.h"

namespace zb {

// Placeholder until the SDL window backend lands.
std::unique_ptr<Platform> CreateWindowPlatform() { return nullptr; }
std::unique_ptr<Platform> CreateDefaultPlatform(bool) { return CreateTerminalPlatform(); }

}  // namespace zb
