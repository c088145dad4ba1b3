// The terminal key decoder on arbitrary bytes, fed in pieces whose sizes come
// from the input itself, with silences (flushes) in between.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zb::TerminalKeyDecoder decoder(data[0] & 1 ? 8 : 127);
  std::vector<zb::DecodedKey> keys;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t piece = 1 + data[0] % 7;
  while (!bytes.empty()) {
    size_t n = piece < bytes.size() ? piece : bytes.size();
    decoder.Feed(bytes.substr(0, n), keys);
    bytes.remove_prefix(n);
    if (n > 0 && static_cast<uint8_t>(bytes.empty() ? 0 : bytes[0]) == 0xFF) decoder.Flush(keys);
  }
  decoder.Flush(keys);
  if (decoder.HasPending()) std::abort();  // a silence resolves everything
  for (const zb::DecodedKey& key : keys) {
    if (key.event.type == zb::EventType::Char && key.event.character == 0) std::abort();
  }
  return 0;
}
