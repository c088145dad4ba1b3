#pragma once
// Keys pressed on the X server through XTest, as a keyboard would press
// them: the window with the focus receives them. Kept apart so that Xlib's
// macros stay out of the code that uses it.
namespace zb {

class XKeyboard {
 public:
  // Connects to DISPLAY; not Ready() without a server or without XTest.
  XKeyboard();
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  bool Ready() const { return display_ != nullptr; }
  // Gives the keyboard to the top-level window mapped last (ours, on a
  // server of our own). False when there is none.
  bool FocusTopWindow();
  // Presses and releases the key of an X key symbol.
  void Press(unsigned long keySymbol);

 private:
  void* display_ = nullptr;
};

}  // namespace zb
