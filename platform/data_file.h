#pragma once
// Reading a data file the program needs (rules, exceptions, abbreviations,
// prosody, diphone lists, a registry file) through the bounded regular-file
// reader, with the user told about a file that is there but unusable.
#include <cstddef>
#include <optional>
#include <string>

namespace zb {

// The whole file when it is a regular file of at most `maxBytes` bytes. A
// missing file gives nothing and no message: each caller has its own
// outcome for that. A file that is there but cannot be used (a FIFO, a
// device, a folder, larger than the cap, unreadable) is skipped the same
// way and said once on standard error.
std::optional<std::string> ReadDataFile(const std::string& path, size_t maxBytes);

}  // namespace zb
