#pragma once
// The console's event loop: takes the events of the platform's queue and
// hands each to the window or to the keyboard; WaveDone events and posted
// messages go to the platform's listeners. Everything that only waits and
// pumps (the audio output, the voices, the engines, the sound helpers) waits
// on it through EventPump.
#include <cstdint>

#include "platform/event.h"
#include "platform/event_pump.h"

namespace zb {

class Platform;
class PendingExit;

// The window's side of the loop.
class WindowEvents {
 public:
  // A key check opens the console first (its settings and buffer; the
  // platform window waits for EnsureWindow).
  virtual void OpenWindow() = 0;
  // Every wait first makes the window of an open console, so that it shows
  // while the program waits and its events have somewhere to come from.
  // A pump only takes what is queued: a write's key check and the audio
  // output's, which come before the first sound, leave the window system
  // alone, so the first sound does not wait for it.
  virtual void EnsureWindow() = 0;
  // After the shut-down step no handler runs any more.
  virtual bool Detached() const = 0;
  // Painting, resizing, focus, the close request and the magnifier's mouse.
  virtual void HandleWindowEvent(const Event& event) = 0;

 protected:
  ~WindowEvents() = default;
};

// The keyboard's side of the loop.
class KeyEvents {
 public:
  // Key-downs and -ups, characters and the braille display's keys.
  virtual void HandleKeyEvent(const Event& event) = 0;
  virtual bool KeyQueued() const = 0;
  // Brings the braille display up to date: at every pump and before every
  // wait, so it follows the screen while the program speaks.
  virtual void RefreshBraille() = 0;

 protected:
  ~KeyEvents() = default;
};

class EventLoop final : public EventPump {
 public:
  EventLoop(Platform& platform, const PendingExit& pendingExit, WindowEvents& window,
            KeyEvents& keys);

  bool KeyWaiting() override;
  void PumpMessages() override;
  void WaitMessage() override;
  void Pause(uint16_t milliseconds) override;
  void WaitMessageFor(uint16_t milliseconds) override;
  // Puts a message on the queue (it wakes a wait on any thread's behalf).
  void Post(const Event& event);

 private:
  void Dispatch(const Event& event);

  Platform& platform_;
  const PendingExit& pendingExit_;
  WindowEvents& window_;
  KeyEvents& keys_;
};

}  // namespace zb
