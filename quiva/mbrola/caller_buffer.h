#pragma once
// Text handed back through a caller's buffer, as the C entry points do it:
// cut to fit with room for the terminating zero; returns the bytes copied.
#include <algorithm>
#include <cstring>
#include <string_view>

namespace zb::mbrola {

inline int CopyText(std::string_view text, char* buffer, int length) {
  if (buffer == nullptr || length <= 0) return 0;
  const int n = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(length - 1)));
  std::memcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

}  // namespace zb::mbrola
