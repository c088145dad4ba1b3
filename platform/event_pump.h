#pragma once
// The program's message loop as the layers below the console wait on it.
// The console's event loop implements it: it hands every event it takes
// from the platform's queue to the console's window or keyboard.
#include <cstdint>

namespace zb {

class EventPump {
 public:
  // True when a key waits in the key queue (pumps first).
  virtual bool KeyWaiting() = 0;
  // Dispatches every pending event without blocking.
  virtual void PumpMessages() = 0;
  // Blocks until the next event, then dispatches what is pending.
  virtual void WaitMessage() = 0;
  // Sleeps, then dispatches what arrived meanwhile.
  virtual void Pause(uint16_t milliseconds) = 0;
  // Waits for the next event, at most `milliseconds`, then dispatches what is
  // pending: a wait that must notice a key or a returned slot at once.
  virtual void WaitMessageFor(uint16_t milliseconds) = 0;

 protected:
  ~EventPump() = default;
};

// Receives the WaveDone events the pump takes from the queue: the audio
// output, which gets its finished slots back this way.
class WaveDoneListener {
 public:
  virtual void WaveBufferDone(uintptr_t device, uintptr_t slot) = 0;

 protected:
  ~WaveDoneListener() = default;
};

// Told after the pump has dispatched a WaveDone or a posted message: the
// engine dispatcher, so that an engine's notifications (and the feeding of
// its audio) are handled on the main thread by whichever wait is pumping.
class MessageListener {
 public:
  virtual void MessageArrived() = 0;

 protected:
  ~MessageListener() = default;
};

}  // namespace zb
