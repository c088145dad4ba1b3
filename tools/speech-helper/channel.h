#pragma once
// The helper's end of the socket: frames read into a queue, so that a
// Cancel can be noticed (and the rest kept in order) while a text is being
// synthesised.
#include <deque>

#include "engines/helper_protocol.h"

namespace zb::helper {

class Channel {
 public:
  explicit Channel(int fd) : fd_(fd) {}
  // Reads what has arrived, waiting at most `timeoutMs` (-1: until
  // something does). False when the program has gone.
  bool Receive(int timeoutMs);
  bool Take(Frame& frame);
  // True (and forgets the cancelled Speaks) when a Cancel covering `id` is
  // queued.
  bool CancelQueuedFor(uint32_t id);
  bool Send(FrameType type, uint32_t id, std::string_view payload = {});
  int fd() const { return fd_; }

 private:
  int fd_;
  FrameReader reader_;
  std::deque<Frame> queued_;
};

}  // namespace zb::helper
