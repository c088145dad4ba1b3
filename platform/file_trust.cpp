#include "platform/file_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace zb {
namespace {

bool OwnedByPlayerAndClosed(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  const bool owner = info.st_uid == ::geteuid() || info.st_uid == 0;
  return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Where the path really leads, or "" when it cannot be resolved.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace

// The folder named in the path counts as well as the one the file really
// is in: someone who may write either could put another file there.
bool OnlyPlayerCanChange(const std::string& path) {
  const std::string real = Resolved(path);
  if (real.empty()) return false;
  return OwnedByPlayerAndClosed(real) && OwnedByPlayerAndClosed(FolderOf(real)) &&
         OwnedByPlayerAndClosed(FolderOf(path));
}

}  // namespace zb
