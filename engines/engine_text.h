#pragma once
// Texts on their way to an engine: trimmed, cut to the adapters' buffer,
// and converted from code page 1252 to the UTF-8 the engines read, with
// control bytes (which no engine should act on) turned into blanks.
#include <cstddef>
#include <string>
#include <string_view>

namespace zb {

// The adapters copy a text into a buffer of this many bytes, zero included.
constexpr size_t kEngineTextBuffer = 64000;

// Without leading and trailing blanks and control characters.
std::string_view TrimBlanksAndControls(std::string_view text);
// At most kEngineTextBuffer - 1 bytes; a longer text ends at its last blank
// before the limit when there is one, so that no word is cut in half.
std::string_view CutToEngineBuffer(std::string_view text);
// Code page 1252 to UTF-8; control bytes and the five bytes code page 1252
// leaves undefined become blanks.
std::string EngineUtf8(std::string_view cp1252);

}  // namespace zb
