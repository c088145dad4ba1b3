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
#include "quiva/stress_words.h"
#include "quiva/transcriber.h"
#include "tradutor/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zb::quiva::Item;
  static const zb::quiva::LetterRules* rules = [] {
    auto* loaded = new zb::quiva::LetterRules;
    loaded->LoadRulesAndExceptions(ZB_QUIVA_DATA "portug.nrl", ZB_QUIVA_DATA "portug.exc");
    return loaded;
  }();
  static const zb::quiva::StressWords* stressWords = [] {
    auto* loaded = new zb::quiva::StressWords;
    loaded->LoadStressWords(ZB_QUIVA_DATA "portug.ton");
    return loaded;
  }();
  // The code is what stands before the first "|", the word what follows it.
  std::vector<Item> words;
  zb::ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size),
                  [&](std::string_view line) {
                    const size_t bar = line.find('|');
                    const std::string_view word =
                        bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
                    words.push_back(Item::Word(std::string(line.substr(0, bar)), std::string(word)));
                  });
  zb::quiva::TranscribeWords(words, *rules, *stressWords);
  return 0;
}
