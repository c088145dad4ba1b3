/*
 * Takes events from the platform's queue and hands them to the keyboard, the window or the
 * platform's listeners. The waits make sure of the window, block or sleep, then pump until the
 * queue is empty. Handlers run inside the pump, on the caller's stack, so a ProgramExit thrown
 * there unwinds through whichever wait was called.
 */
#include "console/event_loop.h"

#include "console/pending_exit.h"
#include "platform/platform.h"
#include "platform/program_exit.h"

namespace zb {

namespace {
constexpr int kQuitExitCode = 255;
}  // namespace

EventLoop::EventLoop(Platform& platform, const PendingExit& pendingExit, WindowEvents& window,
                     KeyEvents& keys)
    : platform_(platform), pendingExit_(pendingExit), window_(window), keys_(keys) {}

void EventLoop::Dispatch(const Event& event) {
  // Tested before Detached, so a quit still ends the program after the shut-down step.
  if (event.type == EventType::Quit) throw ProgramExit{kQuitExitCode};
  if (window_.Detached()) return;
  switch (event.type) {
    case EventType::KeyDown:
    case EventType::SysKeyDown:
    case EventType::KeyUp:
    case EventType::Char:
    case EventType::BrailleKey:
      keys_.HandleKeyEvent(event);
      return;
    case EventType::WaveDone:
      if (WaveDoneListener* listener = platform_.waveDoneListener())
        listener->WaveBufferDone(event.param1, event.param2);
      if (MessageListener* listener = platform_.messageListener()) listener->MessageArrived();
      return;
    case EventType::Message:  // only wakes a wait (and lets an engine catch up)
      if (MessageListener* listener = platform_.messageListener()) listener->MessageArrived();
      return;
    default:
      window_.HandleWindowEvent(event);
      return;
  }
}

void EventLoop::PumpMessages() {
  // A kept exit is thrown before any event is taken from the queue.
  pendingExit_.ThrowIfAny();
  Event event;
  while (platform_.PollEvent(event)) Dispatch(event);
  keys_.RefreshBraille();
}

void EventLoop::WaitMessage() {
  window_.EnsureWindow();
  // Done before blocking, since the wait may last indefinitely.
  keys_.RefreshBraille();
  platform_.WaitEvent();
  PumpMessages();
}

// Pumps twice, as the program always has: once for the thread's messages and
// once for the window's, which here are one queue.
void EventLoop::Pause(uint16_t milliseconds) {
  window_.EnsureWindow();
  platform_.clock().Sleep(milliseconds);
  PumpMessages();
  PumpMessages();
}

void EventLoop::WaitMessageFor(uint16_t milliseconds) {
  window_.EnsureWindow();
  keys_.RefreshBraille();
  platform_.WaitEventFor(milliseconds);
  PumpMessages();
}

bool EventLoop::KeyWaiting() {
  // Unlike the waits, this neither blocks nor calls EnsureWindow. ConsoleOutputBuffer::Flush calls
  // KeyWaiting after writing and keeps a ProgramExit thrown here.
  window_.OpenWindow();
  PumpMessages();
  return keys_.KeyQueued();
}

void EventLoop::Post(const Event& event) { platform_.PostEvent(event); }

}  // namespace zb
