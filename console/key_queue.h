#pragma once
// The FIFO of key codes: 64 bytes, head at index 0.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zb {

class KeyQueue {
 public:
  static constexpr size_t kCapacity = 64;

  size_t count() const { return count_; }
  size_t freeBytes() const { return kCapacity - count_; }
  bool empty() const { return count_ == 0; }

  // False (and nothing queued) when there is no room.
  bool Push(uint8_t byte);
  bool PushPair(uint8_t first, uint8_t second);
  // Needs !empty(). Removes the head and shifts the rest down by one.
  uint8_t Pop();

 private:
  std::array<uint8_t, kCapacity> bytes_{};
  size_t count_ = 0;
};

}  // namespace zb
