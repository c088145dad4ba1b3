#pragma once
// Cutting a text file's contents into lines (LF or CRLF).
#include <string_view>

#include "platform/file_contents.h"

namespace zb {

// Calls `onLine` for every line without its line end; a final line without
// a line end counts too.
template <typename OnLine>
void ForEachLine(std::string_view contents, OnLine&& onLine) {
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    onLine(line);
    start = end + 1;
  }
}

}  // namespace zb
