// The text normaliser alone (numbers, symbols, spelled words, abbreviations
// from the shipped file) on any text: the first stage of the Quiva pipeline,
// fuzzed apart from the stages behind it so that more inputs reach it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quiva/text_normalizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zb::quiva::TextNormalizer* normalizer = [] {
    auto* loaded = new zb::quiva::TextNormalizer;
    loaded->LoadAbbreviations(ZB_QUIVA_DATA "portug.abr");
    return loaded;
  }();
  normalizer->NormalizeText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
