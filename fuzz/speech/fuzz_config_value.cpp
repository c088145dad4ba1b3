// Configuration values come from a file the user edits: the root marker,
// numbers and flags must cope with any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/config_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is the program root, the rest the value.
  size_t split = input.find('\n');
  std::string_view root = split == std::string_view::npos ? "" : input.substr(0, split);
  std::string_view value = split == std::string_view::npos ? input : input.substr(split + 1);
  std::string replaced = zb::ReplaceRootMarker(value, root);
  if (replaced.find('\\') != std::string::npos) __builtin_trap();
  zb::ConfigNumber number = zb::ParseConfigNumber(value);
  if (number.leading < 0) __builtin_trap();
  zb::LeadingNumber(value);
  zb::NumberOrDefault(value, 7);
  zb::ConfigFlag(value);
  return 0;
}
