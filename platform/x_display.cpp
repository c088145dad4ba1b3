/*
 * Checks that the X server can be reached and finds the area a window may use, calling libxcb only
 * through pointers looked up at run time. The library is opened first, then the connection and the
 * screen are checked, and last the work area is read from the root window. On success the open
 * connection passes to the result, whose last holder closes it; the failures after connecting
 * close it here and leave a message instead.
 */
#include "platform/x_display.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace zb {
namespace {

// The few calls of libxcb the check makes, looked up in the library opened
// at run time. It is never closed: the window backend links it anyway, and
// a second opening only counts up.
struct Xcb {
  // decltype takes each pointer's type from the xcb header without calling the function, so the
  // names create no link-time need for the library.
  decltype(&xcb_connect) connect = nullptr;
  decltype(&xcb_connection_has_error) connectionHasError = nullptr;
  decltype(&xcb_disconnect) disconnect = nullptr;
  decltype(&xcb_get_setup) getSetup = nullptr;
  decltype(&xcb_setup_roots_iterator) setupRootsIterator = nullptr;
  decltype(&xcb_screen_next) screenNext = nullptr;
  decltype(&xcb_intern_atom) internAtom = nullptr;
  decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
  decltype(&xcb_get_property) getProperty = nullptr;
  decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
  decltype(&xcb_get_property_value_length) getPropertyValueLength = nullptr;
  decltype(&xcb_get_property_value) getPropertyValue = nullptr;
};

// The pointer type is deduced from the member passed in, so the cast in here matches the header's
// declaration.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<Xcb> OpenXcb() {
  void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  Xcb xcb;
  // The chain stops at the first missing symbol, and the caller then gets no table at all; a
  // returned Xcb has every pointer set.
  const bool bound = Bind(library, "xcb_connect", xcb.connect) &&
                     Bind(library, "xcb_connection_has_error", xcb.connectionHasError) &&
                     Bind(library, "xcb_disconnect", xcb.disconnect) &&
                     Bind(library, "xcb_get_setup", xcb.getSetup) &&
                     Bind(library, "xcb_setup_roots_iterator", xcb.setupRootsIterator) &&
                     Bind(library, "xcb_screen_next", xcb.screenNext) &&
                     Bind(library, "xcb_intern_atom", xcb.internAtom) &&
                     Bind(library, "xcb_intern_atom_reply", xcb.internAtomReply) &&
                     Bind(library, "xcb_get_property", xcb.getProperty) &&
                     Bind(library, "xcb_get_property_reply", xcb.getPropertyReply) &&
                     Bind(library, "xcb_get_property_value_length", xcb.getPropertyValueLength) &&
                     Bind(library, "xcb_get_property_value", xcb.getPropertyValue);
  if (!bound) return std::nullopt;
  return xcb;
}

// _NET_WORKAREA of the root window: x, y, width, height for each desktop;
// the first desktop's is taken. False when the desktop sets none.
bool ReadWorkArea(const Xcb& xcb, xcb_connection_t* connection, xcb_window_t root, PixelRect& area) {
  static constexpr char kName[] = "_NET_WORKAREA";
  // The 1 asks for the atom only if it already exists, so a server where nobody has used the name
  // answers XCB_ATOM_NONE. The length leaves out the closing NUL.
  xcb_intern_atom_reply_t* atom = xcb.internAtomReply(
      connection, xcb.internAtom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t name = atom->atom;
  std::free(atom);
  if (name == XCB_ATOM_NONE) return false;
  // Offset 0 and length 4 count 32-bit units, so at most 16 bytes arrive: the first desktop's four
  // values.
  xcb_get_property_reply_t* property = xcb.getPropertyReply(
      connection, xcb.getProperty(connection, 0, root, name, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  if (property == nullptr) return false;
  bool read = false;
  // A property of another format or a shorter one is refused, so the copy below never reads beyond
  // the reply.
  if (property->format == 32 && xcb.getPropertyValueLength(property) >= 16) {
    uint32_t values[4];
    std::memcpy(values, xcb.getPropertyValue(property), sizeof values);
    // `area` is written only once the size has passed, so on every false return it still holds
    // what the caller put there.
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
  const std::optional<Xcb> opened = OpenXcb();
  if (!opened) {
    check.error = "the X connection library libxcb.so.1 cannot be loaded";
    return check;
  }
  const Xcb& xcb = *opened;
  int screenNumber = 0;
  // A null name makes libxcb use DISPLAY, and screenNumber receives the screen it names. A failed
  // connect still returns an object, which is why it is tested with connectionHasError and
  // disconnected even then.
  xcb_connection_t* connection = xcb.connect(nullptr, &screenNumber);
  if (xcb.connectionHasError(connection) != 0) {
    xcb.disconnect(connection);
    const char* display = std::getenv("DISPLAY");
    check.error = std::string("the X display ") + (display ? display : "") + " cannot be reached";
    return check;
  }
  xcb_screen_iterator_t screens = xcb.setupRootsIterator(xcb.getSetup(connection));
  // With DISPLAY ending in .1, one step reaches the second screen; if the server has only one, rem
  // falls to 0 and the loop leaves nothing to use.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb.screenNext(&screens);
  if (screens.rem > 0) {
    const xcb_screen_t& screen = *screens.data;
    // The whole screen is set first as the fallback. The result of ReadWorkArea can be ignored
    // because a failure leaves this value in place.
    check.workArea = {0, 0, screen.width_in_pixels, screen.height_in_pixels};
    ReadWorkArea(xcb, connection, screen.root, check.workArea);
    check.reachable = true;
    // The deleter copies the function pointer, as the table it comes from is gone after the
    // return. The pointer stays valid because the library is never closed.
    check.connection.reset(connection, [disconnect = xcb.disconnect](void* held) {
      disconnect(static_cast<xcb_connection_t*>(held));
    });
    return check;
  }
  check.error = "the X display has no such screen";
  xcb.disconnect(connection);
  return check;
}

}  // namespace zb
