#pragma once
// Phoneme text to samples for the tests and measures of the synthesiser.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "quiva/mbrola/synthesiser.h"

namespace zb::mbrola::testing {

// Appends every sample the synthesiser has ready to `out`.
inline void ReadReadySamples(Synthesiser& synthesiser, std::vector<int16_t>& out) {
  int16_t buffer[4096];
  for (int n; (n = synthesiser.Read(buffer, 4096)) > 0;) out.insert(out.end(), buffer, buffer + n);
}

// The whole text through a fresh synthesiser that passes over missing
// diphones without an error.
inline std::vector<int16_t> SpeakText(std::shared_ptr<const DiphoneDatabase> database,
                                      std::string_view text) {
  Synthesiser synthesiser(std::move(database));
  synthesiser.SetNoError(true);
  synthesiser.Write(text);
  synthesiser.Flush();
  std::vector<int16_t> out;
  ReadReadySamples(synthesiser, out);
  return out;
}

}  // namespace zb::mbrola::testing
