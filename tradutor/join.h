#pragma once
// Joins two texts. (Used instead of "literal" + std::string, which GCC 12
// reports with a false -Wrestrict warning when optimising.)
#include <string>
#include <string_view>

namespace zb {

inline std::string Join(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

}  // namespace zb
