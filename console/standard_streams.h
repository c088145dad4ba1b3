#pragma once
// Binds the process's standard text output and input (std::cout, std::cin)
// to the console for the lifetime of this object. At the end the streams are
// handed back without a flush once the console is closed: a flush writes to
// the console, and writing opens its window again.
#include <iostream>

#include "console/console.h"

namespace zb {

class StandardStreamBinding {
 public:
  explicit StandardStreamBinding(Console& console)
      : console_(console),
        oldOut_(std::cout.rdbuf(console.out().rdbuf())),
        oldIn_(std::cin.rdbuf(console.in().rdbuf())),
        oldFlags_(std::cout.flags()),
        oldExceptions_(std::cin.exceptions()) {
    std::cout.setf(std::ios::unitbuf);
    std::cin.exceptions(std::ios::badbit);
  }
  ~StandardStreamBinding() {
    if (console_.IsOpen()) std::cout.flush();
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
    std::cout.flags(oldFlags_);
    std::cin.exceptions(oldExceptions_);
  }
  StandardStreamBinding(const StandardStreamBinding&) = delete;
  StandardStreamBinding& operator=(const StandardStreamBinding&) = delete;

 private:
  Console& console_;
  std::streambuf* oldOut_;
  std::streambuf* oldIn_;
  std::ios::fmtflags oldFlags_;
  std::ios::iostate oldExceptions_;
};

}  // namespace zb
