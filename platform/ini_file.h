#pragma once
// Reading of Windows-style INI files with the rules of the profile functions:
// section and key names compare case-insensitively, the first matching
// section and key win, blanks around names and values are trimmed, one pair
// of matching quotes around a value is dropped, the value is cut to
// capacity - 1 bytes, and a missing file, section or key gives the
// caller's default. Any bytes are accepted (NUL, CR, CRLF, long lines).
#include <cstddef>
#include <string>
#include <string_view>

namespace zb {

// `capacity` counts the terminating zero of the profile functions, so at most
// capacity - 1 bytes come back. A capacity of 0 returns "".
std::string ReadProfileString(std::string_view fileContents, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              size_t capacity);

// Same, reading the file at `path`; a missing file gives the default.
std::string ReadProfileStringFile(const std::string& path, std::string_view section,
                                  std::string_view key, std::string_view defaultValue,
                                  size_t capacity);

// True when the file's section holds the key at all (even with an empty value).
bool ProfileKeyPresent(std::string_view fileContents, std::string_view section,
                       std::string_view key);

}  // namespace zb
