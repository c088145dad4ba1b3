#include "quiva/phoneme_lines.h"

#include <algorithm>
#include <cmath>

#include "platform/data_file.h"
#include "platform/file_contents.h"
#include "quiva/prosody.h"
#include "quiva/quiva_chars.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

constexpr int kStressFactor = 145;
constexpr int kPlainFactor = 100;
constexpr size_t kPhonemeCapacity = 255;

bool IsTokenCharacter(char c) {
  return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = ToLower(c);
  return folded;
}

// "a b", "a-b 1234 ..." and the like give "a-b".
std::string DiphoneOfLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsTokenCharacter(line[i])) ++i;
  std::string pair(line.substr(0, i));
  ++i;
  while (i < line.size() && !IsTokenCharacter(line[i])) ++i;
  pair += '-';
  if (i < line.size()) {
    const size_t start = i++;
    while (i < line.size() && IsTokenCharacter(line[i])) ++i;
    pair += line.substr(start, i - start);
  }
  return pair;
}

// Whether the item after a word's end item starts a pause: a pause item, an
// end item, the word item of a punctuation mark or of a phrase boundary, or
// the end of the text. The word before it ends a phrase and carries the
// phrase's final tone.
bool EndsPhrase(const std::vector<Item>& items, size_t endItem) {
  if (endItem + 1 >= items.size()) return true;
  const Item& next = items[endItem + 1];
  if (next.Is(ItemKind::WordEnd) || next.Is(ItemKind::Pause)) return true;
  if (!next.Is(ItemKind::Word)) return false;
  if (next.text.empty()) return true;
  switch (next.text.front()) {
    case '!': case '(': case ')': case ',': case '.': case ':': case ';': case '?':
      return true;
    default:
      return false;
  }
}

// The three digits of a word's prosody code; a missing digit gives no
// pitch target.
std::string CodeDigits(std::string_view code) {
  std::string digits(code.substr(0, 3));
  digits.resize(3, '-');
  return digits;
}

}  // namespace

bool DiphoneList::LoadDiphoneList(const std::string& fileName) {
  pairs_.clear();
  const auto contents = ReadDataFile(fileName, kMaxTextDataBytes);
  if (!contents) return false;
  ParseDiphoneList(*contents);
  return true;
}

void DiphoneList::ParseDiphoneList(std::string_view contents) {
  pairs_.clear();
  ForEachLine(contents, [&](std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() == '!' || line.front() == '*' || line.front() == ';') return;
    if (pairs_.size() >= kCapacity) return;
    pairs_.push_back(FoldCase(DiphoneOfLine(line)));
  });
  std::sort(pairs_.begin(), pairs_.end());
}

// Asked once or twice for every phoneme spoken: the pair is compared in
// place, letter case folded as it goes, instead of being built as a string.
bool DiphoneList::Holds(std::string_view first, std::string_view second) const {
  const size_t length = first.size() + 1 + second.size();
  auto pairAt = [&](size_t i) -> unsigned char {
    if (i < first.size()) return static_cast<unsigned char>(ToLower(first[i]));
    if (i == first.size()) return '-';
    return static_cast<unsigned char>(ToLower(second[i - first.size() - 1]));
  };
  // Byte order, as the sorted list's: negative when `stored` comes first.
  auto compare = [&](const std::string& stored) {
    const size_t common = std::min(stored.size(), length);
    for (size_t i = 0; i < common; ++i) {
      const auto c = static_cast<unsigned char>(stored[i]);
      const unsigned char p = pairAt(i);
      if (c != p) return c < p ? -1 : 1;
    }
    return stored.size() < length ? -1 : stored.size() > length ? 1 : 0;
  };
  auto it = std::partition_point(pairs_.begin(), pairs_.end(),
                                 [&](const std::string& stored) { return compare(stored) < 0; });
  return it != pairs_.end() && compare(*it) == 0;
}

struct PhonemeLineBuilder::Call {
  int factor = kPlainFactor;
  std::string code = "555";
  int stage = 0;
  size_t wordLetters = 0;
  double pitchRatio = 1.0;
};

std::string PhonemeLineBuilder::Target(char digit, int position, double pitchRatio) const {
  const int32_t level = prosody_.PitchLevel(digit);
  if (level == 0) return {};
  const auto hertz = static_cast<int64_t>(std::trunc(level * pitchRatio * prosody_.basePitch())) / 100;
  return std::to_string(position) + " " + std::to_string(hertz);
}

