/*
 * Reads regular files under a size cap and reports why a file was refused. Every open goes through
 * one helper that checks the opened descriptor, not the path, so the file examined is the file
 * read. Whole-file reads, descriptor opens and stdio streams build on it, and each closes the
 * descriptor on its own failures. On success the descriptor or stream passes to the caller, while
 * a whole-file read closes it itself.
 */
#include "platform/file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zb {
namespace {

// O_NONBLOCK keeps open() of a FIFO without a writer from waiting forever;
// it means nothing for a regular file, so it is cleared once fstat has
// shown that the file is one.
int OpenRegular(const std::string& path, FileRead& result, off_t& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = errno;
    // ENXIO is what Linux gives when the path is a socket, so it counts as a wrong kind of file
    // rather than a read failure.
    result.problem = (errno == ENOENT || errno == ENOTDIR) ? FileProblem::Missing
                     : errno == ENXIO                      ? FileProblem::NotRegular
                                                           : FileProblem::Unreadable;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.problem = FileProblem::NotRegular;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size = info.st_size;
  return fd;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
  FileRead result;
  off_t size = 0;
  int fd = OpenRegular(path, result, size);
  if (fd < 0) return result;
  if (static_cast<uint64_t>(size) > maxBytes) {
    result.problem = FileProblem::TooLarge;
    ::close(fd);
    return result;
  }
  // The size fstat gave, and one byte more to notice a file still growing.
  std::string contents(static_cast<size_t>(size) + 1, '\0');
  size_t filled = 0;
  // A 10-byte file gets an 11-byte buffer: the first read usually fills 10, and the next returns 0
  // and ends the loop. Filling all 11 means the file has grown.
  while (filled < contents.size()) {
    ssize_t n = ::read(fd, contents.data() + filled, contents.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.problem = FileProblem::Unreadable;
      result.error = errno;
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
    // Still more to read than fstat said: the file grows; read on up to
    // the cap, past which it is skipped like any other large file.
    if (filled == contents.size() && filled <= maxBytes) {
      // The buffer may reach one byte past the cap, which is how an oversized file shows itself.
      // With a cap of 100, 60 full bytes grow to 101, not 120.
      contents.resize(std::min(filled * 2, maxBytes + 1));
    }
  }
  ::close(fd);
  // Checked again because the file may have grown since fstat; exactly `maxBytes` bytes still
  // pass.
  if (filled > maxBytes) {
    result.problem = FileProblem::TooLarge;
    return result;
  }
  contents.resize(filled);
  result.contents = std::move(contents);
  return result;
}

int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& result, uint64_t& size) {
  off_t fileSize = 0;
  const int fd = OpenRegular(path, result, fileSize);
  if (fd < 0) return -1;
  if (static_cast<uint64_t>(fileSize) > maxBytes) {
    result.problem = FileProblem::TooLarge;
    ::close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(fileSize);
  return fd;
}

long ReadSome(int fd, unsigned char* out, size_t length) {
  while (true) {
    const ssize_t n = ::read(fd, out, length);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

bool ReadFully(int fd, unsigned char* out, size_t length) {
  size_t filled = 0;
  while (filled < length) {
    const long n = ReadSome(fd, out + filled, length - filled);
    // An end of file before `length` bytes counts as failure, and `out` may then be partly filled.
    // A zero `length` succeeds without reading.
    if (n <= 0) return false;
    filled += static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  return ReadRegularFile(path, maxBytes).contents;
}

std::string DescribeFileProblem(const FileRead& read, size_t maxBytes) {
  switch (read.problem) {
    case FileProblem::None: return "read";
    case FileProblem::Missing: return "missing";
    case FileProblem::NotRegular: return "not a regular file";
    case FileProblem::TooLarge: return "larger than " + std::to_string(maxBytes) + " bytes";
    case FileProblem::Unreadable: return std::strerror(read.error);
  }
  return "unreadable";
}

std::FILE* OpenRegularFile(const std::string& path, FileProblem* problem, int* error) {
  FileRead result;
  off_t size = 0;
  int fd = OpenRegular(path, result, size);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  // A stream that opened owns the descriptor, so only a failed fdopen closes it here. errno is
  // saved first, since close may change it.
  if (fd >= 0 && file == nullptr) {
    result.problem = FileProblem::Unreadable;
    result.error = errno;
    ::close(fd);
  }
  if (problem != nullptr) *problem = result.problem;
  if (error != nullptr) *error = result.error;
  return file;
}

}  // namespace zb
