#include "platform/file_cache.h"

#include <utility>

namespace zb {
namespace {

// What one entry costs besides its contents (the key, the node, the
// control block), so that a flood of missing names is bounded as well.
constexpr size_t kEntryOverhead = 128;

size_t Cost(const std::string& path, const CachedFile& file) {
  return path.size() + kEntryOverhead + (file.contents ? file.contents->size() : 0);
}

}  // namespace

FileCache::FileCache(size_t maxFileBytes, size_t maxKeptBytes)
    : maxFileBytes_(maxFileBytes), maxKeptBytes_(maxKeptBytes) {}

CachedFile FileCache::Read(const std::string& path) {
  if (auto found = files_.find(path); found != files_.end()) return found->second;
  FileRead read = ReadRegularFile(path, maxFileBytes_);
  CachedFile file;
  file.problem = read.problem;
  file.error = read.error;
  if (read.contents) file.contents = std::make_shared<const std::string>(std::move(*read.contents));
  Store(path, file);
  return file;
}

void FileCache::Keep(const std::string& path, std::string contents) {
  if (auto found = files_.find(path); found != files_.end()) {
    keptBytes_ -= Cost(path, found->second);
    files_.erase(found);
  }
  CachedFile file;
  file.contents = std::make_shared<const std::string>(std::move(contents));
  Store(path, std::move(file));
}

void FileCache::Clear() {
  files_.clear();
  keptBytes_ = 0;
}

void FileCache::Store(const std::string& path, CachedFile file) {
  const size_t cost = Cost(path, file);
  if (cost > maxKeptBytes_) return;  // handed out, never kept
  if (keptBytes_ + cost > maxKeptBytes_) Clear();
  keptBytes_ += cost;
  files_.emplace(path, std::move(file));
}

}  // namespace zb
