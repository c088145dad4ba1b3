#pragma once
// How a phoneme text is cut into the units the diphone synthesiser asks for:
// words are read between "[" "/" "]" and blanks, split from both ends into
// groups, and each group names its units ("$KA", "$ACIRC", "_97"). This part
// makes no sound: it hands every request to a UnitTarget, so the same code
// drives the voice and lists the unit inventory for the voice data tools.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class UnitTarget {
 public:
  virtual ~UnitTarget() = default;
  // A unit with its fallbacks: "$..." from the database, "_..." recorded.
  virtual void SpeakUnit(std::string_view name, int32_t stressMode, double factor) = 0;
  // A recorded sound asked for by name, without fallbacks ("_TRACO").
  virtual void PlayRecordedWord(std::string_view name) = 0;
  // Silence in samples (11 025 Hz).
  virtual void AppendSilence(int32_t samples) = 0;
};

class UnitSplitter {
 public:
  static constexpr size_t kMaxWord = 40;
  static constexpr size_t kMaxGroup = 12;
  // Fixed punctuation pauses, in samples.
  static constexpr int32_t kPausePeriod = 8000;
  static constexpr int32_t kPauseComma = 4000;
  static constexpr int32_t kPauseColon = 6000;
  static constexpr int32_t kPauseSemicolon = 8000;

  explicit UnitSplitter(UnitTarget& target) : target_(target) {}

  // Reads the whole phoneme text and sends its units to the target.
  // `spellPunctuation` 0 turns "_," "_." "_:" "_;" into pauses.
  void SplitText(std::string_view phonemeText, uint8_t spellPunctuation, int32_t wordPause);

  // The steps, public for tests.
  // Reads one word at textPosition (1-based); returns the word and the
  // character that ended it (0 at the end of the text).
  std::string ReadPhonemeWord(std::string_view text, uint8_t spellPunctuation, char& ender);
  void SpeakPhonemeWord(std::string_view word, double factor);
  void SpeakPhonemeGroup(std::string_view group, double factor);

 private:
  void SpeakWordPart(std::string_view word, double factor);
  UnitTarget& target_;
  int32_t stressMode = 1;     // 0 or 1 unstressed, 2 stressed
  size_t textPosition = 1;    // 1-based reading position
};

// What a phoneme text asks for at the top level, before any database lookup.
struct UnitRequest {
  enum class Kind { Unit, RecordedSound, Silence };
  Kind kind = Kind::Unit;
  std::string name;       // empty for silence
  int32_t stressMode = 1;
  double factor = 1.0;
  int32_t samples = 0;    // silence length
};

// The unit names SynthesizeText would request for a phoneme text, in order,
// without audio and without the fallbacks of missing units.
std::vector<UnitRequest> ListPhonemeUnits(std::string_view phonemeText,
                                          uint8_t spellPunctuation = 0,
                                          int32_t wordPause = 100);

}  // namespace zb
