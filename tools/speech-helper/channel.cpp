/*
 * Receive moves bytes from the socket through the frame reader into a queue, and Take hands the
 * frames out in arrival order. CancelQueuedFor looks ahead in that queue, so it sees only what an
 * earlier Receive has read.
 */
#include "tools/speech-helper/channel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zb::helper {

bool Channel::Receive(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[65536];
  ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  if (!reader_.Append(buffer, static_cast<size_t>(n))) return false;
  Frame frame;
  while (reader_.Next(frame)) queued_.push_back(std::move(frame));
  return !reader_.broken();
}

bool Channel::Take(Frame& frame) {
  if (queued_.empty()) return false;
  frame = std::move(queued_.front());
  queued_.pop_front();
  return true;
}

bool Channel::CancelQueuedFor(uint32_t id) {
  // The highest queued Cancel counts. With Speak 5, Cancel 5 and Speak 6 queued, id 4 gives true
  // and only Speak 6 stays; id 6 gives false and the queue is untouched.
  uint32_t cancelledUpTo = 0;
  for (const Frame& frame : queued_) {
    if (frame.type == FrameType::Cancel && frame.id > cancelledUpTo) cancelledUpTo = frame.id;
  }
  if (cancelledUpTo < id) return false;
  std::erase_if(queued_, [cancelledUpTo](const Frame& frame) {
    return (frame.type == FrameType::Speak && frame.id <= cancelledUpTo) ||
           frame.type == FrameType::Cancel;
  });
  return true;
}

bool Channel::Send(FrameType type, uint32_t id, std::string_view payload) {
  return WriteFrame(fd_, type, id, payload);
}

}  // namespace zb::helper
