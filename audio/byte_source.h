#pragma once
// Where WAV bytes come from: a file on disk, or memory (tests, fuzzing).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zb {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `count` bytes; fewer at the end or on an error.
  virtual size_t Read(uint8_t* buffer, size_t count) = 0;
};

class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(const std::string& path);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  size_t Read(uint8_t* buffer, size_t count) override;

 private:
  std::FILE* file_ = nullptr;
};

class MemoryByteSource : public ByteSource {
 public:
  MemoryByteSource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  size_t Read(uint8_t* buffer, size_t count) override;

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace zb
