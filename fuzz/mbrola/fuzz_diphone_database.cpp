// Database files of any bytes: parsed or refused, never trusted.
#include <cstddef>
#include <cstdint>
#include <span>

#include "quiva/mbrola/diphone_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zb::mbrola::DiphoneDatabase database;
  if (!database.Parse(std::span<const uint8_t>(data, size))) return 0;
  // A database that parses can be searched and every frame read.
  for (const zb::mbrola::Diphone& d : database.diphones()) {
    database.Find(d.left, d.right);
    for (uint32_t f = d.firstFrame; f < d.firstFrame + d.frameCount; ++f) {
      volatile int16_t first = database.Frame(f)[0];
      (void)first;
      (void)database.Voiced(f);
    }
  }
  return 0;
}
