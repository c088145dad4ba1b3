// Reads a few fixed keys and the key named by the input's first line from
// arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view contents(reinterpret_cast<const char*>(data), size);
  std::string_view firstLine = contents.substr(0, contents.find('\n'));
  zb::ReadProfileString(contents, "VIDEO", "FONTE", "Lucida Console", 80);
  zb::ReadProfileString(contents, firstLine, firstLine, "", 255);
  zb::ReadProfileString(contents, "A", "K", "", 1);
  zb::ProfileKeyPresent(contents, "VIDEO", "CORFUNDO");
  return 0;
}
