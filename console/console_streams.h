#pragma once
// The standard text streams bound to the text screen, each with a 128-byte
// buffer. Output: a flush writes the buffered bytes with WriteText and then
// calls KeyWaiting once, so the window repaints and keys typed meanwhile
// reach the queue. Input: an empty buffer is refilled by ReadTextLine.
#include <array>
#include <streambuf>

namespace zb {

class EventPump;
class PendingExit;
class TextScreen;

class ConsoleOutputBuffer : public std::streambuf {
 public:
  ConsoleOutputBuffer(TextScreen& screen, EventPump& pump, PendingExit& pendingExit);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void Flush();
  TextScreen& screen_;
  EventPump& pump_;
  PendingExit& pendingExit_;
  std::array<char, 128> buffer_{};
};

class ConsoleInputBuffer : public std::streambuf {
 public:
  explicit ConsoleInputBuffer(TextScreen& screen);

 protected:
  int_type underflow() override;

 private:
  TextScreen& screen_;
  std::array<char, 128> buffer_{};
};

}  // namespace zb
