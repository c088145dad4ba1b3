// Phoneme text of any bytes, written in pieces and read back: never a crash,
// and output bounded by what the text asks for.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "quiva/mbrola/synthesiser.h"
#include "tests/support/synthetic_voice.h"

namespace {

std::shared_ptr<const zb::mbrola::DiphoneDatabase> Database() {
  static auto database = [] {
    auto db = std::make_shared<zb::mbrola::DiphoneDatabase>();
    db->Parse(zb::mbrola::testing::SyntheticDatabaseBytes());
    return db;
  }();
  return database;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zb::mbrola::Synthesiser synthesiser(Database());
  synthesiser.SetNoError(data[0] & 1);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  int16_t buffer[4096];
  // At most half a second of samples per input: past a few phones, further
  // samples repeat the same mark placement and grain loop. Lines after the
  // budget is spent are still parsed and queued, and the flush and the reset
  // still run over them.
  long budget = zb::mbrola::testing::kRate / 2;
  auto drain = [&] {
    for (int n; budget > 0 && (n = synthesiser.Read(buffer, 4096)) > 0;) budget -= n;
  };
  while (!text.empty()) {
    const size_t piece = std::min<size_t>(text.size(), 1 + (text.front() & 31));
    synthesiser.Write(text.substr(0, piece));
    text.remove_prefix(piece);
    drain();
  }
  synthesiser.Flush();
  drain();
  synthesiser.Reset();
  return 0;
}
