#pragma once
// Small files read whole once and kept in memory: the recorded letters and
// words that spelling, typing echo and spoken numbers play once per
// character, so a spelled line does not open a file for every letter. Reads
// go through the bounded regular-file reader (a FIFO or a device is refused,
// a file over the per-file cap is skipped). The memory kept is bounded too:
// when a new file would pass the limit, everything kept is let go and the
// cache fills afresh. A file that is missing or cannot be used is remembered
// as such, so asking again costs no system call either.
//
// A file changed on disk after it was read is not read again until Clear
// (the voice clears its cache whenever it is opened).
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/file_contents.h"

namespace zb {

struct CachedFile {
  std::shared_ptr<const std::string> contents;  // null when the file was not read
  FileProblem problem = FileProblem::None;
  int error = 0;  // errno of an open or read that failed
};

class FileCache {
 public:
  // Bytes kept at most: all of the shipped voice's recordings (3 MB) fit.
  static constexpr size_t kDefaultKeptBytes = size_t{8} << 20;

  explicit FileCache(size_t maxFileBytes = kMaxRecordingBytes,
                     size_t maxKeptBytes = kDefaultKeptBytes);

  // The file's contents, read on the first call and kept. The contents stay
  // valid for as long as the caller holds them, even after a Clear.
  CachedFile Read(const std::string& path);
  // Makes `contents` the file at `path` without reading it (recordings made
  // in memory by tests and tools).
  void Keep(const std::string& path, std::string contents);
  void Clear();

  size_t keptBytes() const { return keptBytes_; }

 private:
  void Store(const std::string& path, CachedFile file);

  size_t maxFileBytes_;
  size_t maxKeptBytes_;
  size_t keptBytes_ = 0;
  std::unordered_map<std::string, CachedFile> files_;
};

}  // namespace zb
