#pragma once
// Helpers of the Quiva engine's tests: code page 1252 from UTF-8 literals,
// temporary files, and the shipped language files.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

namespace zb::quiva::test {

inline std::string Cp(std::string_view utf8) { return Utf8ToCp1252(utf8); }
inline std::string Utf8(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string File(std::string_view name, std::string_view contents) const;
  std::string Path(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The folder of the shipped language files (data/quiva).
std::string SourceDataFolder();
// A diphone list holding every pair of the br4 alphabet (no repairs).
std::string FullDiphoneList();
std::vector<std::string> Br4Alphabet();

}  // namespace zb::quiva::test
