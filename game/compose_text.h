#pragma once
// Builds a line from text pieces and whole numbers. Numbers are plain
// decimal, with "-" when negative and no leading zeros or separators.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

inline void AppendPiece(std::string& line, std::string_view piece) { line += piece; }
inline void AppendPiece(std::string& line, int32_t number) { line += std::to_string(number); }
inline void AppendPiece(std::string& line, int64_t number) { line += std::to_string(number); }

template <typename... Pieces>
std::string ComposeText(const Pieces&... pieces) {
  std::string line;
  (AppendPiece(line, pieces), ...);
  return line;
}

}  // namespace zb
