#include "audio/byte_source.h"

#include <algorithm>
#include <cstring>

#include "platform/file_contents.h"

namespace zb {

// Only a regular file is read: a folder, a FIFO or a device counts as a
// file that cannot be opened (a FIFO would block, a device never end).
FileByteSource::FileByteSource(const std::string& path) : file_(OpenRegularFile(path)) {}

FileByteSource::~FileByteSource() {
  if (file_ != nullptr) std::fclose(file_);
}

size_t FileByteSource::Read(uint8_t* buffer, size_t count) {
  if (file_ == nullptr) return 0;
  return std::fread(buffer, 1, count, file_);
}

size_t MemoryByteSource::Read(uint8_t* buffer, size_t count) {
  const size_t n = std::min(count, size_ - position_);
  if (n > 0) std::memcpy(buffer, bytes_ + position_, n);
  position_ += n;
  return n;
}

}  // namespace zb
