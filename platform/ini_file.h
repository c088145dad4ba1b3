#pragma once
// Reading of Windows-style INI files with the rules of the profile functions:
// section and key names compare case-insensitively, the first matching
// section and key win, blanks around names and values are trimmed, one pair
// of matching quotes around a value is dropped, the value is cut to
// capacity - 1 bytes, and a missing file, section or key gives the
// caller's default. Any bytes are accepted (NUL, CR, CRLF, long lines). A
// UTF-8 byte order mark at the start of the file is skipped, as editors may
// write one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zb {

// `capacity` counts the terminating zero of the profile functions, so at most
// capacity - 1 bytes come back. A capacity of 0 returns "".
std::string ReadProfileString(std::string_view fileContents, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              size_t capacity);

// Same, reading the file at `path`; a missing file, or one that is not a
// regular file of at most kMaxConfigFileBytes, gives the default.
std::string ReadProfileStringFile(const std::string& path, std::string_view section,
                                  std::string_view key, std::string_view defaultValue,
                                  size_t capacity);

// True when the file's section holds the key at all (even with an empty value).
bool ProfileKeyPresent(std::string_view fileContents, std::string_view section,
                       std::string_view key);

// A file parsed once, for reading many keys: each lookup is a hash lookup
// and gives what ReadProfileString gives for the same contents.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view contents);

  // The key's value (quotes dropped, not cut), or nothing when the first
  // section of that name does not hold the key.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

 private:
  using Keys = std::unordered_map<std::string, std::string>;  // lower-case key -> value
  std::unordered_map<std::string, Keys> sections_;           // lower-case name -> keys
};

// Cuts a value to the profile functions' buffer of `capacity` bytes (the
// terminating zero included): it also ends at its first NUL byte.
std::string CutToCapacity(std::string_view value, size_t capacity);

}  // namespace zb
