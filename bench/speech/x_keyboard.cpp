/*
 * Sends key strokes to the X server over one Display connection, opened by the constructor and
 * closed by the destructor. FocusTopWindow and Press need Ready() to be true, as both use the
 * connection directly.
 */
#include "bench/speech/x_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zb {
namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XKeyboard::XKeyboard() {
  Display* display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (display != nullptr && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    display = nullptr;
  }
  display_ = display;
}

XKeyboard::~XKeyboard() {
  if (display_ != nullptr) XCloseDisplay(AsDisplay(display_));
}

bool XKeyboard::FocusTopWindow() {
  Display* display = AsDisplay(display_);
  ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
  bool focused = false;
  // XQueryTree lists children from bottom to top, so the walk starts at the end. Windows that are
  // not viewable are passed over, since focusing one is an X error.
  for (unsigned i = count; i-- > 0 && !focused;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      XSetInputFocus(display, children[i], RevertToPointerRoot, CurrentTime);
      focused = true;
    }
  }
  if (children != nullptr) XFree(children);
  // Waits until the server has handled the focus request, so a later Press finds it done.
  XSync(display, False);
  return focused;
}

void XKeyboard::Press(unsigned long keySymbol) {
  Display* display = AsDisplay(display_);
  const KeyCode code = XKeysymToKeycode(display, keySymbol);
  XTestFakeKeyEvent(display, code, True, 0);
  XTestFakeKeyEvent(display, code, False, 0);
  XFlush(display);
}

}  // namespace zb
