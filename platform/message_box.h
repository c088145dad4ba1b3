#pragma once
// A simple message with an OK button, the platform's message box (in the
// window backend's target, zb_platform_sdl).
#include <string_view>

namespace zb {

class Platform;

// In the window backend SDL's modal box, which returns once OK is pressed:
// true. Elsewhere (terminal, headless, or no display for the box) the text
// is a line on standard error, held while the terminal shows the game:
// false, and the caller has the user acknowledge it.
bool ShowMessageBox(Platform& platform, std::string_view cp1252Title,
                    std::string_view cp1252Text);

}  // namespace zb
