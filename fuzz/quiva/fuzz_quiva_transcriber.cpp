// Word transcription alone with the shipped rules and exceptions: each line
// of the input is one coded word as the prosody stage writes it ("555|casa",
// "000|,"), so the letter rules, the stress finder and the linking of word
// finals see any word without the normaliser and the line builder around
// them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quiva/letter_rules.h"
#include "quiva/transcriber.h"
#include "tradutor/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zb::quiva::LetterRules* rules = [] {
    auto* loaded = new zb::quiva::LetterRules;
    loaded->LoadRulesAndExceptions(ZB_QUIVA_DATA "portug.nrl", ZB_QUIVA_DATA "portug.exc");
    return loaded;
  }();
  std::vector<std::string> coded;
  zb::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size),
                  [&](std::string_view line) { coded.emplace_back(line); });
  zb::quiva::TranscribeWords(coded, *rules);
  return 0;
}
