#pragma once
// The standard text streams bound to the console, each with a 128-byte
// buffer. Output: a flush writes the buffered bytes with WriteText and then
// calls KeyWaiting once, so the window repaints and keys typed meanwhile
// reach the queue. Input: an empty buffer is refilled by ReadTextLine.
#include <array>
#include <streambuf>

namespace zb {

class Console;

class ConsoleOutputBuffer : public std::streambuf {
 public:
  explicit ConsoleOutputBuffer(Console& console);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void Flush();
  Console& console_;
  std::array<char, 128> buffer_{};
};

class ConsoleInputBuffer : public std::streambuf {
 public:
  explicit ConsoleInputBuffer(Console& console);

 protected:
  int_type underflow() override;

 private:
  Console& console_;
  std::array<char, 128> buffer_{};
};

}  // namespace zb
