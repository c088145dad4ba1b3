#include "platform/platform.h"

namespace zb {

// Placeholder until the terminal backend exists.
std::unique_ptr<Platform> CreateTerminalPlatform() { return nullptr; }

}  // namespace zb
