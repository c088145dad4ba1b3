// Any configuration file must give display settings within their ranges.
#include <cstdlib>
#include <string_view>

#include "console/display_settings.h"

// Parses the raw input as settings text against one fixed rectangle and aborts on an out-of-range
// result, so the fuzzer reports that input as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const zb::DisplaySettings s = zb::ParseDisplaySettings(contents, zb::PixelRect{0, 0, 1024, 734});
  if (s.magnifyFactor < 1 || s.magnifyFactor > 7) std::abort();
  if (s.brailleMode < 0 || s.brailleMode > 3) std::abort();
  if (s.charWidth < 1 || s.charWidth > zb::kMaxFontPixels) std::abort();
  if (s.charHeight < 1 || s.charHeight > zb::kMaxFontPixels) std::abort();
  // The length is in bytes: 79 passes, 80 aborts.
  if (s.fontFace.size() > 79) std::abort();
  return 0;
}
