#include "audio/byte_source.h"

#include <algorithm>
#include <cstring>

namespace zb {

FileByteSource::FileByteSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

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
