#include "console/console_streams.h"

#include "console/pending_exit.h"
#include "console/text_screen.h"
#include "platform/event_pump.h"

namespace zb {

ConsoleOutputBuffer::ConsoleOutputBuffer(TextScreen& screen, EventPump& pump,
                                         PendingExit& pendingExit)
    : screen_(screen), pump_(pump), pendingExit_(pendingExit) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ConsoleOutputBuffer::int_type ConsoleOutputBuffer::overflow(int_type c) {
  Flush();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int ConsoleOutputBuffer::sync() {
  Flush();
  return 0;
}

// The stream flushes from a destructor that must not throw, so an exit that
// happens here (Ctrl+Break or the window closed while the queue is pumped)
// is kept and thrown by the next wait or write.
void ConsoleOutputBuffer::Flush() {
  const auto length = static_cast<uint16_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  try {
    screen_.WriteText(reinterpret_cast<const uint8_t*>(buffer_.data()), length);
    pump_.KeyWaiting();
  } catch (const ProgramExit& exit) {
    pendingExit_.Keep(exit);
  }
}

ConsoleInputBuffer::ConsoleInputBuffer(TextScreen& screen) : screen_(screen) {
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

ConsoleInputBuffer::int_type ConsoleInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const int32_t count = screen_.ReadTextLine(buffer_.data(), static_cast<int32_t>(buffer_.size()));
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return count > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

}  // namespace zb
