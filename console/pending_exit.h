#pragma once
// An exit that arose where it could not be thrown (inside a stream flush,
// whose caller may be a destructor); the next console operation that may
// end the program throws it.
#include <optional>

#include "platform/program_exit.h"

namespace zb {

class PendingExit {
 public:
  // Keeps the first exit; a later one is the same program ending.
  void Keep(const ProgramExit& exit) {
    if (!exit_) exit_ = exit;
  }
  void ThrowIfAny() const {
    if (exit_) throw *exit_;
  }

 private:
  std::optional<ProgramExit> exit_;
};

}  // namespace zb