// The word's targets: its first level at the middle of its first phoneme,
// its stressed level at 80 % of the stressed phoneme, its last level at the
// middle of a last phoneme after the stress. The last word of a phrase
// also reaches a last level that differs from the one before it, for that
// is the phrase's final rise or fall: an unstressed word (an enclitic
// pronoun) on its last phoneme, and a word stressed on its last phoneme
// (aqui) within that phoneme, its stressed level at 40 % and its last
// level at the end, so the tone is heard on the vowel and not lost in the
// pause after it.
std::string PhonemeLineBuilder::PitchPoint(Call& call, bool isLast, bool endsPhrase) const {
  switch (call.stage) {
    case 0:
      call.stage = 1;
      return Target(call.code[0], 50, call.pitchRatio);
    case 1:
      return endsPhrase && call.code[2] != call.code[0] ? Target(call.code[2], 50, call.pitchRatio)
                                                        : std::string();
    case 2: {
      call.stage = 3;
      if (!endsPhrase || call.code[2] == call.code[1])
        return Target(call.code[1], 80, call.pitchRatio);
      const std::string stressed = Target(call.code[1], 40, call.pitchRatio);
      const std::string last = Target(call.code[2], 100, call.pitchRatio);
      return stressed.empty() || last.empty() ? stressed + last : stressed + " " + last;
    }
    case 3:
      return isLast ? Target(call.code[2], 50, call.pitchRatio) : std::string();
    default:
      return {};
  }
}

void PhonemeLineBuilder::RepairDiphone(std::vector<std::string>& output, bool itemEmpty) {
  if (currentPhoneme_.empty()) return;
  if (!diphones_.Holds(previousPhoneme_, currentPhoneme_)) {
    if (previousPhoneme_ == "r2" && diphones_.Holds("r2", "_")) output.emplace_back("_ 50");
    else if (diphones_.Holds(previousPhoneme_, "y")) output.emplace_back("y 50");
    else output.emplace_back("_ 50");
  }
  if (!itemEmpty) previousPhoneme_ = currentPhoneme_;
}

// A phoneme or pause: its duration (the stress factor from its word's
// stressed item up to the next syllable start, the long-word factor before
// the stress) and its pitch targets.
std::string PhonemeLineBuilder::SoundLine(const std::vector<Item>& items, size_t i, Call& call,
                                          double durationRatio) {
  const Item& item = items[i];
  if (item.stressed) {
    call.factor = kStressFactor;
    call.stage = 2;
  } else if (item.syllableStart) {
    call.factor = kPlainFactor;
  }
  int64_t d = 0;
  if (item.Is(ItemKind::Pause)) {
    d = item.text.empty() ? item.milliseconds : prosody_.PhonemeDuration(item.text);
    currentPhoneme_ = "_";
  } else {
    d = prosody_.PhonemeDuration(item.text);
    if (call.stage < 2) {
      if (call.wordLetters > 12) d = d * 80 / 100;
      else if (call.wordLetters > 8) d = d * 90 / 100;
    }
    currentPhoneme_ = item.text.substr(0, kPhonemeCapacity);
  }
  const auto ms = static_cast<int64_t>(std::trunc(static_cast<double>(d) * call.factor *
                                                  durationRatio)) / 100;
  std::string line = currentPhoneme_ + " " + std::to_string(ms);
  const bool isLast = i + 1 == items.size() || items[i + 1].Is(ItemKind::WordEnd);
  const bool endsPhrase = isLast && currentPhoneme_ != "_" && EndsPhrase(items, i + 1);
  const std::string pitch = PitchPoint(call, isLast, endsPhrase);
  if (!pitch.empty()) line += " " + pitch;
  return line;
}

std::vector<std::string> PhonemeLineBuilder::BuildPhonemeLines(const std::vector<Item>& items,
                                                               double pitchRatio,
                                                               double durationRatio) {
  std::vector<std::string> output;
  output.reserve(items.size() + items.size() / 4);
  Call call;
  call.pitchRatio = pitchRatio;
  previousPhoneme_ = "_";
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    std::string line;
    if (item.Is(ItemKind::WordEnd)) {
      call.factor = kPlainFactor;
      currentPhoneme_.clear();
    } else if (item.Is(ItemKind::Word)) {
      call.code = CodeDigits(item.code);
      call.wordLetters = item.text.size();
      call.stage = 0;
      line = ";" + item.text;
    } else {
      line = SoundLine(items, i, call, durationRatio);
    }
    RepairDiphone(output, item.Is(ItemKind::WordEnd));
    output.push_back(std::move(line));
  }
  return output;
}

}  // namespace zb::quiva
