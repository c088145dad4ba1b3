// The rule and exception loaders on any file contents, then a conversion
// that uses what was loaded.
#include <cstddef>
#include <cstdint>

#include "tradutor/letter_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view contents(reinterpret_cast<const char*>(data), size);
  // One rule set for every input: each load replaces what the last one
  // read, and the tables keep their room instead of being built anew.
  static zb::LetterRules& rules = *new zb::LetterRules;
  rules.LoadLetterRulesFromText(contents);
  rules.LoadWordExceptionsFromText(contents);
  rules.TextToPhonemes("casa mar sol d'agua rainha 123, ok.");
  rules.TextToPhonemes(contents.substr(0, 256));
  return 0;
}
