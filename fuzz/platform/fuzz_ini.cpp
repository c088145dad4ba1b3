// Reads a few fixed keys and the key named by the input's first line from
// arbitrary file contents, and checks that the parsed file gives what the
// single-key reader gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view contents(reinterpret_cast<const char*>(data), size);
  std::string_view firstLine = contents.substr(0, contents.find('\n'));
  zb::ReadProfileString(contents, "VIDEO", "FONTE", "Lucida Console", 80);
  zb::ReadProfileString(contents, "A", "K", "", 1);
  zb::ProfileKeyPresent(contents, "VIDEO", "CORFUNDO");

  const zb::IniFile parsed(contents);
  constexpr std::string_view kAbsent = "\x01" "absent";
  for (std::string_view section : {firstLine, std::string_view("A")}) {
    const std::string single = zb::ReadProfileString(contents, section, firstLine, kAbsent, 255);
    const std::string fromParsed =
        zb::CutToCapacity(parsed.Find(section, firstLine).value_or(std::string(kAbsent)), 255);
    if (single != fromParsed) __builtin_trap();
  }
  return 0;
}
