/*
 * Packs bytes from index 0, so count_ is both the length and the next free slot.
 */
#include "console/key_queue.h"

#include <algorithm>

namespace zb {

bool KeyQueue::Push(uint8_t byte) {
  if (count_ >= kCapacity) return false;
  bytes_[count_++] = byte;
  return true;
}

bool KeyQueue::PushPair(uint8_t first, uint8_t second) {
  // Checked before either store, so a pair is never half queued.
  if (freeBytes() < 2) return false;
  bytes_[count_++] = first;
  bytes_[count_++] = second;
  return true;
}

uint8_t KeyQueue::Pop() {
  if (count_ == 0) return 0;
  const uint8_t head = bytes_[0];
  std::copy(bytes_.begin() + 1, bytes_.begin() + count_, bytes_.begin());
  --count_;
  return head;
}

}  // namespace zb
