/*
 * Passes text through the stages in a fixed order, each taking the result of the one before:
 * normalised text, phrases with prosody codes, phoneme items, lines. The tables are held by
 * reference and must outlive the chain.
 */
#include "quiva/stage_chain.h"

#include "quiva/letter_rules.h"
#include "quiva/prosody.h"
#include "quiva/stress_words.h"
#include "quiva/text_normalizer.h"
#include "quiva/transcriber.h"

namespace zb::quiva {

std::string StageChain::Normalize(std::string_view text) const {
  return tables_.normalizer.NormalizeText(text);
}

std::vector<Item> StageChain::Transcribe(std::string_view normalizedText) const {
  const std::vector<Item> words =
      tables_.prosody.AssignProsodyCodes(tables_.prosody.SplitPhrases(normalizedText));
  return TranscribeWords(words, tables_.letterRules, tables_.stressWords);
}

std::vector<std::string> StageChain::PhonemeLines(std::string_view text, double pitchRatio,
                                                  double durationRatio) {
  // Goes through the two public stages, so inspecting them separately shows the same intermediate
  // results.
  const std::vector<Item> items = Transcribe(Normalize(text));
  return lineBuilder_.BuildPhonemeLines(items, pitchRatio, durationRatio);
}

}  // namespace zb::quiva
