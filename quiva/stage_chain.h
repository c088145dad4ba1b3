#pragma once
// Text to phoneme lines, the one chain of stages the engine speaks through
// and the tools and tests look into: normalise the text, split it into
// phrases and give each word its prosody code, transcribe the words into
// items, and build the phoneme lines the synthesiser reads.
#include <string>
#include <string_view>
#include <vector>

#include "quiva/item.h"
#include "quiva/phoneme_lines.h"

namespace zb::quiva {

class LetterRules;
class Prosody;
class StressWords;
class TextNormalizer;

// The language tables the stages read, owned by whoever loads them.
struct LanguageTables {
  const TextNormalizer& normalizer;
  const LetterRules& letterRules;
  const StressWords& stressWords;
  const Prosody& prosody;
  const DiphoneList& diphones;
};

class StageChain {
 public:
  explicit StageChain(LanguageTables tables)
      : tables_(tables), lineBuilder_(tables.prosody, tables.diphones) {}

  // Abbreviations, numbers, symbols and letter names as words.
  std::string Normalize(std::string_view text) const;
  // An already normalised text to items: its phrases, their words' prosody
  // codes, each word's phonemes.
  std::vector<Item> Transcribe(std::string_view normalizedText) const;
  // Every stage: the lines as they are sent to the synthesiser.
  std::vector<std::string> PhonemeLines(std::string_view text, double pitchRatio,
                                        double durationRatio);

 private:
  LanguageTables tables_;
  PhonemeLineBuilder lineBuilder_;
};

}  // namespace zb::quiva
