#include "audio/byte_source.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace zb {

// A folder cannot be opened as a file, although fopen accepts one.
FileByteSource::FileByteSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
  struct stat info {};
  if (file_ != nullptr && (fstat(fileno(file_), &info) != 0 || S_ISDIR(info.st_mode))) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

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
