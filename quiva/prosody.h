#pragma once
// The prosody file and the phrase codes: phoneme durations, keyword classes,
// the rules that give every word a three-digit prosody code from the classes
// of its neighbours, the base pitch and the ten pitch levels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quiva/item.h"

namespace zb::quiva {

struct PhonemeDurationEntry {
  std::string name;  // at most 2 characters, compared exactly
  int32_t milliseconds = 0;
};

struct Keyword {
  std::string word;   // upper case
  std::string klass;  // at most 2 characters, upper case
};

struct ProsodyRule {
  std::string previous, current, next;  // at most 3 characters each; empty = any
  std::string code;
};

// A word or punctuation mark of a phrase with its keyword class ("XX" for
// a word that is not listed, the mark twice for punctuation, "--" for a
// phrase boundary, whose word is empty).
struct PhraseWord {
  std::string klass;
  std::string word;
  bool operator==(const PhraseWord&) const = default;
};

struct ProsodyToken {
  std::string text;
  bool punctuation = false;
};

// Shows a message to the user and returns when it has been acknowledged.
using MessageBoxHook = std::function<void(std::string_view cp1252Text)>;

class Prosody {
 public:
  static constexpr size_t kDurationCapacity = 100;
  static constexpr size_t kKeywordCapacity = 1000;
  static constexpr size_t kRuleCapacity = 300;
  static constexpr int32_t kDefaultBasePitch = 230;
  static constexpr int32_t kBadDuration = 100;

  // Reads the three sections; a missing file, a missing section or a line
  // without "=" shows its message through `showMessage` and gives false.
  // Lines past a table's capacity are skipped.
  bool LoadProsody(const std::string& fileName, const MessageBoxHook& showMessage);
  bool ParseProsody(std::string_view contents, const MessageBoxHook& showMessage);

  // The class of a word (any letter case), empty when it is not listed.
  std::string_view LookupKeyword(std::string_view word) const;
  // The words of the text, with a phrase boundary before the first and
  // after each sentence.
  std::vector<PhraseWord> SplitPhrases(std::string_view text) const;
  // The word items of the phrases, each with its prosody code.
  std::vector<Item> AssignProsodyCodes(const std::vector<PhraseWord>& list) const;

  // The first entry named exactly so; 100 ms when there is none.
  int32_t PhonemeDuration(std::string_view name) const;
  // Percent of the base pitch for a code digit; 0 for none.
  int32_t PitchLevel(char digit) const;

  int32_t basePitch() const { return basePitch_; }
  const std::vector<PhonemeDurationEntry>& durations() const { return durations_; }
  const std::vector<Keyword>& keywords() const { return keywords_; }
  const std::vector<ProsodyRule>& rules() const { return rules_; }

 private:
  void Clear();
  bool ParseSections(std::string_view contents, const MessageBoxHook& showMessage);
  void IndexDurations();
  static uint32_t DurationKey(std::string_view name);

  int32_t basePitch_ = kDefaultBasePitch;
  std::array<int32_t, 10> pitchLevels_{};
  std::vector<PhonemeDurationEntry> durations_;
  // (name key, milliseconds) for the lookup, one per name.
  std::vector<std::pair<uint32_t, int32_t>> durationIndex_;
  std::vector<Keyword> keywords_;  // sorted by word, byte order
  std::vector<ProsodyRule> rules_;
};

ProsodyToken NextToken(std::string_view text, size_t& position);

}  // namespace zb::quiva
