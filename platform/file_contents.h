#pragma once
// Reading a whole file into memory, for the small text and index files the
// system reads (configuration, rules, exceptions, unit indexes).
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace zb {

// The file's bytes, at most `maxBytes` of them; nothing when the file cannot
// be opened or a read fails.
std::optional<std::string> ReadWholeFile(
    const std::string& path, size_t maxBytes = std::numeric_limits<size_t>::max());

}  // namespace zb
