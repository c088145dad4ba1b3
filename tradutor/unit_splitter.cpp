/*
 * Turns phoneme text into an ordered stream of unit, recorded-sound and silence requests.
 * SplitText takes one word per pass from ReadPhonemeWord, SpeakWordPart cuts it recursively, and
 * SpeakPhonemeGroup turns the resulting groups into names for the UnitTarget. Reading position and
 * stress mode live in the splitter and carry over from word to word, so SplitText resets both
 * first. UnitRecorder is a target that stores the requests, which lets ListPhonemeUnits run the
 * same path without audio.
 */
#include "tradutor/unit_splitter.h"

#include "platform/char_classes.h"
#include "tradutor/join.h"

namespace zb {
namespace {

using chars::IsSplitConsonant;
bool IsSplitVowel(char c) { return chars::IsVowel(c); }
bool IsGlide(char c) { return c == 'w' || c == 'y'; }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Words whose first two consonants form one sound are not split after the first.
bool BeginsWithJoinedConsonants(std::string_view word) {
  for (std::string_view start : {"dj", "nh", "rr", "ks", "tch"})
    if (StartsWith(word, start)) return true;
  return false;
}

int32_t PunctuationPause(char c) {
  switch (c) {
    case ',': return UnitSplitter::kPauseComma;
    case '.': return UnitSplitter::kPausePeriod;
    case ':': return UnitSplitter::kPauseColon;
    case ';': return UnitSplitter::kPauseSemicolon;
    default: return -1;
  }
}

}  // namespace

std::string UnitSplitter::ReadPhonemeWord(std::string_view text, uint8_t spellPunctuation,
                                          char& ender) {
  auto at = [&](size_t pos) { return pos >= 1 && pos <= text.size() ? text[pos - 1] : '\0'; };
  if (at(textPosition) == '[') {
    stressMode = 1;
    ++textPosition;
  }
  std::string word;
  ender = '\0';
  auto append = [&](std::string_view piece) {
    for (char c : piece)
      if (word.size() < kMaxWord) word += c;
  };
  while (textPosition <= text.size()) {
    char c = at(textPosition);
    // A slash ends the word only after more than 8 collected characters; before that it is
    // dropped, so "ka/za" reads as "kaza".
    if (c == ' ' || c == ']' || (c == '/' && word.size() > 8)) {
      ender = c;
      break;
    }
    ++textPosition;
    if (c == '/') continue;
    if (c == '|') {
      word = "_TRACO";
    } else if (c == '_' && textPosition <= text.size()) {
      // textPosition is already past the "_", so the pair starts at 0-based index textPosition -
      // 2. Taking both characters together keeps "_]" from ending the word.
      append({text.data() + textPosition - 2, 2});
      ++textPosition;
    } else {
      append({&c, 1});
    }
  }
  if (ender != '\0') ++textPosition;
  if (spellPunctuation == 0 && word.size() == 2 && word[0] == '_') {
    int32_t pause = PunctuationPause(word[1]);
    if (pause >= 0) {
      word.clear();
      target_.AppendSilence(pause);
    }
  }
  return word;
}

void UnitSplitter::SpeakPhonemeWord(std::string_view word, double factor) {
  SpeakWordPart(word.substr(0, kMaxWord), factor);
}

// A part split off a word is split again as a word of its own, with the
// factor it was given; its groups take that factor.
void UnitSplitter::SpeakWordPart(std::string_view word, double factor) {
  size_t n = word.size();
  if (n == 0) return;
  if (n == 1) return SpeakPhonemeGroup(word, factor);
  std::string_view allButLast = word.substr(0, n - 1);
  char x = word[n - 1];
  char y = word[n - 2];
  if (n >= 3) {
    // The leading consonant goes out at 1.0 even inside a part given 0.6 or 0.7; only the rest
    // keeps the factor.
    if (IsSplitConsonant(word[0]) && IsSplitConsonant(word[1]) &&
        !BeginsWithJoinedConsonants(word)) {
      SpeakPhonemeGroup(word.substr(0, 1), 1.0);
      return SpeakWordPart(word.substr(1), factor);
    }
    // Tested before the single-consonant rule, which could cut the pair in two.
    if (word.substr(n - 2) == "rr") {
      SpeakWordPart(word.substr(0, n - 2), factor);
      return SpeakPhonemeGroup("rr", factor);
    }
    if (IsSplitConsonant(x)) {
      SpeakWordPart(allButLast, factor);
      return SpeakPhonemeGroup(word.substr(n - 1), factor);
    }
  }
  // The vowel belongs to both pieces: "kaw" becomes "ka" at 0.6, then "aw" at the given factor.
  if (IsGlide(x) && (IsSplitVowel(y) || IsGlide(y)) && n >= 3) {
    SpeakWordPart(allButLast, 0.6);
    return SpeakPhonemeGroup(word.substr(n - 2), factor);
  }
  if (IsGlide(x) && (y == '^' || y == '~') && n >= 3) {
    // The vowel is first spoken closed, then the nasal or closed diphthong.
    char beforeMark = word[n - 3];
    // "pa~w" speaks "pa^" at 0.6, then the group "aw~", where the mark follows the glide and gives
    // "$awTIL". In "a~w" nothing precedes the vowel, so only the group is spoken.
    if (n >= 4) {
      std::string closed(word.substr(0, n - 1));
      closed.back() = '^';
      SpeakWordPart(closed, 0.6);
    }
    return SpeakPhonemeGroup(std::string{beforeMark, x, y}, factor);
  }
  if (word != "_s" && x == 's') {
    SpeakWordPart(allButLast, 0.7);
    return SpeakPhonemeGroup("s", factor);
  }
  SpeakPhonemeGroup(word, factor);
}

void UnitSplitter::SpeakPhonemeGroup(std::string_view group, double factor) {
  group = group.substr(0, kMaxGroup);
  if (group.empty()) return;
  if (group[0] == '_') {
    // A recorded character: "_" and its decimal code ("_97" for "a").
    if (group.size() < 2) return;
    // Where char is signed, a byte above 127 would be negative without the cast: 0xE1 must give
    // "_225", not "_-31".
    auto code = static_cast<unsigned char>(group[1]);
    target_.SpeakUnit(Join("_", std::to_string(code)), stressMode, factor);
    return;
  }
  bool stressed = false;
  std::string name = "$";
  for (char c : group) {
    if (c == '^' || c == '~') {
      target_.SpeakUnit(Join(name, c == '^' ? "CIRC" : "TIL"), stressMode, factor);
      name.assign(1, '$');
      continue;
    }
    if (chars::IsVowel(c) && c == chars::ToUpper(c)) {
      stressMode = 2;
      stressed = true;
    }
    name += c;
  }
  // A group ending in a mark leaves just "$", which names no unit.
  if (name.size() > 1) target_.SpeakUnit(name, stressMode, factor);
  // Stress ends with its group: later groups get 0 until "[" or SplitText sets 1, or another
  // uppercase vowel sets 2.
  if (stressed) stressMode = 0;
}

void UnitSplitter::SplitText(std::string_view text, uint8_t spellPunctuation, int32_t wordPause) {
  textPosition = 1;
  stressMode = 1;
  while (textPosition <= text.size()) {
    char ender = '\0';
    std::string word = ReadPhonemeWord(text, spellPunctuation, ender);
    if (word == "_TRACO")
      target_.PlayRecordedWord(word);
    else
      SpeakPhonemeWord(word, 1.0);
    // "[ka][za]" gets one pause between the words and none at the end. In "[ka] [za]" the blank
    // reads as an empty word ended by ' ', so it adds no second pause.
    if (textPosition <= text.size() && ender != ' ') target_.AppendSilence(wordPause);
  }
}

namespace {

class UnitRecorder : public UnitTarget {
 public:
  std::vector<UnitRequest> requests;
  void SpeakUnit(std::string_view name, int32_t stressMode, double factor) override {
    // The name may view a temporary or a local string of the splitter, so it is copied.
    requests.push_back({UnitRequest::Kind::Unit, std::string(name), stressMode, factor, 0});
  }
  void PlayRecordedWord(std::string_view name) override {
    requests.push_back({UnitRequest::Kind::RecordedSound, std::string(name), 0, 1.0, 0});
  }
  void AppendSilence(int32_t samples) override {
    requests.push_back({UnitRequest::Kind::Silence, {}, 0, 1.0, samples});
  }
};

}  // namespace

std::vector<UnitRequest> ListPhonemeUnits(std::string_view phonemeText, uint8_t spellPunctuation,
                                          int32_t wordPause) {
  UnitRecorder recorder;
  UnitSplitter splitter(recorder);
  splitter.SplitText(phonemeText, spellPunctuation, wordPause);
  return recorder.requests;
}

}  // namespace zb
