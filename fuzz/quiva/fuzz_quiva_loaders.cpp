// Every language-file parser of the Quiva engine on any contents (the first
// byte picks the parser), then the pipeline with what was loaded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quiva/letter_rules.h"
#include "quiva/phoneme_lines.h"
#include "quiva/prosody.h"
#include "quiva/stage_chain.h"
#include "quiva/stress_words.h"
#include "quiva/text_normalizer.h"
#include "quiva/transcriber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  using namespace zb::quiva;
  // One of each for every input, emptied first: each parser replaces what
  // the last one read, and the rule tables (256 chains with their indexes)
  // are not built anew per input.
  static TextNormalizer& normalizer = *new TextNormalizer;
  static LetterRules& rules = *new LetterRules;
  static Prosody& prosody = *new Prosody;
  static DiphoneList& diphones = *new DiphoneList;
  static StressWords& stressWords = *new StressWords;
  normalizer.ParseAbbreviations("");
  rules.ParseRules("(A)=a|\n(B)=b|\n");
  rules.ParseExceptions("");
  prosody.ParseProsody("", {});
  diphones.ParseDiphoneList("");
  stressWords.ParseStressWords("[\xC1TONAS]\nCOM\n[T\xD4NICAS]\nEU\n");
  switch (data[0] % 6) {
    case 0: rules.ParseRules(contents); break;
    case 1: rules.ParseExceptions(contents); break;
    case 2: normalizer.ParseAbbreviations(contents); break;
    case 3: prosody.ParseProsody(contents, {}); break;
    case 4: diphones.ParseDiphoneList(contents); break;
    case 5: stressWords.ParseStressWords(contents); break;
  }
  const std::string_view sample = "Sr. Abel, 12 casas? Bom dia... ABBA-BA.";
  StageChain chain({normalizer, rules, stressWords, prosody, diphones});
  chain.PhonemeLines(std::string(sample) + std::string(contents.substr(0, 64)), 1.0, 0.8);
  return 0;
}
