#include "platform/file_contents.h"

#include <fstream>

namespace zb {

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string contents;
  char buffer[8192];
  while (contents.size() < maxBytes && file.read(buffer, sizeof buffer).gcount() > 0) {
    contents.append(buffer, static_cast<size_t>(file.gcount()));
  }
  if (file.bad()) return std::nullopt;
  if (contents.size() > maxBytes) contents.resize(maxBytes);
  return contents;
}

}  // namespace zb
