/*
 * Opens a brief XCB connection of its own to find out whether the X display can be reached and
 * which area of the chosen screen is usable, and hands back either that area or an error text.
 */
#include "platform/sdl/x_display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace zb {
namespace {

// _NET_WORKAREA of the root window: x, y, width, height for each desktop;
// the first desktop's is taken. False when the desktop sets none.
bool ReadWorkArea(xcb_connection_t* connection, xcb_window_t root, PixelRect& area) {
  static constexpr char kName[] = "_NET_WORKAREA";
  // The 1 asks only for an existing atom, so a name nobody has interned comes back as
  // XCB_ATOM_NONE.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t name = atom->atom;
  std::free(atom);
  if (name == XCB_ATOM_NONE) return false;
  // The length counts 32-bit units: 4 make the 16 bytes checked below, one desktop's rectangle.
  xcb_get_property_reply_t* property = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, name, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  if (property == nullptr) return false;
  bool read = false;
  if (property->format == 32 && xcb_get_property_value_length(property) >= 16) {
    uint32_t values[4];
    std::memcpy(values, xcb_get_property_value(property), sizeof values);
    if (values[2] > 0 && values[3] > 0 && values[2] <= 65535 && values[3] <= 65535) {
      area = {static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]),
              static_cast<int32_t>(values[2]), static_cast<int32_t>(values[3])};
      read = true;
    }
  }
  std::free(property);
  return read;
}

}  // namespace

XDisplayCheck CheckXDisplay() {
  XDisplayCheck check;
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns an object even on failure, and that too must be disconnected.
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    const char* display = std::getenv("DISPLAY");
    check.error = std::string("the X display ") + (display ? display : "") + " cannot be reached";
    return check;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // With DISPLAY ":0.1" screenNumber is 1, so this steps once; rem reaches 0 if the screen doesn't
  // exist.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem > 0) {
    const xcb_screen_t& screen = *screens.data;
    check.workArea = {0, 0, screen.width_in_pixels, screen.height_in_pixels};
    // The whole screen stays as the area when this returns false, since area is written only on
    // success.
    ReadWorkArea(connection, screen.root, check.workArea);
    check.reachable = true;
  } else {
    check.error = "the X display has no such screen";
  }
  xcb_disconnect(connection);
  return check;
}

}  // namespace zb
