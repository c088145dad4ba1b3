#pragma once
// Keyboard input: the key queue and its producers (the key handlers the
// event loop hands key events to), the key table, braille typing mode with
// its handlers, the speech history's keys, and what the braille display
// shows of the screen, whose routing and line keys come back as key codes.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/braille_view.h"
#include "console/key_queue.h"
#include "platform/event.h"

namespace zb {

class BrailleKeys;
class EventPump;
class HistoryKeys;
class Platform;
class TextScreen;

// The caret the window shows while a key is awaited.
class CaretDisplay {
 public:
  virtual void BeginReading() = 0;
  virtual void EndReading() = 0;

 protected:
  ~CaretDisplay() = default;
};

class Keyboard {
 public:
  // Waits on `pump`; the braille display shows `screen`'s cursor row.
  Keyboard(Platform& platform, EventPump& pump, CaretDisplay& caret, const TextScreen& screen);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Waits (with the caret shown) until a key code is queued and takes it.
  uint8_t ReadKeyCode();
  // Reads every key waiting now, pumping between them (the window closing).
  void DiscardKeys();
  bool KeyQueued() const { return !keys_.empty(); }
  size_t QueuedKeyCount() const { return keys_.count(); }
  // Appends a key typed another way (a braille chord); false when full.
  bool QueueKeyCode(uint8_t code) { return keys_.Push(code); }

  // The event loop's key events: key-downs, key-ups, characters and the
  // braille display's keys. The system keeps Alt combinations without Ctrl
  // and F10 for itself.
  void HandleKeyEvent(const Event& event);
  // The handlers behind it (public for braille mode and tests).
  void CharacterHandler(uint8_t character);
  bool KeyDownHandler(uint8_t virtualKey);
  bool KeyUpHandler(uint8_t virtualKey);

  // --- Braille keyboard mode ---
  // Installs the braille key handlers (none: braille typing is off).
  void SetBrailleKeys(BrailleKeys* braille) { braille_ = braille; }
  // Hands the mode to the braille handlers; without them only stores it
  // (a mode above 2 becomes 1).
  void SetBrailleMode(int32_t mode);
  // Stores the mode the braille handlers switched to (a mode above 2 becomes 1).
  void StoreBrailleMode(int32_t mode);
  int32_t brailleMode() const { return brailleMode_; }

  // --- Braille display ---
  // The display that shows the screen's line (none: nothing is shown).
  void SetBrailleDisplay(BrailleDisplay* display) { brailleView_.SetDisplay(display); }
  // Takes the display when it is not taken (at each start of speech).
  void ConnectBrailleDisplay() { brailleView_.Connect(); }
  // The line editor and screen review show their own line while they run;
  // returns the focus replaced, to be put back.
  BrailleFocus* SetBrailleFocus(BrailleFocus* focus) { return brailleView_.SetFocus(focus); }
  // After the key code 0, BrailleView::kRouteKeyCode: the index in the
  // focus's line of the routing key pressed.
  std::optional<int32_t> TakeBrailleRoute() { return brailleView_.TakeRoute(); }
  // Shows the line again when it changed (every pump does so).
  void RefreshBraille() { brailleView_.Refresh(); }

  // --- Speech history keys ---
  // Installs the handler of Alt+Up, Alt+Down and Alt+Insert (none: those
  // keys are system keys, as before).
  void SetHistoryKeys(HistoryKeys* history) { history_ = history; }

 private:
  bool IsSystemKey(const Event& event) const;
  bool IsHistoryKey(const Event& event) const;
  bool BrailleOn() const { return braille_ != nullptr && brailleMode_ != 0; }

  Platform& platform_;
  EventPump& pump_;
  CaretDisplay& caret_;
  KeyQueue keys_;
  BrailleKeys* braille_ = nullptr;
  HistoryKeys* history_ = nullptr;
  int32_t brailleMode_ = 0;  // stored from [BRAILLE] MODO and the braille handlers
  BrailleView brailleView_;
};

}  // namespace zb
