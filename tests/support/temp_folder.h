#pragma once
// A fresh folder under the system's temporary folder for one test's files,
// removed with everything in it when the test ends.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder with a trailing "/", ready to have a name appended.
  std::string str() const { return path_.string() + "/"; }
  // The full path of `name` (which may hold subfolders) inside the folder.
  std::string File(std::string_view name) const;
  // Writes a file, creating its subfolders; returns its full path.
  std::string Write(std::string_view name, std::string_view contents) const;
  std::string Write(std::string_view name, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);

}  // namespace zb::test
