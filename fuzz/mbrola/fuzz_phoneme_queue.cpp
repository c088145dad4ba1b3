// Phoneme text of any bytes parsed and queued as phones with their diphones
// and pitch points, without making samples: the line parser and the phone
// queue get many more inputs than in the whole synthesis, where most of the
// time goes to the samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "quiva/mbrola/synthesiser.h"
#include "tests/support/synthetic_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zb::mbrola::Synthesiser& synthesiser = *[] {
    auto database = std::make_shared<zb::mbrola::DiphoneDatabase>();
    database->Parse(zb::mbrola::testing::SyntheticDatabaseBytes());
    return new zb::mbrola::Synthesiser(std::move(database));
  }();
  if (size == 0) return 0;
  synthesiser.Reset();
  synthesiser.SetNoError(data[0] & 1);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // A full queue takes nothing more until samples are read: the rest of
  // the input is dropped then.
  while (!text.empty()) {
    const size_t piece = std::min<size_t>(text.size(), 1 + (text.front() & 31));
    if (synthesiser.Write(text.substr(0, piece)) == 0) break;
    text.remove_prefix(piece);
  }
  synthesiser.Flush();
  return 0;
}
