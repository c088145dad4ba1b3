// The speech helper's byte stream as the program reads it: frames cut from
// pieces of any size, their payloads decoded as a voice list and settings.
#include <cstddef>
#include <cstdint>

#include "engines/helper_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::helper;
  FrameReader reader;
  const char* bytes = reinterpret_cast<const char*>(data);
  // The first byte chooses the piece size, as reads of a socket vary.
  const size_t piece = size > 0 ? (data[0] % 17) + 1 : 1;
  Frame frame;
  for (size_t at = 0; at < size; at += piece) {
    const size_t n = size - at < piece ? size - at : piece;
    if (!reader.Append(bytes + at, n)) break;
    while (reader.Next(frame)) {
      ReadyInfo ready;
      DecodeReady(frame.payload, ready);
      SettingsInfo settings;
      DecodeSettings(frame.payload, settings);
    }
  }
  return 0;
}
