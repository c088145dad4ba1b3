/*
 * Reads the whole file in binary mode, so CRLF pairs survive; an empty file gives an empty string,
 * not nullopt.
 */
#include "tradutor/text_file.h"

#include <fstream>
#include <iterator>

namespace zb {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return contents;
}

}  // namespace zb
