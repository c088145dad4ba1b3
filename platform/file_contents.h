#pragma once
// Reading the files the system is given: configuration, rules, exceptions,
// unit indexes and recordings. Only regular files are read: a FIFO, a device
// (/dev/zero, /dev/urandom) or a folder under one of those names is refused
// at once instead of blocking or filling memory, and a whole-file read stops
// at a cap the caller documents: a larger file is skipped, not cut.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace zb {

// Caps of the whole-file reads, far above any real file of each kind.
inline constexpr size_t kMaxConfigFileBytes = size_t{1} << 20;   // ZEMBRA.INI
// Rules, exceptions, abbreviations, prosody and diphone lists of both voices.
inline constexpr size_t kMaxTextDataBytes = size_t{8} << 20;
inline constexpr size_t kMaxIndexFileBytes = size_t{16} << 20;   // unit indexes
inline constexpr size_t kMaxRecordingBytes = size_t{16} << 20;   // one recorded sound
// The synthesiser's diphone database, read whole (the generated voice is
// about 6 MB; this holds hours of 16-bit sound).
inline constexpr size_t kMaxDiphoneDatabaseBytes = size_t{512} << 20;

// Why a file was not read. `Missing` is the ordinary case of an optional
// file; the others deserve a word to the user.
enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileRead {
  std::optional<std::string> contents;  // set exactly when problem is None
  FileProblem problem = FileProblem::None;
  int error = 0;  // errno of an open or read that failed
};

// The whole regular file at `path` when it holds at most `maxBytes` bytes.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes);

// For a reader that reads a large file in parts into buffers of its own:
// the regular file at `path` opened for reading when it holds at most
// `maxBytes` bytes (its descriptor, which the caller closes, and its size),
// or -1 with the problem in `result`.
int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& result, uint64_t& size);
// Reads exactly `length` bytes; false at an error or an early end.
bool ReadFully(int fd, unsigned char* out, size_t length);
// One read of at most `length` bytes (retried when interrupted): the count,
// 0 at the end, -1 at an error.
long ReadSome(int fd, unsigned char* out, size_t length);

// The contents, or nothing for any problem.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes);

// What went wrong, in a few words for a message ("not a regular file",
// "larger than 1048576 bytes", the system's error text).
std::string DescribeFileProblem(const FileRead& read, size_t maxBytes);

// Opens a regular file for reading as a stdio stream; nothing for a missing
// file, a folder, a FIFO or a device, with why in `problem` (and the errno of
// an open that failed in `error`). Never blocks on opening.
std::FILE* OpenRegularFile(const std::string& path, FileProblem* problem = nullptr,
                           int* error = nullptr);

}  // namespace zb
