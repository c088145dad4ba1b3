#pragma once
// Phoneme lines: every phoneme and pause of the transcription becomes one
// line "name ms [position hertz]" with durations from the prosody file and
// pitch targets from the word's prosody code; a 50 ms bridge goes before a
// phoneme whose diphone with the one before is missing from the voice. A
// word becomes a comment line ";word", its end an empty line.
#include <string>
#include <string_view>
#include <vector>

#include "quiva/item.h"

namespace zb::quiva {

class Prosody;

// The diphones the voice database holds, as "p1-p2", compared without
// regard to letter case.
class DiphoneList {
 public:
  // Far above any voice's diphone count; further lines are skipped.
  static constexpr size_t kCapacity = 100000;

  // False when the file cannot be read.
  bool LoadDiphoneList(const std::string& fileName);
  void ParseDiphoneList(std::string_view contents);
  void FreeDiphoneList() { pairs_.clear(); }
  bool Holds(std::string_view first, std::string_view second) const;
  size_t size() const { return pairs_.size(); }

 private:
  std::vector<std::string> pairs_;  // sorted, letter case folded
};

class PhonemeLineBuilder {
 public:
  PhonemeLineBuilder(const Prosody& prosody, const DiphoneList& diphones)
      : prosody_(prosody), diphones_(diphones) {}

  std::vector<std::string> BuildPhonemeLines(const std::vector<Item>& items, double pitchRatio,
                                             double durationRatio);

  // The last phoneme of the previous text ("_" after any text).
  const std::string& currentPhoneme() const { return currentPhoneme_; }

 private:
  struct Call;
  std::string PitchPoint(Call& call, bool isLast, bool endsPhrase) const;
  std::string SoundLine(const std::vector<Item>& items, size_t i, Call& call,
                        double durationRatio);
  std::string Target(char digit, int position, double pitchRatio) const;
  void RepairDiphone(std::vector<std::string>& output, bool itemEmpty);

  const Prosody& prosody_;
  const DiphoneList& diphones_;
  std::string previousPhoneme_;
  std::string currentPhoneme_;
};

}  // namespace zb::quiva
