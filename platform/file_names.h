#pragma once
// What a path names, and folder names with their trailing slash. Header-only
// on purpose: the MBROLA libraries and their standalone host program use it
// without linking the platform library.
#include <sys/stat.h>

#include <string>

namespace zb {

// True for an existing regular file (after following links); false for
// folders, devices, missing files and the empty path.
inline bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

inline bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder with one '/' at its end; the empty folder becomes "/".
inline std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace zb
